// Runs a piece of a test in a child process, for what ends a process: its exit status (or the
// signal that ended it) and everything it wrote to stderr.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

struct ChildResult {
    bool exited = false;
    int status = -1;  // the exit status, or the signal when it did not exit
    std::string stderr_text;
};

inline ChildResult RunInChild(const std::function<void()>& body) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        dup2(pipe_ends[1], STDERR_FILENO);
        body();
        _exit(250);  // the body was expected to end the process itself
    }
    close(pipe_ends[1]);
    ChildResult result;
    char buffer[4096];
    for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
        result.stderr_text.append(buffer, static_cast<size_t>(n));
    }
    close(pipe_ends[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return result;
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return result;
}
