// The device program's command line.
#pragma once

#include <string>

#include "device_app.h"

namespace device {

struct ParsedOptions {
    DeviceOptions options;
    int exit_status = -1;  // >= 0: exit at once with it (help, or a bad argument)
    std::string message;   // to print before exiting (usage, or what was wrong)
};

// Defaults: the root from VELOPIS_DEVICE_ROOT or ~/.local/share/velopis/device, the module,
// the default character sets and the page from where the build put them.
ParsedOptions ParseDeviceOptions(int argc, const char* const* argv);

}  // namespace device
