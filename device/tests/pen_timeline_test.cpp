// When pen events happen on the device, given the page's timestamps and when they arrive.
#include "pen_timeline.h"

#include <gtest/gtest.h>

#include <vector>

namespace device {
namespace {

TEST(PenTimeline, KeepsThePagesGapsAndDelaysLateInputAsAWhole) {
    struct Arrival {
        double page_ms;
        uint64_t now;  // the device's clock when the event comes to be played
        uint64_t due;
    };
    struct {
        const char* name;
        std::vector<Arrival> events;
    } cases[] = {
        {"the first event happens at once", {{5000, 70000, 70000}}},
        {"events of one request keep their gaps (an up, then a down 300 ms later)",
         {{100, 70000, 70000}, {180, 70000, 70080}, {480, 70000, 70380}}},
        {"a request that comes early waits for its time",
         {{100, 70000, 70000}, {400, 70100, 70300}}},
        {"a request that comes late is delayed whole, its own gaps kept",
         {{100, 70000, 70000}, {150, 70500, 70500}, {210, 70500, 70560}, {260, 70500, 70610}}},
        {"a long pause is kept at the longest pause",
         {{100, 70000, 70000}, {100000, 70000, 72000}}},
        {"time running backwards (another page) is no gap",
         {{90000, 70000, 70000}, {10, 70000, 70000}, {40, 70000, 70030}}},
        {"fractions of a millisecond add up", {{0, 100, 100}, {0.6, 100, 100}, {1.2, 100, 101}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PenTimeline timeline;
        for (const Arrival& a : c.events) {
            SCOPED_TRACE(a.page_ms);
            EXPECT_EQ(timeline.Schedule(a.page_ms, a.now), a.due);
        }
    }
}

}  // namespace
}  // namespace device
