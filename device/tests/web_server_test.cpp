// The device's web server over a real socket on loopback.
#include "web_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

namespace device {
namespace {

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

}  // namespace
}  // namespace device
