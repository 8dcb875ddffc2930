// The device program: a handheld with a 240 by 320 screen, the text application at the top and
// the input-panel host at the bottom, shown and driven through a page in the browser.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace device {

struct DeviceOptions {
    std::filesystem::path root;      // the handheld's file system; kept between runs
    std::filesystem::path module;    // the built panel module (libVelopis.so)
    std::filesystem::path defaults;  // the default character-set files
    std::filesystem::path page_dir;  // the page's files
    std::string listen_host = "127.0.0.1";
    int port = 8240;  // 0 picks a free port
};

// Runs the device until it is stopped (SIGINT or SIGTERM). `ready` is called once with the
// page's address when the device can be used. Returns the process's exit status.
int RunDevice(const DeviceOptions& options, const std::function<void(const std::string&)>& ready);

}  // namespace device
