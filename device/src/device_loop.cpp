#include "device_loop.h"

#include <platform/control/clock.h>
#include <platform/control/input.h>
#include <platform/control/pump.h>
#include <platform/window.h>

#include <algorithm>

#include "pen_samples.h"

namespace device {
namespace {

namespace control = platform::control;

void Inject(const PenEvent& e) {
    switch (e.action) {
        case PenAction::Down:
            control::InjectPenDown(ScreenPoint(e.position));
            break;
        case PenAction::Move: {
            std::vector<POINT> fine = FineSamples(e);
            control::InjectPenMove(ScreenPoint(e.position), fine);
            break;
        }
        case PenAction::Up:
            control::InjectPenUp(ScreenPoint(e.position));
            break;
    }
}

}  // namespace

DeviceLoop::DeviceLoop(PenQueue& pens, Publish publish, PenObserver on_pen)
    : pens_(pens), publish_(std::move(publish)), on_pen_(std::move(on_pen)) {}

void DeviceLoop::Install(const std::atomic<bool>& stop) {
    stop_ = &stop;
    control::UseManualClock();
    synced_ = published_ = std::chrono::steady_clock::now();
    control::SetIdleHandler([this] { return OnIdle(); });
}

void DeviceLoop::KeepUpWithRealTime() {
    using namespace std::chrono;
    auto now = steady_clock::now();
    auto whole = duration_cast<milliseconds>(now - synced_);
    if (whole.count() <= 0) return;
    synced_ += whole;
    control::AdvanceClock(uint64_t(whole.count()));
}

// The loop has run dry: whatever was injected last has been handled and painted.
bool DeviceLoop::OnIdle() {
    auto now = std::chrono::steady_clock::now();
    if (backlog_.empty() || now - published_ >= kFramePeriod) {
        publish_();
        published_ = now;
    }
    if (backlog_.empty()) {
        if (*stop_) {
            PostQuitMessage(0);
            return true;
        }
        std::vector<PenEvent> arrived = pens_.TakeAll(kFramePeriod);
        KeepUpWithRealTime();
        for (PenEvent& e : arrived) backlog_.push_back({std::move(e), std::nullopt});
        return true;
    }
    // The front event keeps its time while the clock moves to it: a timer that falls due on the
    // way may run a loop of its own (a dialog) that comes back here for the same event.
    Pending& next = backlog_.front();
    if (!next.due) next.due = timeline_.Schedule(next.event.time_ms, control::Now());
    if (uint64_t clock = control::Now(); *next.due > clock) {
        control::AdvanceClock(*next.due - clock);
        return true;
    }
    PenEvent event = std::move(next.event);
    backlog_.pop_front();
    if (event.action == PenAction::Move) CoalesceMoves(event, control::Now());
    if (on_pen_) on_pen_(event);
    Inject(event);
    return true;
}

// Moves that fall due at the same moment reach the panel as one move with all their samples, as
// a touch screen's driver coalesces them: the panel draws the ink once for them rather than once
// per event, which keeps a flood of tiny requests from slowing the device down.
void DeviceLoop::CoalesceMoves(PenEvent& move, uint64_t clock) {
    if (move.samples.empty()) move.samples.push_back(move.position);
    while (!backlog_.empty() && backlog_.front().event.action == PenAction::Move) {
        Pending& next = backlog_.front();
        if (!next.due) next.due = timeline_.Schedule(next.event.time_ms, clock);
        const size_t adds = std::max<size_t>(1, next.event.samples.size());
        if (*next.due != clock || move.samples.size() + adds > kMaxCoalescedSamples) return;
        if (next.event.samples.empty())
            move.samples.push_back(next.event.position);
        else
            move.samples.insert(move.samples.end(), next.event.samples.begin(),
                                next.event.samples.end());
        move.position = next.event.position;
        move.time_ms = next.event.time_ms;
        backlog_.pop_front();
    }
}

}  // namespace device
