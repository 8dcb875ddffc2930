// velopis-install DEVICE_ROOT MODULE DEFAULTS_FOLDER: installs Velopis on the device whose file
// system is the host folder DEVICE_ROOT (see input_method/install/install.h).
#include <platform/control/device.h>

#include <iostream>

#include "install/install.h"

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << "usage: velopis-install DEVICE_ROOT MODULE DEFAULTS_FOLDER\n"
                     "Copies MODULE to \\Program Files\\Velopis\\Velopis.dll and the default data\n"
                     "files of DEFAULTS_FOLDER (__trov_strokes_*.txt, __trov_glyphs_*.txt) beside\n"
                     "it, registers the input panel and writes its default settings.\n";
        return 0;
    }
    if (argc != 4) {
        std::cerr << "usage: velopis-install DEVICE_ROOT MODULE DEFAULTS_FOLDER\n";
        return 2;
    }
    platform::control::ResetDevice(argv[1]);
    const InstallResult result = InstallVelopis(argv[2], argv[3]);
    if (!result.ok) {
        std::cerr << "velopis-install: " << result.error << "\n";
        return 1;
    }
    std::cout << "installed " << result.installedFiles.size() << " files into " << argv[1] << "\n";
    return 0;
}
