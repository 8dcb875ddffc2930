// velopis-app-manager: the desktop's application manager as far as Velopis needs one.
//   velopis-app-manager --register   records this program in the desktop registry, where
//                                    desktop_setup looks for the manager
//   velopis-app-manager SETUP.INI    installs what SETUP.INI describes onto the device (the root
//                                    of VELOPIS_DEVICE_ROOT, the device program's default)
// The path may use backslashes as the desktop's paths do. Exit code 0 on success, 1 on failure.
#include <platform/control/desktop.h>
#include <platform/control/device.h>
#include <platform/registry.h>

#include <iostream>

#include "install_package.h"

namespace fs = std::filesystem;

namespace {

constexpr char16_t ManagerKey[] =
    u"software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAppMgr.exe";

int Register() {
    std::error_code error;
    const fs::path self = fs::canonical("/proc/self/exe", error);
    if (error) {
        std::cerr << "velopis-app-manager: cannot find its own file: " << error.message() << "\n";
        return 1;
    }
    platform::control::WriteDesktopRegistryString(HKEY_LOCAL_MACHINE, ManagerKey, u"",
                                                  self.u16string());
    std::cout << "registered " << self.string() << " in the desktop registry of "
              << platform::control::DesktopRoot().string() << "\n";
    return 0;
}

int Install(std::string setupPath) {
    for (char& c : setupPath)
        if (c == '\\') c = '/';
    std::string error;
    const auto setup = ReadSetupIni(setupPath, &error);
    if (!setup) {
        std::cerr << "velopis-app-manager: " << error << "\n";
        return 1;
    }
    const fs::path root = platform::control::DeviceRoot();
    platform::control::ResetDevice(root);
    error = InstallPackage(*setup);
    if (!error.empty()) {
        std::cerr << "velopis-app-manager: " << error << "\n";
        return 1;
    }
    std::cout << "installed " << setup->files.size() << " files onto the device at "
              << root.string() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--register") return Register();
    if (argc == 2 && argv[1][0] != '-') return Install(argv[1]);
    std::cerr << "usage: velopis-app-manager --register | velopis-app-manager SETUP.INI\n";
    return 1;
}
