// Control of the desktop machine, for tests, the device program and the project's desktop
// programs (never product code).
//
// The desktop root is the host folder that holds the desktop's registry ("registry.txt"). It is
// the value of VELOPIS_DESKTOP_ROOT when first needed, or "velopis-desktop" in the host's
// temporary folder; SetDesktopRoot chooses another (the registry is read again from it).
//
// The handheld's connection. The device program, while it runs, keeps the file
// "<device root>/.device-running" holding its process id in decimal (a line, optionally ended by
// a newline) and locked (flock) for as long as it runs: written when it is ready to be reached,
// removed when it stops. The handheld counts as connected while that file is locked and names a
// live process; a stale file left by a crash holds no lock, so it does not count even when its
// process id has been given to another process since. The remote-access stand-in then signals the connection with the result S_OK.
//
// Tests replace that rule by a script (SetRapiScript), in the test's own process or, for a
// desktop program started as a process, through the environment that StartDesktopProgram reads:
//   VELOPIS_RAPI_TEST     comma-separated: init=<hresult>  CeRapiInitEx returns it (a negative one
//                         opens no connection); connect=<ms>|never  the connection comes that
//                         many clock milliseconds after CeRapiInitEx; result=<hresult>  the
//                         record's result code then (default 0). Numbers are decimal or 0x hex.
//   VELOPIS_DESKTOP_CLOCK manual[,process-grace=<real ms>]  the program runs on the manual clock,
//                         which moves on by itself whenever the program would wait: to the next
//                         timer or scripted action (a loop with nothing left to wait for ends, as
//                         GetMessage returning -1). Waiting on a process waits in real time for at
//                         most the grace (default 10000 ms). Without this variable the clock runs
//                         in real time.
//   VELOPIS_DESKTOP_INPUT with the manual clock only: semicolon-separated actions <ms>:<action>,
//                         done when the clock stands <ms> after the program's start: tap:<id> (a
//                         pen tap on the middle of the control <id> of the foreground window),
//                         key:<vk> (key down and up to the focus window), close (WM_CLOSE to the
//                         foreground window, as its system menu's Close), snapshot (the foreground
//                         window and its controls in the journal), progress:<id> (the position of
//                         the progress bar <id>).
//   VELOPIS_DESKTOP_JOURNAL a host file to which the desktop calls append what they did, one line
//                         each: "<ms> <call> <details>", ms counted from the program's start
//                         (see JournalLine).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/control/registry.h"
#include "platform/wintypes.h"

namespace platform::control {

PLATFORM_API std::filesystem::path DesktopRoot();
PLATFORM_API void SetDesktopRoot(const std::filesystem::path& root);

// The desktop registry's content (root: HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE or
// HKEY_CURRENT_USER). Writing creates the key and saves the file at once.
PLATFORM_API void WriteDesktopRegistryString(HKEY root, const std::u16string& path,
                                             const std::u16string& name,
                                             const std::u16string& text);
PLATFORM_API void WriteDesktopRegistryValue(HKEY root, const std::u16string& path,
                                            const std::u16string& name, const RegistryValue& value);
PLATFORM_API std::optional<RegistryValue> ReadDesktopRegistryValue(HKEY root,
                                                                   const std::u16string& path,
                                                                   const std::u16string& name);

// The connection rule above: the file, and whether a running device holds it.
PLATFORM_API std::filesystem::path DeviceRunningFile(const std::filesystem::path& deviceRoot);
PLATFORM_API bool DeviceIsRunning(const std::filesystem::path& deviceRoot);
// The device program's side: writes the file with this process's id (atomically) and keeps it
// locked until ClearDeviceRunning or the process's end; ClearDeviceRunning removes it (only when
// it still names this process) and drops the lock.
PLATFORM_API bool MarkDeviceRunning(const std::filesystem::path& deviceRoot);
PLATFORM_API void ClearDeviceRunning(const std::filesystem::path& deviceRoot);

struct RapiScript {
    HRESULT initResult = S_OK;
    std::optional<uint64_t> connectAfterMs;  // nothing: never
    HRESULT connectResult = S_OK;
};
// Replaces the device rule until ClearRapiScript (or a device reset).
PLATFORM_API void SetRapiScript(const RapiScript& script);
PLATFORM_API void ClearRapiScript();
// Reads a VELOPIS_RAPI_TEST text; nothing when it does not parse.
PLATFORM_API std::optional<RapiScript> ParseRapiScript(const std::string& text);

// How often the stand-in was called in this process.
struct RapiCalls {
    int initEx = 0;
    int uninit = 0;
    bool open = false;
};
PLATFORM_API RapiCalls RapiCallCounts();

// Real milliseconds that a wait on a process lasts at most on the manual clock (the
// process-grace of VELOPIS_DESKTOP_CLOCK; 10000 unless set).
PLATFORM_API void SetProcessGrace(uint64_t realMs);

// Appends a line to the journal when one is set (SetJournalFile or VELOPIS_DESKTOP_JOURNAL).
PLATFORM_API void SetJournalFile(const std::filesystem::path& file);
PLATFORM_API void JournalLine(const std::string& call, const std::string& details);

}  // namespace platform::control
