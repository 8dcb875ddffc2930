// The launcher's main sequence: find the application manager, wait for the handheld, run the
// manager on the "setup.ini" beside the program. The outcome is only the exit code: 0 when the
// manager ran, 1 on every failure.
#include <platform/desktop.h>
#include <platform/rapi.h>
#include <platform/windows.h>

#include <cstring>

#include "wait_for_connection.h"

namespace {

constexpr DWORD PathBytes = MAX_PATH;  // every buffer, the terminator included
constexpr LPCSTR ManagerKey =
    "software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAppMgr.exe";
constexpr REGSAM ReadAccess = 0x20019;
constexpr DWORD ManagerStartDelayMs = 500;
constexpr DWORD ManagerWaitMs = 900000;

// The program's own folder: its file name cut at the last backslash, else at the last slash,
// else left whole. False when the file name does not fit the buffer.
bool ModuleFolder(char (&folder)[PathBytes]) {
    const DWORD length = GetModuleFileNameA(nullptr, folder, PathBytes);
    if (length == 0 || length >= PathBytes) return false;
    char* cut = std::strrchr(folder, '\\');
    if (cut == nullptr) cut = std::strrchr(folder, '/');
    if (cut != nullptr) *cut = '\0';
    return true;
}

// The manager's path from the desktop registry. The value's type is not examined; a value that
// fills the buffer without a terminator does not fit.
bool ManagerPath(char (&path)[PathBytes]) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, ManagerKey, 0, ReadAccess, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = PathBytes;
    if (RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<LPBYTE>(path), &size) !=
        ERROR_SUCCESS)
        return false;
    return std::memchr(path, '\0', size) != nullptr;
}

// "<manager>" "<folder>\setup.ini"; false, leaving nothing half-written to run, when it would
// not fit in the buffer.
bool BuildCommandLine(char (&line)[PathBytes], const char* manager, const char* folder) {
    const char* parts[] = {"\"", manager, "\" \"", folder, "\\setup.ini", "\""};
    size_t used = 0;
    for (const char* part : parts) {
        const size_t length = std::strlen(part);
        if (used + length >= PathBytes) return false;
        std::memcpy(line + used, part, length);
        used += length;
    }
    line[used] = '\0';
    return true;
}

// Runs the manager from the module folder and waits for it; false when it could not start.
bool RunManager(const char* manager, char* commandLine, const char* folder) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(manager, commandLine, nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                        &process))
        return false;
    // Whether it ended or the 15 minutes ran out does not change the outcome.
    WaitForSingleObject(process.hProcess, ManagerWaitMs);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    char folder[PathBytes];
    char manager[PathBytes];
    char commandLine[PathBytes];
    // A path or command line that does not fit ends the launcher before anything is started.
    if (!ModuleFolder(folder) || !ManagerPath(manager) ||
        !BuildCommandLine(commandLine, manager, folder))
        return 1;

    RAPIINIT rapiInit = {};
    rapiInit.cbSize = 12;
    rapiInit.heRapiInit = nullptr;
    rapiInit.hrRapiInit = 0;
    if (FAILED(CeRapiInitEx(&rapiInit))) return 1;

    if (!WaitForConnection(instance, &rapiInit) || FAILED(rapiInit.hrRapiInit)) {
        CeRapiUninit();
        return 1;
    }
    Sleep(ManagerStartDelayMs);
    const bool ran = RunManager(manager, commandLine, folder);
    CeRapiUninit();
    return ran ? 0 : 1;
}
