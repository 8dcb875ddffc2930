// The device's web server: the page, the screen's frames and the pen input, on one address
// (loopback by default). Runs on its own threads; talks to the UI thread only through the
// FrameChannel and the PenQueue.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "frame_channel.h"
#include "pen_queue.h"
#include "request_guard.h"

namespace httplib {
class Server;
}

namespace device {

namespace http {
class BoundedServer;
}

struct WebServerOptions {
    std::string host = "127.0.0.1";
    int port = 8240;                 // 0 picks a free port
    std::filesystem::path page_dir;  // index.html, device.js, device.css and the page's modules
    // Adds the routes of other parts of the page; they pass the same Host and Origin checks.
    std::function<void(httplib::Server&)> more_routes{};
};

class WebServer {
  public:
    WebServer(WebServerOptions options, FrameChannel& frames, PenQueue& pens);
    ~WebServer();

    // Binds and starts serving; false when the address cannot be bound.
    bool Start();
    void Stop();
    int port() const { return port_; }
    // This run's name, sent with every response as X-Device-Instance.
    const std::string& instance() const { return instance_; }

    static constexpr size_t kMaxBody = 64 * 1024;

  private:
    void Routes();

    WebServerOptions options_;
    FrameChannel& frames_;
    PenQueue& pens_;
    std::string instance_;
    std::unique_ptr<http::BoundedServer> server_;
    std::unique_ptr<RequestGuard> guard_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace device
