// Installing Velopis on a device: what the handheld's setup does before the input-panel host can
// load the panel. Used by the device program, the desktop-side application manager, the
// velopis-install tool and the tests; never by the panel itself.
//
// InstallVelopis works on the current device (platform::control::ResetDevice chooses its root):
//   1. copies the built panel module (a host file) to "\Program Files\Velopis\Velopis.dll";
//   2. copies every default data file of the defaults folder (a host folder holding
//      "__trov_strokes_<stem>.txt" and "__trov_glyphs_<stem>.txt" files) into
//      "\Program Files\Velopis\"; other files there are not copied;
//   3. registers the COM class (RegisterServer; the CLSID root key is created first if missing);
//   4. provisions the settings (CreateSettingsKey, then WriteDefaultSettings).
// The working copies of the data files are not made here: the panel makes them from the defaults
// when it is loaded (EnsureWorkingFiles). Installing again overwrites the module, the default
// files, the registration and the settings.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct InstallResult {
    bool ok = false;
    std::vector<std::u16string> installedFiles;  // handheld paths, in the order copied
    std::string error;                           // what failed, when !ok
};

InstallResult InstallVelopis(const std::filesystem::path& module,
                             const std::filesystem::path& defaultsFolder);

// The default data files of a folder: names "__trov_strokes_*.txt" and "__trov_glyphs_*.txt",
// sorted by name.
std::vector<std::filesystem::path> DefaultDataFiles(const std::filesystem::path& folder);
