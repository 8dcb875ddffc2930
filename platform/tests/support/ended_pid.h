// A process id that no process has: a child that has ended and been reaped. What a file left by
// a crashed process names.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

inline pid_t EndedPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status;
    waitpid(child, &status, 0);
    return child;
}
