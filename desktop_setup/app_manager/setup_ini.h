// "setup.ini": what the application manager installs onto the handheld. Our own small INI:
//
//     ; comments start with ; or #
//     [Velopis]
//     Package=package              the folder (setup.ini's own or one below it, also after
//                                  following links) that holds the files; without it,
//                                  setup.ini's own folder
//     Register=1                   register the input panel and provision its settings
//     [Files]
//     Velopis.dll=\Program Files\Velopis\Velopis.dll     file of the package = handheld path
//     __trov_strokes_eng.txt=\Program Files\Velopis\__trov_strokes_eng.txt
//
// Section and key names compare without regard to ASCII case; spaces around names and values
// are dropped; the files are installed in the order listed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct SetupFile {
    std::string packageName;      // a plain file name inside the package folder
    std::u16string handheldPath;  // where it goes on the handheld
};

struct SetupDescription {
    std::filesystem::path packageFolder;  // absolute: beside setup.ini
    bool registerPanel = false;
    std::vector<SetupFile> files;
};

// Reads the description; nothing, with what was wrong in *error, when the file is missing, a
// line is not understood, a package name is not a plain file name or the list is empty.
std::optional<SetupDescription> ReadSetupIni(const std::filesystem::path& file, std::string* error);
