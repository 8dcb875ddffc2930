#include "web_server.h"

#include <httplib.h>
#include <platform/text.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "pen_batch.h"

namespace device {
namespace {

// The page's own files: the only paths the server reads, whatever a request names.
struct PageFile {
    const char* route;
    const char* file;
    const char* type;
};
constexpr PageFile kPageFiles[] = {
    {"/", "index.html", "text/html; charset=utf-8"},
    {"/device.js", "device.js", "text/javascript; charset=utf-8"},
    {"/device.css", "device.css", "text/css; charset=utf-8"},
    {"/guide.js", "guide.js", "text/javascript; charset=utf-8"},
    {"/practice.js", "practice.js", "text/javascript; charset=utf-8"},
    {"/guide.css", "guide.css", "text/css; charset=utf-8"},
};

// A long poll for a frame returns empty after this long, so that proxies and the page's own
// time-outs never see a hung request.
constexpr std::chrono::milliseconds kFrameWait{10000};

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void Refuse(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_content(why + "\n", "text/plain; charset=utf-8");
}

// The version a client already has, from "?after=N"; absent or malformed reads as 0.
uint64_t AfterParameter(const httplib::Request& req) {
    if (!req.has_param("after")) return 0;
    const std::string v = req.get_param_value("after");
    if (v.empty() || v.size() > 19 || v.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoull(v);
}

}  // namespace

WebServer::WebServer(WebServerOptions options, FrameChannel& frames, PenQueue& pens)
    : options_(std::move(options)), frames_(frames), pens_(pens) {}

WebServer::~WebServer() {
    Stop();
}

bool WebServer::Start() {
    server_ = std::make_unique<httplib::Server>();
    server_->set_payload_max_length(kMaxBody);
    server_->set_read_timeout(std::chrono::seconds(5));
    server_->new_task_queue = [] { return new httplib::ThreadPool(16); };
    if (options_.port == 0) {
        port_ = server_->bind_to_any_port(options_.host);
        if (port_ <= 0) return false;
    } else {
        if (!server_->bind_to_port(options_.host, options_.port)) return false;
        port_ = options_.port;
    }
    guard_ = std::make_unique<RequestGuard>(options_.host, port_);
    Routes();
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    return true;
}

void WebServer::Stop() {
    if (!server_) return;
    frames_.Stop();
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

void WebServer::Routes() {
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (!guard_->HostAllowed(req.get_header_value("Host"))) {
            Refuse(res, 421, "this device answers only at its own address");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (!guard_->OriginAllowed(req.get_header_value("Origin"))) {
            Refuse(res, 403, "requests must come from the device's own page");
            return httplib::Server::HandlerResponse::Handled;
        }
        res.set_header("Cache-Control", "no-store");
        res.set_header("X-Content-Type-Options", "nosniff");
        return httplib::Server::HandlerResponse::Unhandled;
    });

    for (const PageFile& page : kPageFiles) {
        server_->Get(page.route, [this, page](const httplib::Request&, httplib::Response& res) {
            std::string body = ReadWholeFile(options_.page_dir / page.file);
            if (body.empty()) return Refuse(res, 500, "the page's files are missing");
            res.set_header("Content-Security-Policy",
                           "default-src 'self'; img-src 'self' blob:; style-src 'self'");
            res.set_content(std::move(body), page.type);
        });
    }

    server_->Get("/frame", [this](const httplib::Request& req, httplib::Response& res) {
        auto frame = frames_.WaitNewer(AfterParameter(req), kFrameWait);
        if (!frame) {
            res.status = 204;
            return;
        }
        res.set_header("X-Frame-Version", std::to_string(frame->version));
        res.set_content(std::string(frame->png.begin(), frame->png.end()), "image/png");
    });

    server_->Get("/text", [this](const httplib::Request&, httplib::Response& res) {
        auto frame = frames_.Latest();
        nlohmann::json doc = {
            {"version", frame ? frame->version : 0},
            {"text", frame ? platform::Utf8FromWide(frame->text) : std::string()},
            {"window", frame ? platform::Utf8FromWide(frame->window) : std::string()}};
        res.set_content(doc.dump(), "application/json; charset=utf-8");
    });

    server_->Post("/pen", [this](const httplib::Request& req, httplib::Response& res) {
        if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0)
            return Refuse(res, 415, "pen input is sent as application/json");
        PenBatchResult batch = ParsePenBatch(req.body);
        if (!batch.error.empty()) return Refuse(res, 400, batch.error);
        if (!pens_.PushBatch(std::move(batch.events)))
            return Refuse(res, 503, "the device is busy; send the pen input again");
        res.status = 204;
    });

    if (options_.more_routes) options_.more_routes(*server_);
}

}  // namespace device
