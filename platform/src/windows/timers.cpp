// Window timers. A timer is not a queued message: the loop makes its WM_TIMER when it is due
// and nothing else is waiting, so a late timer fires once, not once per period missed.
#include "timers.h"

#include <platform/control/leaks.h>

#include <algorithm>
#include <vector>

#include "clock_state.h"
#include "message_queue.h"
#include "window_system.h"

namespace platform::windows {
namespace {

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    uint64_t period = 0;  // microseconds
    TIMERPROC proc = nullptr;
    uint64_t due = 0;  // clock microseconds
};

std::vector<Timer>& Timers() {
    static std::vector<Timer> timers;
    return timers;
}

UINT_PTR& NextThreadTimerId() {
    static UINT_PTR next = 0x7F00;
    return next;
}

}  // namespace

bool NextTimerMessage(HWND filter, UINT min, UINT max, MSG& msg) {
    uint64_t now = NowMicros();
    Timer* earliest = nullptr;
    for (Timer& t : Timers()) {
        if (t.due > now || !MatchesFilter(t.hwnd, filter, WM_TIMER, min, max)) continue;
        if (!earliest || t.due < earliest->due) earliest = &t;
    }
    if (!earliest) return false;
    msg = MSG{earliest->hwnd,
              WM_TIMER,
              earliest->id,
              reinterpret_cast<LPARAM>(earliest->proc),
              static_cast<DWORD>(now / 1000),
              {}};
    earliest->due += earliest->period;
    if (earliest->due <= now) earliest->due = now + earliest->period;
    return true;
}

std::optional<uint64_t> EarliestTimerDue() {
    std::optional<uint64_t> earliest;
    for (const Timer& t : Timers()) {
        if (!earliest || t.due < *earliest) earliest = t.due;
    }
    return earliest;
}

void KillTimersOf(HWND hwnd) {
    auto& timers = Timers();
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}

void ResetTimers() {
    Timers().clear();
}

}  // namespace platform::windows

using namespace platform::windows;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !Find(hwnd)) return 0;
    auto& timers = Timers();
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (!hwnd && it == timers.end()) id = NextThreadTimerId()++;
    if (it == timers.end()) it = timers.insert(timers.end(), Timer{hwnd, id});
    it->period = uint64_t{std::max(elapse, USER_TIMER_MINIMUM)} * 1000;
    it->proc = proc;
    it->due = NowMicros() + it->period;
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& timers = Timers();
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end()) return FALSE;
    timers.erase(it);
    return TRUE;
}

int platform::control::LiveTimers() {
    return static_cast<int>(Timers().size());
}
