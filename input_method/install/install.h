// Installing Velopis on a device: what the handheld's setup does before the input-panel host can
// load the panel. One module for every installer: the device program's first start, the
// velopis-install tool and the desktop's application manager; never the panel itself.
//
// Everything is written through the platform's own file and registry calls on the current
// device, so every file is replaced atomically (the old one stays whole until the new one is
// complete) and nothing lands outside the device root. The sources are host files.
//
// InstallVelopis:
//   1. copies the built panel module to "\Program Files\Velopis\Velopis.dll";
//   2. copies every default data file of the defaults folder (a host folder holding
//      "__trov_strokes_<stem>.txt" and "__trov_glyphs_<stem>.txt" files) into
//      "\Program Files\Velopis\"; other files there are not copied;
//   3. registers and provisions (RegisterAndProvision).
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

// Copies one host file to a handheld path (its folders are made when missing), replacing the
// target whole. Returns what failed, or an empty text.
std::string InstallFile(const std::filesystem::path& source, const std::u16string& handheld);

// Registers the COM class (RegisterServer; the CLSID root key is made first if missing) and
// writes the default settings (CreateSettingsKey, then WriteDefaultSettings). The module must be
// installed already. Returns what failed, or an empty text.
std::string RegisterAndProvision();

// The default data files of a folder: names "__trov_strokes_*.txt" and "__trov_glyphs_*.txt",
// sorted by name.
std::vector<std::filesystem::path> DefaultDataFiles(const std::filesystem::path& folder);
