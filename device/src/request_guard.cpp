#include "request_guard.h"

#include <algorithm>

namespace device {

RequestGuard::RequestGuard(std::string_view listen_host, int port) {
    const std::string p = std::to_string(port);
    std::vector<std::string> names;
    if (listen_host == "127.0.0.1" || listen_host == "localhost" || listen_host == "::1") {
        names = {"127.0.0.1", "localhost", "[::1]"};
    } else if (listen_host.find(':') != std::string_view::npos) {
        names = {"[" + std::string(listen_host) + "]"};
    } else {
        names = {std::string(listen_host)};
    }
    for (const auto& n : names) hosts_.push_back(n + ":" + p);
}

bool RequestGuard::HostAllowed(std::string_view host_header) const {
    return std::find(hosts_.begin(), hosts_.end(), host_header) != hosts_.end();
}

bool RequestGuard::OriginAllowed(std::string_view origin_header) const {
    if (origin_header.empty()) return true;
    constexpr std::string_view kScheme = "http://";
    if (origin_header.substr(0, kScheme.size()) != kScheme) return false;
    return HostAllowed(origin_header.substr(kScheme.size()));
}

}  // namespace device
