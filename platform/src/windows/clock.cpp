// The clock: manual for tests, real time for the device; counted in microseconds.
#include <platform/clock.h>
#include <platform/control/clock.h>
#include <platform/control/pump.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "clock_state.h"
#include "message_queue.h"
#include "window_calls.h"

namespace platform::windows {
namespace {

constexpr uint64_t micros_per_ms = 1000;

struct Clock {
    std::mutex lock;
    bool manual = true;
    uint64_t manual_now = control::StartTime * micros_per_ms;
    // Real time: the clock read base_now at base.
    uint64_t base_now = 0;
    std::chrono::steady_clock::time_point base;
};

Clock& TheClock() {
    static Clock clock;
    return clock;
}

uint64_t NowLocked(Clock& c) {
    if (c.manual) return c.manual_now;
    auto elapsed = std::chrono::steady_clock::now() - c.base;
    return c.base_now + std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
}

}  // namespace

uint64_t NowMicros() {
    Clock& c = TheClock();
    std::lock_guard guard(c.lock);
    return NowLocked(c);
}

void ResetClock() {
    Clock& c = TheClock();
    std::lock_guard guard(c.lock);
    c.manual = true;
    c.manual_now = control::StartTime * micros_per_ms;
}

}  // namespace platform::windows

using namespace platform::windows;

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count) return FALSE;
    count->QuadPart = static_cast<LONGLONG>(NowMicros());
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    frequency->QuadPart = 1000000;
    return TRUE;
}

DWORD GetTickCount() {
    return static_cast<DWORD>(NowMicros() / micros_per_ms);
}

void Sleep(DWORD ms) {
    Clock& c = TheClock();
    {
        std::lock_guard guard(c.lock);
        if (c.manual) {
            c.manual_now += uint64_t{ms} * micros_per_ms;
            return;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace platform::control {

uint64_t Now() {
    return NowMicros() / micros_per_ms;
}

void UseManualClock() {
    Clock& c = TheClock();
    std::lock_guard guard(c.lock);
    c.manual_now = NowLocked(c);
    c.manual = true;
}

void UseRealTimeClock() {
    Clock& c = TheClock();
    std::lock_guard guard(c.lock);
    c.base_now = NowLocked(c);
    c.base = std::chrono::steady_clock::now();
    c.manual = false;
}

bool ClockIsManual() {
    Clock& c = TheClock();
    std::lock_guard guard(c.lock);
    return c.manual;
}

void AdvanceClock(uint64_t ms) {
    Clock& c = TheClock();
    uint64_t target;
    {
        std::lock_guard guard(c.lock);
        if (!c.manual) return;
        target = c.manual_now + ms * micros_per_ms;
    }
    // Step from one due time to the next, so each timer sees the clock at its own due time.
    // Delivering a timer moves it to its next period (or removes it); when nothing moved, a
    // pending WM_QUIT holds the loop and the rest of the way is skipped.
    for (;;) {
        std::optional<uint64_t> due = EarliestTimerDue();
        if (!due || *due > target) break;
        {
            std::lock_guard guard(c.lock);
            if (*due > c.manual_now) c.manual_now = *due;
        }
        PumpUntilIdle();
        if (EarliestTimerDue() == due) break;
    }
    std::lock_guard guard(c.lock);
    if (target > c.manual_now) c.manual_now = target;
}

}  // namespace platform::control
