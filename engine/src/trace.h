// The trace hook every recognizer method reports to. Silent by default, and then free: nothing is
// formatted. With the environment variable TROV_TRACE set (to anything) when the engine first
// traces, each message goes to standard error as one line.
#pragma once

namespace trov {

// format is printf-like with %d (int), %f (double) and %c (a UTF-16 code unit as int, written
// as UTF-8).
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace trov
