#include "install_package.h"

#include <platform/control/device.h>
#include <platform/registry.h>

#include "settings/charsets.h"
#include "settings/registration.h"
#include "settings/settings_store.h"

namespace fs = std::filesystem;

namespace {

// Copies beside the target and renames over it, so a device that reads the file meanwhile sees
// the old one or the new one, never a part.
std::string CopyFile(const fs::path& source, const std::u16string& handheld) {
    const auto target = platform::control::HostPath(handheld);
    if (!target) return "the handheld path of " + source.filename().string() + " is refused";
    std::error_code error;
    fs::create_directories(target->parent_path(), error);
    const fs::path temporary = target->string() + ".installing";
    fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error);
    if (!error) fs::rename(temporary, *target, error);
    if (error) {
        fs::remove(temporary, error);
        return "cannot install " + source.string() + ": " + error.message();
    }
    return {};
}

}  // namespace

std::string InstallPackage(const SetupDescription& setup) {
    for (const SetupFile& file : setup.files) {
        const fs::path source = setup.packageFolder / file.packageName;
        if (!fs::is_regular_file(source)) return "the package has no " + source.string();
    }
    for (const SetupFile& file : setup.files) {
        std::string failed = CopyFile(setup.packageFolder / file.packageName, file.handheldPath);
        if (!failed.empty()) return failed;
    }
    if (!setup.registerPanel) return {};
    const auto module = platform::control::HostPath(ModulePath);
    if (!module || !fs::is_regular_file(*module))
        return "the input panel's module is not among the installed files";
    // A handheld always has its CLSID root; a fresh device root of this machine may not.
    HKEY clsidRoot = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &clsidRoot, nullptr) == ERROR_SUCCESS)
        RegCloseKey(clsidRoot);
    if (RegisterServer(VelopisClassIdText) != S_OK) return "the registration could not be written";
    CreateSettingsKey();
    WriteDefaultSettings();
    return {};
}
