#include "device_setup.h"

#include <platform/control/device.h>
#include <unistd.h>

#include "fixture_sets.h"
#include "install/install.h"

namespace fs = std::filesystem;

fs::path ScratchFolder() {
    return fs::temp_directory_path() / ("velopis-panel-" + std::to_string(::getpid()));
}

namespace {
// The devices and fixture files of this process go with it.
struct ScratchCleanup {
    ~ScratchCleanup() {
        std::error_code error;
        fs::remove_all(ScratchFolder(), error);
    }
} Cleanup;
}  // namespace

std::string InstallOnFreshDevice(const fs::path& root, fs::path defaultsFolder) {
    std::error_code error;
    fs::remove_all(root, error);
    fs::create_directories(root);
    platform::control::ResetDevice(root);
    if (defaultsFolder.empty()) {
        defaultsFolder = ScratchFolder() / "fixture-defaults";
        if (!fs::exists(defaultsFolder / "__trov_strokes_punct.txt"))
            WriteFixtureDefaults(defaultsFolder);
    }
    const InstallResult installed = InstallVelopis(VELOPIS_MODULE_FILE, defaultsFolder);
    return installed.ok ? std::string() : installed.error;
}
