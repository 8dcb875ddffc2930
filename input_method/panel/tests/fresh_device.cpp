#include <gtest/gtest.h>

#include "device_setup.h"
#include "panel_harness.h"

namespace fs = std::filesystem;

fs::path FreshInstalledDevice(const std::string& name, const fs::path& defaults) {
    const fs::path root = ScratchFolder() / name;
    const std::string error = InstallOnFreshDevice(root, defaults);
    EXPECT_EQ(error, "");
    return root;
}
