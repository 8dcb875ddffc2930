// The device's web server over a real socket on loopback.
#include "web_server.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <future>

namespace device {
namespace {

using namespace std::chrono_literals;

// A client that writes bytes as it likes, for requests no well-behaved client would send.
class RawConnection {
  public:
    RawConnection(int port, std::chrono::milliseconds read_timeout) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(uint16_t(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        timeval tv{long(read_timeout.count() / 1000), long(read_timeout.count() % 1000) * 1000};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    ~RawConnection() { close(fd_); }

    bool connected() const { return connected_; }
    // Whether the server has closed the connection, without waiting.
    bool ClosedByServer() {
        char byte;
        ssize_t n = recv(fd_, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        return n == 0 || (n < 0 && errno == ECONNRESET);
    }
    // False once the server has closed the connection.
    bool Send(const std::string& bytes) {
        return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // What the server sends until it closes or goes quiet for the read timeout; `closed` says
    // which.
    std::string ReadAll(bool* closed = nullptr) {
        std::string got;
        char buf[4096];
        for (;;) {
            ssize_t n = recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                if (closed) *closed = n == 0 || errno == ECONNRESET;
                return got;
            }
            got.append(buf, size_t(n));
        }
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
};

// The status of the first response in what a server sent ("HTTP/1.1 413 ..." gives 413).
int FirstStatus(const std::string& response) {
    if (response.size() < 12 || response.rfind("HTTP/1.1 ", 0) != 0) return 0;
    return std::atoi(response.c_str() + 9);
}

// How many responses a server sent.
int ResponseCount(const std::string& response) {
    int n = 0;
    for (size_t at = response.find("HTTP/1.1 "); at != std::string::npos;
         at = response.find("HTTP/1.1 ", at + 1))
        ++n;
    return n;
}

class WebServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        page_dir_ = std::filesystem::path(::testing::TempDir()) / "device_page";
        std::filesystem::create_directories(page_dir_);
        std::ofstream(page_dir_ / "index.html") << "<!doctype html><title>t</title>";
        std::ofstream(page_dir_ / "device.js") << "'use strict';";
        std::ofstream(page_dir_ / "device.css") << "body{}";
        server_ = std::make_unique<WebServer>(WebServerOptions{"127.0.0.1", 0, page_dir_}, frames_,
                                              pens_);
        ASSERT_TRUE(server_->Start());
        host_ = "127.0.0.1:" + std::to_string(server_->port());
    }
    void TearDown() override { server_->Stop(); }

    httplib::Client Client() {
        httplib::Client c("127.0.0.1", server_->port());
        c.set_read_timeout(std::chrono::seconds(15));
        return c;
    }

    std::filesystem::path page_dir_;
    FrameChannel frames_;
    PenQueue pens_;
    std::unique_ptr<WebServer> server_;
    std::string host_;
};

TEST_F(WebServerTest, ServesThePageFilesAndNothingElse) {
    auto c = Client();
    struct {
        const char* path;
        int status;
    } cases[] = {
        {"/", 200},
        {"/device.js", 200},
        {"/device.css", 200},
        {"/index.html", 404},
        {"/../CMakeLists.txt", 404},
        {"/%2e%2e/etc/passwd", 404},
        {"/frame/../../x", 404},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path);
        auto res = c.Get(k.path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, k.status);
    }
}

TEST_F(WebServerTest, RefusesForeignHostsAndOrigins) {
    auto c = Client();
    auto rebound = c.Get("/", {{"Host", "attacker.example"}});
    ASSERT_TRUE(rebound);
    EXPECT_EQ(rebound->status, 421);

    auto cross = c.Post("/pen", {{"Origin", "http://attacker.example"}},
                        R"({"events":[{"type":"down","t":0,"x":1,"y":1}]})", "application/json");
    ASSERT_TRUE(cross);
    EXPECT_EQ(cross->status, 403);
    EXPECT_TRUE(pens_.TakeAll(std::chrono::milliseconds(0)).empty());
}

TEST_F(WebServerTest, TakesWellFormedPenInputAndRefusesTheRest) {
    auto c = Client();
    const httplib::Headers own = {{"Origin", "http://" + host_}};
    auto ok = c.Post("/pen", own,
                     R"({"events":[{"type":"down","t":0,"x":5,"y":260},
                                   {"type":"up","t":9,"x":6,"y":261}]})",
                     "application/json");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 204);
    auto events = pens_.TakeAll(std::chrono::milliseconds(0));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].action, PenAction::Up);

    auto bad = c.Post("/pen", own, "{\"events\":[{]}", "application/json");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    auto plain = c.Post("/pen", own, "{}", "text/plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 415);
    auto huge = c.Post("/pen", own, std::string(WebServer::kMaxBody + 1, ' '), "application/json");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    EXPECT_TRUE(pens_.TakeAll(std::chrono::milliseconds(0)).empty());
}

