// Timers on the manual clock: each fires at its exact time, in time order, and never after
// KillTimer; the counter and Sleep read the same clock.
#include <platform/clock.h>
#include <platform/control/clock.h>
#include <platform/control/leaks.h>
#include <platform/desktop.h>

#include "window_fixture.h"

namespace {

int64_t CounterMs() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return count.QuadPart * 1000 / frequency.QuadPart;
}

struct Firing {
    UINT_PTR id;
    int64_t at;  // ms after the test's start
    bool operator==(const Firing&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Firing& f) {
    return out << "{" << f.id << " at " << f.at << "}";
}

}  // namespace

class TimersTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        window = TopLevel({0, 0, 10, 10}, WS_POPUP);
        start = CounterMs();
        handlers[window] = [this](HWND, UINT msg, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
            if (msg != WM_TIMER) return std::nullopt;
            fired.push_back({wparam, CounterMs() - start});
            if (on_timer) on_timer(wparam);
            return 0;
        };
    }
    HWND window = nullptr;
    int64_t start = 0;
    std::vector<Firing> fired;
    std::function<void(UINT_PTR)> on_timer;
};

TEST_F(TimersTest, TimersFireAtTheirTimesInTimeOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<UINT_PTR, UINT>> timers;  // id, period
        uint64_t advance;
        std::vector<Firing> expected;
    } cases[] = {
        {"one period", {{1002, 250}}, 1000, {{1002, 250}, {1002, 500}, {1002, 750}, {1002, 1000}}},
        {"not yet due", {{1, 300}}, 299, {}},
        {"two interleaved",
         {{1, 100}, {2, 150}},
         300,
         {{1, 100}, {2, 150}, {1, 200}, {1, 300}, {2, 300}}},
        {"below the minimum", {{5, 0}}, 25, {{5, 10}, {5, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        start = CounterMs();
        for (auto [id, period] : c.timers) EXPECT_EQ(SetTimer(window, id, period, nullptr), id);
        platform::control::AdvanceClock(c.advance);
        EXPECT_EQ(fired, c.expected);
        EXPECT_EQ(CounterMs() - start, int64_t(c.advance)) << "the clock ends where asked";
        for (auto [id, period] : c.timers) EXPECT_TRUE(KillTimer(window, id));
    }
}

TEST_F(TimersTest, AKilledTimerNeverFiresAgain) {
    // The panel's pattern: the timer kills itself in its handler.
    on_timer = [this](UINT_PTR id) { KillTimer(window, id); };
    SetTimer(window, 1002, 250, nullptr);
    platform::control::AdvanceClock(1000);
    EXPECT_EQ(fired, (std::vector<Firing>{{1002, 250}}));

    fired.clear();
    on_timer = nullptr;
    SetTimer(window, 7, 100, nullptr);
    platform::control::AdvanceClock(50);
    EXPECT_TRUE(KillTimer(window, 7));
    EXPECT_FALSE(KillTimer(window, 7));
    platform::control::AdvanceClock(500);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(platform::control::LiveTimers(), 0);
}

TEST_F(TimersTest, SettingATimerAgainRestartsItsPeriod) {
    SetTimer(window, 1, 100, nullptr);
    platform::control::AdvanceClock(80);
    SetTimer(window, 1, 100, nullptr);
    platform::control::AdvanceClock(150);
    EXPECT_EQ(fired, (std::vector<Firing>{{1, 180}}));
    EXPECT_EQ(platform::control::LiveTimers(), 1);
}

TEST_F(TimersTest, ALateTimerFiresOnceNotOncePerMissedPeriod) {
    SetTimer(window, 1, 100, nullptr);
    Sleep(550);  // time passes while nobody runs the loop
    EXPECT_TRUE(fired.empty());
    platform::control::PumpUntilIdle();
    EXPECT_EQ(fired, (std::vector<Firing>{{1, 550}}));
    platform::control::AdvanceClock(100);
    EXPECT_EQ(fired.back(), (Firing{1, 650})) << "the next period counts from the late firing";
}

TEST_F(TimersTest, TimersEndWithTheirWindow) {
    SetTimer(window, 1, 100, nullptr);
    SetTimer(window, 2, 100, nullptr);
    DestroyWindow(window);
    EXPECT_EQ(platform::control::LiveTimers(), 0);
    platform::control::AdvanceClock(300);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(SetTimer(window, 3, 100, nullptr), 0u) << "no timers for a dead window";
}

TEST_F(TimersTest, ATimerProcedureIsCalledInsteadOfTheWindow) {
    static std::vector<std::pair<HWND, UINT_PTR>> calls;
    calls.clear();
    TIMERPROC proc = [](HWND hwnd, UINT msg, UINT_PTR id, DWORD) {
        EXPECT_EQ(msg, UINT(WM_TIMER));
        calls.push_back({hwnd, id});
    };
    UINT_PTR thread_timer = SetTimer(nullptr, 0, 100, proc);
    EXPECT_NE(thread_timer, 0u);
    SetTimer(window, 9, 100, proc);
    platform::control::AdvanceClock(100);
    EXPECT_EQ(calls,
              (std::vector<std::pair<HWND, UINT_PTR>>{{nullptr, thread_timer}, {window, 9}}));
    EXPECT_TRUE(fired.empty()) << "the window procedure is not involved";
}

TEST_F(TimersTest, CounterAndSleepShareTheClock) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    EXPECT_EQ(frequency.QuadPart, 1000000);
    EXPECT_EQ(platform::control::Now(), platform::control::StartTime)
        << "a fresh device has been up a while, so a counter value of 0 is long past";
    Sleep(40);
    platform::control::AdvanceClock(2);
    EXPECT_EQ(CounterMs() - start, 42);
}

TEST_F(TimersTest, RealTimeClockRunsAndDeliversTimersThroughGetMessage) {
    platform::control::UseRealTimeClock();
    EXPECT_FALSE(platform::control::ClockIsManual());
    uint64_t before = platform::control::Now();
    SetTimer(window, 4, 20, nullptr);
    MSG msg;
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
    EXPECT_GE(platform::control::Now(), before + 20);
    platform::control::UseManualClock();
    uint64_t stopped = platform::control::Now();
    Sleep(0);
    EXPECT_EQ(platform::control::Now(), stopped);
}
