// The web side of the device: what it accepts from a page and what it refuses.
#include <gtest/gtest.h>

#include <thread>

#include "frame_channel.h"
#include "pen_batch.h"
#include "request_guard.h"

namespace device {
namespace {

TEST(PenBatch, AcceptsWellFormedEvents) {
    auto r = ParsePenBatch(R"({"events":[
        {"type":"down","t":10,"x":12.5,"y":250},
        {"type":"move","t":18,"x":20,"y":260,"samples":[[14,252],[17.25,256]]},
        {"type":"up","t":30,"x":20,"y":260}]})");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.events.size(), 3u);
    EXPECT_EQ(r.events[0].action, PenAction::Down);
    EXPECT_DOUBLE_EQ(r.events[0].position.x, 12.5);
    ASSERT_EQ(r.events[1].samples.size(), 2u);
    EXPECT_DOUBLE_EQ(r.events[1].samples[1].x, 17.25);
    EXPECT_EQ(r.events[2].action, PenAction::Up);
}

TEST(PenBatch, ClampsPointsJustOffTheScreen) {
    auto r = ParsePenBatch(R"({"events":[{"type":"move","t":0,"x":-3,"y":330}]})");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.events[0].position.x, 0);
    EXPECT_LT(r.events[0].position.y, 320);
    EXPECT_GT(r.events[0].position.y, 319);
}

TEST(PenBatch, RefusesMalformedBatchesWhole) {
    struct {
        const char* body;
    } cases[] = {
        {""},
        {"[]"},
        {"{\"events\":{}}"},
        {R"({"events":[{"type":"hover","t":0,"x":1,"y":1}]})"},
        {R"({"events":[{"type":"down","x":1,"y":1}]})"},
        {R"({"events":[{"type":"down","t":"soon","x":1,"y":1}]})"},
        {R"({"events":[{"type":"down","t":0,"x":1}]})"},
        {R"({"events":[{"type":"down","t":0,"x":1e9,"y":1}]})"},
        {R"({"events":[{"type":"down","t":0,"x":1,"y":1},{"type":"up","t":0,"x":"a","y":1}]})"},
        {R"({"events":[{"type":"move","t":0,"x":1,"y":1,"samples":[[1]]}]})"},
        {R"({"events":[{"type":"move","t":0,"x":1,"y":1,"samples":[[1,2,3]]}]})"},
        {R"({"events":[{"type":"move","t":0,"x":1,"y":1,"samples":"none"}]})"},
        {R"({"events":[1]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto r = ParsePenBatch(c.body);
        EXPECT_NE(r.error, "");
        EXPECT_TRUE(r.events.empty());
    }
}

TEST(PenBatch, RefusesBatchesOverTheLimits) {
    PenBatchLimits limits;
    limits.max_events = 2;
    limits.max_samples_per_event = 3;
    EXPECT_NE(ParsePenBatch(R"({"events":[{"type":"up","t":0,"x":1,"y":1},
        {"type":"up","t":0,"x":1,"y":1},{"type":"up","t":0,"x":1,"y":1}]})",
                            limits)
                  .error,
              "");
    EXPECT_NE(ParsePenBatch(R"({"events":[{"type":"move","t":0,"x":1,"y":1,
        "samples":[[1,1],[1,1],[1,1],[1,1]]}]})",
                            limits)
                  .error,
              "");
}

TEST(RequestGuard, AcceptsOnlyTheDevicesOwnAddressAndPage) {
    RequestGuard guard("127.0.0.1", 8240);
    struct {
        const char* host;
        const char* origin;
        bool allowed;
    } cases[] = {
        {"127.0.0.1:8240", "", true},
        {"localhost:8240", "http://localhost:8240", true},
        {"[::1]:8240", "http://[::1]:8240", true},
        {"127.0.0.1:8240", "http://127.0.0.1:8240", true},
        {"evil.example:8240", "", false},  // a rebound name
        {"127.0.0.1:8241", "", false},     // another port
        {"127.0.0.1", "", false},
        {"", "", false},
        {"127.0.0.1:8240", "http://evil.example", false},
        {"127.0.0.1:8240", "https://127.0.0.1:8240", false},
        {"127.0.0.1:8240", "null", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " / " + c.origin);
        EXPECT_EQ(guard.HostAllowed(c.host) && guard.OriginAllowed(c.origin), c.allowed);
    }
}

TEST(FrameChannel, WaitersGetOnlyNewerFrames) {
    FrameChannel channel;
    EXPECT_EQ(channel.WaitNewer(0, std::chrono::milliseconds(1)), nullptr);
    channel.Publish({1, 2, 3}, u"a");
    auto first = channel.WaitNewer(0, std::chrono::milliseconds(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->version, 1u);
    EXPECT_EQ(channel.WaitNewer(1, std::chrono::milliseconds(1)), nullptr);

    std::thread publisher([&] { channel.Publish({4}, u"ab"); });
    auto second = channel.WaitNewer(1, std::chrono::seconds(10));
    publisher.join();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->version, 2u);
    EXPECT_EQ(second->text, u"ab");
}

TEST(FrameChannel, StopReleasesWaiters) {
    FrameChannel channel;
    std::thread stopper([&] { channel.Stop(); });
    EXPECT_EQ(channel.WaitNewer(0, std::chrono::seconds(10)), nullptr);
    stopper.join();
}

}  // namespace
}  // namespace device