TEST_F(WebServerTest, LongPollDeliversTheNextFrame) {
    frames_.Publish({0x89, 'P', 'N', 'G'}, u"hi");
    auto c = Client();
    auto first = c.Get("/frame?after=0");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(first->get_header_value("X-Frame-Version"), "1");
    EXPECT_EQ(first->body, std::string("\x89PNG"));

    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        frames_.Publish({1}, u"hi\u0436", u"\u041e\u043a");
    });
    auto second = c.Get("/frame?after=1");
    later.join();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->get_header_value("X-Frame-Version"), "2");
    auto text = c.Get("/text");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->body,
              "{\"text\":\"hi\xd0\xb6\",\"version\":2,\"window\":\"\xd0\x9e\xd0\xba\"}");
}

TEST_F(WebServerTest, NoBodyOverTheLimitIsReadHoweverItIsFramed) {
    const std::string head = "Host: " + host_ + "\r\nContent-Type: application/json\r\n";
    const std::string chunk = "1000\r\n" + std::string(0x1000, ' ') + "\r\n";
    std::string chunks;
    for (int i = 0; i < 32; ++i) chunks += chunk;  // 128 KiB, and the final chunk never comes
    const std::string pen = R"({"events":[{"type":"down","t":0,"x":5,"y":260}]})";
    struct {
        const char* name;
        std::string request;
        int status;
    } cases[] = {
        {"chunked, past the limit",
         "POST /pen HTTP/1.1\r\n" + head + "Transfer-Encoding: chunked\r\n\r\n" + chunks, 413},
        {"unframed, past the limit", "POST /pen HTTP/1.1\r\n" + head + "\r\n" + chunks, 413},
        {"a length past the limit, body never sent",
         "POST /pen HTTP/1.1\r\n" + head + "Content-Length: 1000000000\r\n\r\n", 413},
        {"a body where none is taken",
         "POST /frame HTTP/1.1\r\n" + head + "Transfer-Encoding: chunked\r\n\r\n" + chunks, 405},
        {"a body with a GET", "GET / HTTP/1.1\r\n" + head + "Content-Length: 90000\r\n\r\n{", 400},
        {"a body from another site",
         "POST /pen HTTP/1.1\r\n" + head +
             "Origin: http://evil.example\r\n"
             "Transfer-Encoding: chunked\r\n\r\n" +
             chunks,
         403},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        RawConnection raw(server_->port(), 3s);
        ASSERT_TRUE(raw.connected());
        raw.Send(k.request);
        bool closed = false;
        std::string response = raw.ReadAll(&closed);
        EXPECT_EQ(FirstStatus(response), k.status) << response;
        EXPECT_EQ(ResponseCount(response), 1) << "the unread body was taken for a request";
        EXPECT_TRUE(closed) << "the connection stays open with the body unread";
    }
    EXPECT_TRUE(pens_.TakeAll(0ms).empty());

    // A chunked body within the limit is pen input like any other.
    RawConnection raw(server_->port(), 3s);
    std::ostringstream body;
    body << std::hex << pen.size() << "\r\n" << pen << "\r\n0\r\n\r\n";
    raw.Send("POST /pen HTTP/1.1\r\n" + head +
             "Transfer-Encoding: chunked\r\n"
             "Connection: close\r\n\r\n" +
             body.str());
    EXPECT_EQ(FirstStatus(raw.ReadAll()), 204);
    EXPECT_EQ(pens_.TakeAll(0ms).size(), 1u);
}

