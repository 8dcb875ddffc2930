#include "settings/install.h"

#include <platform/control/device.h>
#include <platform/registry.h>
#include <platform/wintypes.h>

#include <algorithm>

#include "settings/charsets.h"
#include "settings/registration.h"
#include "settings/settings_store.h"

namespace fs = std::filesystem;

namespace {

bool IsDefaultDataName(const std::string& name) {
    auto startsWith = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    const bool txt = name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0;
    return txt && (startsWith("__trov_strokes_") || startsWith("__trov_glyphs_"));
}

// Copies a host file to a handheld path; the host side because the source lies outside the
// device, which the layer's own calls never reach.
bool CopyIn(const fs::path& source, const std::u16string& handheld, InstallResult& result) {
    const auto target = platform::control::HostPath(handheld);
    if (!target) {
        result.error = "cannot place " + source.filename().string() + " on the device";
        return false;
    }
    std::error_code error;
    fs::create_directories(target->parent_path(), error);
    fs::copy_file(source, *target, fs::copy_options::overwrite_existing, error);
    if (error) {
        result.error = "cannot copy " + source.string() + ": " + error.message();
        return false;
    }
    result.installedFiles.push_back(handheld);
    return true;
}

}  // namespace

std::vector<fs::path> DefaultDataFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && IsDefaultDataName(entry.path().filename().string()))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

InstallResult InstallVelopis(const fs::path& module, const fs::path& defaultsFolder) {
    InstallResult result;
    if (!fs::is_regular_file(module)) {
        result.error = "no module at " + module.string();
        return result;
    }
    if (!fs::is_directory(defaultsFolder)) {
        result.error = "no defaults folder at " + defaultsFolder.string();
        return result;
    }
    if (!CopyIn(module, ModulePath, result)) return result;
    const std::u16string folder = std::u16string(InstallFolder) + u"\\";
    for (const fs::path& file : DefaultDataFiles(defaultsFolder)) {
        const std::u16string name = file.filename().u16string();
        if (!CopyIn(file, folder + name, result)) return result;
    }
    // A handheld always has its CLSID root; a fresh device root of this machine may not.
    HKEY clsidRoot = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &clsidRoot, nullptr) == ERROR_SUCCESS)
        RegCloseKey(clsidRoot);
    if (RegisterServer(VelopisClassIdText) != S_OK) {
        result.error = "the class registration could not be written";
        return result;
    }
    CreateSettingsKey();
    WriteDefaultSettings();
    result.ok = true;
    return result;
}
