// The process: exit, the last error, debug output and the out-of-memory rule.
//
// OutputDebugStringW records every text for the control interface
// (<platform/control/debug_output.h>) and also writes it to stderr, as one line, when the
// environment variable VELOPIS_DEBUG_OUTPUT is set to 1 or a test asks for it.
#pragma once

#include "platform/wintypes.h"

// Error numbers the layer reports through GetLastError besides those of wintypes.h.
#ifndef ERROR_PATH_NOT_FOUND
#define ERROR_PATH_NOT_FOUND 3L
#endif
#ifndef ERROR_FILE_EXISTS
#define ERROR_FILE_EXISTS 80L
#endif
#ifndef ERROR_DISK_FULL
#define ERROR_DISK_FULL 112L
#endif
#ifndef ERROR_INSUFFICIENT_BUFFER
#define ERROR_INSUFFICIENT_BUFFER 122L
#endif
#ifndef ERROR_MOD_NOT_FOUND
#define ERROR_MOD_NOT_FOUND 126L
#endif
#ifndef ERROR_PROC_NOT_FOUND
#define ERROR_PROC_NOT_FOUND 127L
#endif
#ifndef ERROR_ALREADY_EXISTS
#define ERROR_ALREADY_EXISTS 183L
#endif
#ifndef ERROR_NO_MORE_ITEMS
#define ERROR_NO_MORE_ITEMS 259L
#endif
#ifndef ERROR_DLL_INIT_FAILED
#define ERROR_DLL_INIT_FAILED 1114L
#endif

// The calling thread's last error, set by the layer's calls that fail.
PLATFORM_API DWORD GetLastError();

PLATFORM_API void OutputDebugStringW(LPCWSTR text);

namespace platform {

// The out-of-memory rule: a modal message box without owner, the default caption, an OK button
// and the text "out of memory"; then the process ends with status 1, after the modules still
// loaded get DLL_PROCESS_DETACH (streams still open are dropped, so files being written keep
// their old content). Callers turn an allocation
// failure that has no error path (std::bad_alloc included) into this call.
[[noreturn]] PLATFORM_API void ExitOutOfMemory();

}  // namespace platform
