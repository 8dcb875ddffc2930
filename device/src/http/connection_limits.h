// How long and how many: the limits every connection to the device's server is held to, so that
// slow, idle or flooding clients cannot hold the threads that the page's requests need.
#pragma once

#include <chrono>
#include <cstddef>

namespace device::http {

struct ConnectionLimits {
    // A request's head and body must have arrived this long after its first byte.
    std::chrono::milliseconds request_time{2000};
    // A kept-alive connection waits this long for the next request, then is closed.
    std::chrono::milliseconds idle_time{5000};
    // A response must be taken by the client within this time per write.
    std::chrono::milliseconds write_time{5000};
    // Connections served at once, each on its own thread; more wait for a free one.
    size_t max_connections = 128;
};

}  // namespace device::http
