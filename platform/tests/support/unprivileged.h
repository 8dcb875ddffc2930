// Running a part of a test where file permissions hold: the superuser passes every permission
// check, and tests of read-only files would prove nothing when the suite runs as root.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

// Runs body in a child process, as the user "nobody" (65534) when this process is the
// superuser, and gives back body's result as the child's exit status, or -1 when the child did
// not end normally (125: the privileges could not be dropped). What body touches must be open to
// that user.
inline int RunUnprivileged(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(125);
        const int result = body();
        std::fflush(nullptr);
        _exit(result);
    }
    if (child < 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
