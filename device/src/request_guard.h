// Which requests the device answers: only those addressed to the device itself (the Host
// header names the address it listens on), and only from its own page (an Origin, when the
// browser sends one, is that same address). This keeps other web pages open in the same browser
// from writing on the device (cross-site requests, DNS rebinding).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace device {

class RequestGuard {
  public:
    RequestGuard(std::string_view listen_host, int port);

    bool HostAllowed(std::string_view host_header) const;
    // An empty origin (a request the browser sends without one) is allowed.
    bool OriginAllowed(std::string_view origin_header) const;

  private:
    std::vector<std::string> hosts_;  // "host:port" forms the page may be opened at
};

}  // namespace device
