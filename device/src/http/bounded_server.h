// The HTTP library's server with every connection held to ConnectionLimits: its own thread (up
// to the cap), TCP_NODELAY (small responses leave at once instead of waiting for the client's
// delayed acknowledgement), a deadline for each request to arrive, an idle limit between kept-alive
// requests, and a response that says "Connection: close" ends its connection (the rest of an
// unread body is never taken for a request).
#pragma once

#include <httplib.h>

#include <atomic>

#include "http/connection_limits.h"

namespace device::http {

class BoundedServer : public httplib::Server {
  public:
    explicit BoundedServer(ConnectionLimits limits = {});
    // Binds to the address (port 0 picks a free one) with room for many connections arriving at
    // once; the port bound, or -1 when the address cannot be bound.
    int Bind(const std::string& host, int port);
    // Ends every connection's waits, then stops listening.
    void Stop();

  private:
    bool process_and_close_socket(int sock) override;

    ConnectionLimits limits_;
    std::atomic<bool> stopping_{false};
};

// Sets the options every accepted socket gets (TCP_NODELAY); false when they cannot be set.
bool PrepareAcceptedSocket(int sock);

}  // namespace device::http
