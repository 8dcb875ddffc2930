// VERIFY(condition): an always-on check of an invariant, a state the code around it rules out.
// When the condition is false the process writes "file:line: VERIFY(condition) failed" to
// stderr and aborts, in every build: a broken invariant stops at its cause instead of being
// clamped into a quiet wrong result further on. Not for input from outside (files, the user,
// peers): that is checked and reported as the caller's error.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace platform {

[[noreturn]] inline void VerifyFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: VERIFY(%s) failed\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace platform

#define VERIFY(condition) \
    ((condition) ? static_cast<void>(0) : ::platform::VerifyFailed(#condition, __FILE__, __LINE__))
