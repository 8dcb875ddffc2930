// The desktop machine: the calls a desktop program makes that the handheld does not have.
//
// A desktop program (desktop_setup, the application manager) runs as its own host process. Its
// world is apart from the handheld's:
//   - Text is 8-bit: the A-variants take and give UTF-8 (the desktop's code page here).
//   - The desktop registry (RegOpenKeyExA, RegQueryValueExA) is its own tree, kept in
//     "registry.txt" of the desktop root (<platform/control/desktop.h>) in the handheld
//     registry's file format; the handheld's registry (the W calls of <platform/registry.h>) is
//     never touched by it. REG_SZ values are stored as UTF-16 and read back as UTF-8.
//   - Files and folders named here (CreateProcessA's application and current folder) are host
//     paths, not handheld ones.
// Handles (events, processes) are the caller's until CloseHandle; waiting on a closed or unknown
// handle gives WAIT_FAILED.
//
// Waiting and the clock: WaitForSingleObject and Sleep read the layer's one clock. With the
// real-time clock they wait in real time. With the manual clock a wait that times out moves the
// clock on by its whole time-out at once (as Sleep does); an event set by the layer at a time
// known in advance (the remote-access stand-in under test control) ends the wait at that time. A
// process is a real one and does not run on the manual clock: waiting on one waits in real time
// for at most the process grace of the test control, then counts as the whole time-out.
#pragma once

#include <platform/registry.h>
#include <platform/window.h>
#include <platform/wintypes.h>

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

#define SW_SHOWDEFAULT 10

// The program's graphical entry, written by the program itself; its main hands it the instance
// (the command line and show state are not given).
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

namespace platform {

// What a desktop program's main calls before its graphical entry: it sets up the process as the
// desktop (the clock runs in real time unless the environment's test control says otherwise,
// see <platform/control/desktop.h>) and returns the program's instance.
PLATFORM_API HINSTANCE StartDesktopProgram();

}  // namespace platform

// The desktop window: the screen's background window, the owner of a program's top-level
// windows. Never destroyed by the program; a device reset makes a new one.
PLATFORM_API HWND GetDesktopWindow();

// The message loop in its A form. Messages carry no text here, so they are the W forms.
PLATFORM_API BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT min, UINT max);
PLATFORM_API LRESULT DispatchMessageA(const MSG* msg);

// The desktop registry: the same roots, names and buffer-size rule as <platform/registry.h>
// (a null data pointer asks for the size; a value larger than *size is not copied and gives
// ERROR_MORE_DATA with the needed size). A REG_SZ value comes as UTF-8 with its terminator.
// Keys opened here are the desktop's; they live until the process ends (the handheld's
// RegCloseKey does not know them).
PLATFORM_API LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access,
                                PHKEY result);
PLATFORM_API LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type,
                                   LPBYTE data, LPDWORD size);

PLATFORM_API BOOL CloseHandle(HANDLE handle);

// Waits until the event (CeRapiInitEx's) is signalled or the process has ended, for at most ms
// (INFINITE: no limit). WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED for a handle that is neither.
PLATFORM_API DWORD WaitForSingleObject(HANDLE handle, DWORD ms);

struct STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute, dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput, hStdOutput, hStdError;
};
typedef STARTUPINFOA* LPSTARTUPINFOA;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

// Starts a real host process. applicationName is the program's host path (null: the first
// argument of the command line); commandLine is split into the new program's arguments, the first
// becoming the program's own name, by the platform's rules: arguments are separated by spaces and
// tabs outside double quotes; a double quote starts or ends a quoted part (which may hold
// spaces), and two double quotes inside one stand for one; 2n backslashes before a double quote
// stand for n backslashes (the quote then quotes), 2n + 1 for n backslashes and a literal double
// quote; other backslashes are themselves. The first argument is read plainly: up to the next
// double quote when it starts with one, else up to white space.
// currentDirectory (null: the caller's) becomes the new process's working folder. The
// environment is the caller's (environment must be null); no handles are inherited and no
// creation flags are supported (0). FALSE, with GetLastError ERROR_FILE_NOT_FOUND, when the
// program cannot be run (missing, not executable, the folder missing); on success
// hProcess is a handle to wait on and hThread a handle of no use but to close.
PLATFORM_API BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine,
                                 LPSECURITY_ATTRIBUTES processAttributes,
                                 LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                                 DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                                 LPSTARTUPINFOA startupInfo, LPPROCESS_INFORMATION information);
