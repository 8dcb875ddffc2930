#include "web_server.h"

#include <httplib.h>
#include <platform/text.h>

#include <fstream>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "http/bounded_server.h"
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
    {"/frame_follower.js", "frame_follower.js", "text/javascript; charset=utf-8"},
    {"/pen_sender.js", "pen_sender.js", "text/javascript; charset=utf-8"},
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

// A refusal before the request's body was read: the connection ends with the response, so that
// the unread rest is never taken for the next request.
void RefuseAndClose(httplib::Response& res, int status, const std::string& why) {
    Refuse(res, status, why);
    res.set_header("Connection", "close");
}

// Whether the request announces a body: the library reads one for these methods, framed or not.
bool CarriesBody(const httplib::Request& req) {
    if (req.has_header("Transfer-Encoding")) return true;
    if (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0")
        return true;
    return req.method != "GET" && req.method != "HEAD";
}

// The announced length is over the limit (an unparsable one counts as over).
bool LengthOverLimit(const httplib::Request& req, size_t limit) {
    if (!req.has_header("Content-Length")) return false;
    const std::string v = req.get_header_value("Content-Length");
    if (v.empty() || v.size() > 19 || v.find_first_not_of("0123456789") != std::string::npos)
        return true;
    return std::stoull(v) > limit;
}

// A name for this run of the device, different at every start, so that a page left open across
// a restart sees that the frame numbers it holds belong to another run.
std::string NewInstanceName() {
    std::random_device random;
    std::ostringstream out;
    out << std::hex << std::setfill('0') << std::setw(8) << random() << std::setw(8) << random();
    return out.str();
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
    : options_(std::move(options)), frames_(frames), pens_(pens), instance_(NewInstanceName()) {}

WebServer::~WebServer() {
    Stop();
}

bool WebServer::Start() {
    server_ = std::make_unique<http::BoundedServer>();
    port_ = server_->Bind(options_.host, options_.port);
    if (port_ <= 0) return false;
    guard_ = std::make_unique<RequestGuard>(options_.host, port_);
    Routes();
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    return true;
}

void WebServer::Stop() {
    if (!server_) return;
    frames_.Stop();
    server_->Stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

void WebServer::Routes() {
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (!guard_->HostAllowed(req.get_header_value("Host"))) {
            RefuseAndClose(res, 421, "this device answers only at its own address");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (!guard_->OriginAllowed(req.get_header_value("Origin"))) {
            RefuseAndClose(res, 403, "requests must come from the device's own page");
            return httplib::Server::HandlerResponse::Handled;
        }
        // Only pen input has a body; every other body is refused before it is read.
        if (req.method == "POST" && req.path == "/pen") {
            if (LengthOverLimit(req, kMaxBody)) {
                RefuseAndClose(res, 413, "pen input is sent in requests of at most 64 KiB");
                return httplib::Server::HandlerResponse::Handled;
            }
        } else if (CarriesBody(req)) {
            RefuseAndClose(res, req.method == "GET" || req.method == "HEAD" ? 400 : 405,
                           "only pen input is sent with a body");
            return httplib::Server::HandlerResponse::Handled;
        }
        res.set_header("X-Device-Instance", instance_);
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
        // A page that last saw another run of the device has none of this run's frames.
        const bool same_run =
            !req.has_param("instance") || req.get_param_value("instance") == instance_;
        auto frame = frames_.WaitNewer(same_run ? AfterParameter(req) : 0, kFrameWait);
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

    server_->Post("/pen", [this](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& read_body) {
        if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0)
            return RefuseAndClose(res, 415, "pen input is sent as application/json");
        // However the body is framed (a length, chunks, or none until the end), no more than
        // the limit is ever held.
        std::string body;
        bool too_long = false;
        const bool whole = read_body([&](const char* data, size_t size) {
            if (size > kMaxBody - body.size()) {
                too_long = true;
                return false;
            }
            body.append(data, size);
            return true;
        });
        if (too_long)
            return RefuseAndClose(res, 413, "pen input is sent in requests of at most 64 KiB");
        if (!whole) return RefuseAndClose(res, 400, "the body did not arrive whole");
        PenBatchResult batch = ParsePenBatch(body);
        if (!batch.error.empty()) return Refuse(res, 400, batch.error);
        if (!pens_.PushBatch(std::move(batch.events)))
            return Refuse(res, 503, "the device is busy; send the pen input again");
        res.status = 204;
    });

    if (options_.more_routes) options_.more_routes(*server_);
}

}  // namespace device
