// A device ready for the panel: a fresh root, the fixture sets as its default strokes files, and
// the install step run with the built library. Shared by the tests and the benchmarks.
#pragma once

#include <filesystem>
#include <string>

// The folder that holds this process's devices and fixture defaults.
std::filesystem::path ScratchFolder();
// Resets the device onto a fresh `root` and installs the library with the defaults of
// `defaultsFolder` (the fixture sets when empty); returns what failed, or an empty text.
std::string InstallOnFreshDevice(const std::filesystem::path& root,
                                 std::filesystem::path defaultsFolder = {});
