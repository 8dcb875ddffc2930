#include "device_options.h"

#include <cstdlib>
#include <string_view>

namespace device {
namespace {

constexpr const char* kUsage =
    "usage: velopis-device [--port N] [--listen ADDRESS] [--root DIR]\n"
    "                      [--module FILE] [--defaults DIR] [--page DIR]\n"
    "  --port N          the page's port (default 8240; 0 picks a free one)\n"
    "  --listen ADDRESS  the address to serve on (default 127.0.0.1, this machine only)\n"
    "  --root DIR        the handheld's file system, kept between runs\n"
    "                    (default $VELOPIS_DEVICE_ROOT or ~/.local/share/velopis/device)\n"
    "  --module FILE     the input panel module to install (default: the built one)\n"
    "  --defaults DIR    the default character sets (default: the repository's data/defaults)\n"
    "  --page DIR        the page's files (default: the repository's device/page)\n";

std::filesystem::path DefaultRoot() {
    if (const char* env = std::getenv("VELOPIS_DEVICE_ROOT"); env && *env) return env;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/velopis/device";
    return std::filesystem::temp_directory_path() / "velopis-device";
}

ParsedOptions Fail(std::string why) {
    return {{}, 2, "velopis-device: " + why + "\n" + kUsage};
}

}  // namespace

ParsedOptions ParseDeviceOptions(int argc, const char* const* argv) {
    ParsedOptions parsed;
    DeviceOptions& o = parsed.options;
    o.root = DefaultRoot();
    o.module = VELOPIS_DEVICE_MODULE;
    o.defaults = VELOPIS_DEVICE_DEFAULTS;
    o.page_dir = VELOPIS_DEVICE_PAGE;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return {{}, 0, kUsage};
        if (i + 1 >= argc) return Fail("missing value after " + std::string(arg));
        std::string value = argv[++i];
        if (arg == "--port") {
            char* end = nullptr;
            long port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || port < 0 || port > 65535)
                return Fail("--port takes a number from 0 to 65535");
            o.port = int(port);
        } else if (arg == "--listen") {
            o.listen_host = value;
        } else if (arg == "--root") {
            o.root = value;
        } else if (arg == "--module") {
            o.module = value;
        } else if (arg == "--defaults") {
            o.defaults = value;
        } else if (arg == "--page") {
            o.page_dir = value;
        } else {
            return Fail("unknown option " + std::string(arg));
        }
    }
    return parsed;
}

}  // namespace device
