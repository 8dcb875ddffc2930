// velopis-device: plays the handheld, with the input panel installed, in a browser page.
#include <cstdlib>
#include <iostream>

#include "device_app.h"
#include "device_options.h"

int main(int argc, char** argv) {
    device::ParsedOptions parsed = device::ParseDeviceOptions(argc, argv);
    if (!parsed.message.empty())
        (parsed.exit_status == 0 ? std::cout : std::cerr) << parsed.message;
    if (parsed.exit_status >= 0) return parsed.exit_status;
    return device::RunDevice(parsed.options, [](const std::string& address) {
        std::cout << "Velopis device: open " << address << " in a browser (Ctrl+C stops it)"
                  << std::endl;
    });
}
