#include "install_package.h"

#include <system_error>

#include "install/install.h"

namespace fs = std::filesystem;

namespace {

// A package file must really lie in the package folder: a link there that leads elsewhere
// would carry a desktop file onto the device.
bool InPackage(const fs::path& file, const fs::path& packageFolder) {
    std::error_code error;
    const fs::path real = fs::canonical(file, error);
    if (error) return false;
    const fs::path folder = fs::canonical(packageFolder, error);
    return !error && real.parent_path() == folder;
}

}  // namespace

std::string InstallPackage(const SetupDescription& setup) {
    for (const SetupFile& file : setup.files) {
        const fs::path source = setup.packageFolder / file.packageName;
        if (!fs::is_regular_file(source)) return "the package has no " + source.string();
        if (!InPackage(source, setup.packageFolder))
            return source.string() + " leads out of the package";
    }
    for (const SetupFile& file : setup.files) {
        std::string failed = InstallFile(setup.packageFolder / file.packageName, file.handheldPath);
        if (!failed.empty()) return failed;
    }
    return setup.registerPanel ? RegisterAndProvision() : std::string();
}
