#include "install/install.h"

#include <platform/file.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/wintypes.h>

#include <algorithm>
#include <fstream>
#include <iterator>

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

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Makes every folder above the handheld path that is missing.
bool MakeFolders(const std::u16string& handheld) {
    for (size_t end = handheld.find(u'\\', 1); end != std::u16string::npos;
         end = handheld.find(u'\\', end + 1)) {
        const std::u16string folder = handheld.substr(0, end);
        if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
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

std::string InstallFile(const fs::path& source, const std::u16string& handheld) {
    std::error_code error;
    if (!fs::is_regular_file(source, error)) return "there is no file " + source.string();
    std::ifstream in(source, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return "cannot read " + source.string();
    const std::string where = Narrow(handheld);
    if (!MakeFolders(handheld))
        return "the handheld path " + where + " is refused or its folders cannot be made";
    PFILE* file = _wfopen(handheld.c_str(), u"wb");
    if (!file) return "the handheld path " + where + " is refused";
    const size_t written = fwrite(bytes.data(), 1, bytes.size(), file);
    if (fclose(file) != 0 || written != bytes.size())
        return "cannot write " + where + " on the device";
    return {};
}

std::string RegisterAndProvision() {
    if (GetFileAttributesW(ModulePath) == INVALID_FILE_ATTRIBUTES)
        return "the input panel's module is not installed";
    // A handheld always has its CLSID root; a fresh device root of this machine may not.
    HKEY clsidRoot = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &clsidRoot, nullptr) == ERROR_SUCCESS)
        RegCloseKey(clsidRoot);
    if (RegisterServer(VelopisClassIdText) != S_OK)
        return "the class registration could not be written";
    CreateSettingsKey();
    WriteDefaultSettings();
    return {};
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
    std::vector<std::pair<fs::path, std::u16string>> copies = {{module, ModulePath}};
    const std::u16string folder = std::u16string(InstallFolder) + u"\\";
    for (const fs::path& file : DefaultDataFiles(defaultsFolder))
        copies.emplace_back(file, folder + file.filename().u16string());
    for (const auto& [source, handheld] : copies) {
        result.error = InstallFile(source, handheld);
        if (!result.error.empty()) return result;
        result.installedFiles.push_back(handheld);
    }
    result.error = RegisterAndProvision();
    result.ok = result.error.empty();
    return result;
}