TEST_F(WebServerTest, AClientSlowToSendItsRequestIsCutOff) {
    RawConnection raw(server_->port(), 5s);
    ASSERT_TRUE(raw.Send("GET / HTTP/1.1\r\nHost: " + host_ + "\r\n"));
    // A header line now and then, never the end of the head: well within any read timeout each,
    // but the request as a whole takes for ever.
    auto start = std::chrono::steady_clock::now();
    bool cut_off = false;
    while (!cut_off && std::chrono::steady_clock::now() - start < 4s) {
        std::this_thread::sleep_for(200ms);
        cut_off = !raw.Send("X-Slow: 1\r\n") || raw.ClosedByServer();
    }
    EXPECT_TRUE(cut_off);
}

// The server's side of every connection open to it, found among this process's descriptors.
std::vector<int> AcceptedSockets(int port) {
    std::vector<int> found;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return found;
    while (dirent* entry = readdir(dir)) {
        int fd = std::atoi(entry->d_name);
        sockaddr_in local{}, peer{};
        socklen_t len = sizeof local, peer_len = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != port)
            continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_len) == 0)
            found.push_back(fd);
    }
    closedir(dir);
    return found;
}

TEST_F(WebServerTest, LongPollsDoNotHoldUpPenInput) {
    frames_.Publish({1}, u"");
    // More waiting pages than a fixed pool of threads would have.
    constexpr int kPolls = 40;
    std::vector<std::future<int>> polls;
    for (int i = 0; i < kPolls; ++i)
        polls.push_back(std::async(std::launch::async, [&] {
            auto c = Client();
            auto r = c.Get("/frame?after=1");
            return r ? r->status : 0;
        }));
    // Every poll accepted by the server, so that they are ahead of the pen request.
    for (int i = 0; i < 500 && AcceptedSockets(server_->port()).size() < size_t(kPolls); ++i)
        std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(100ms);

    httplib::Client pen("127.0.0.1", server_->port());
    pen.set_read_timeout(2s);
    auto ok =
        pen.Post("/pen", R"({"events":[{"type":"down","t":0,"x":5,"y":260}]})", "application/json");
    ASSERT_TRUE(ok) << "the pen request waited behind the long polls";
    EXPECT_EQ(ok->status, 204);

    frames_.Publish({2}, u"");
    for (auto& p : polls) EXPECT_EQ(p.get(), 200);
}

TEST_F(WebServerTest, ResponsesLeaveWithoutWaitingForAcknowledgement) {
    auto c = Client();
    c.set_keep_alive(true);
    ASSERT_TRUE(c.Get("/text"));  // the connection stays open
    std::vector<int> accepted = AcceptedSockets(server_->port());
    ASSERT_FALSE(accepted.empty());
    for (int fd : accepted) {
        int on = 0;
        socklen_t len = sizeof on;
        ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &len), 0);
        EXPECT_NE(on, 0) << "small writes would wait for the client's delayed ACK";
    }
}

TEST_F(WebServerTest, APageOfAnotherRunGetsThisRunsLatestFrameAtOnce) {
    frames_.Publish({7}, u"");
    frames_.Publish({8}, u"");
    auto c = Client();
    auto first = c.Get("/frame?after=0");
    ASSERT_TRUE(first);
    const std::string instance = first->get_header_value("X-Device-Instance");
    EXPECT_EQ(instance, server_->instance());
    EXPECT_FALSE(instance.empty());

    // A page that counted up to 57 with a device that has since restarted.
    c.set_read_timeout(2s);
    auto other = c.Get("/frame?after=57&instance=0123456789abcdef");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);
    EXPECT_EQ(other->get_header_value("X-Frame-Version"), "2");
    EXPECT_EQ(other->get_header_value("X-Device-Instance"), instance);

    // The same run's page waits for a newer frame as before.
    std::thread later([&] {
        std::this_thread::sleep_for(50ms);
        frames_.Publish({9}, u"");
    });
    auto same = c.Get("/frame?after=2&instance=" + instance);
    later.join();
    ASSERT_TRUE(same);
    EXPECT_EQ(same->get_header_value("X-Frame-Version"), "3");
}

}  // namespace
}  // namespace device
