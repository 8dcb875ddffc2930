// The device's UI thread whenever its message loop has nothing to do (the layer's idle handler,
// with the manual clock): it replays the pen input at the times the page recorded, one event at
// a time with the clock set to that event's time, moves the clock on with real time while no
// input waits, and publishes the screen when it changed. Everything happens on the UI thread and
// between messages, so publishing never runs inside another publish, and input is taken from the
// PenQueue only as fast as the device handles it (a faster sender meets the queue's cap).
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>

#include "pen_queue.h"
#include "pen_timeline.h"

namespace device {

class DeviceLoop {
  public:
    using Publish = std::function<void()>;                     // publishes the screen if it changed
    using PenObserver = std::function<void(const PenEvent&)>;  // sees each event as it is injected

    DeviceLoop(PenQueue& pens, Publish publish, PenObserver on_pen = {});
    // Switches the layer to the manual clock, continuing from the current time, and becomes its
    // idle handler; RunMessageLoop then runs the device until `stop` reads true.
    void Install(const std::atomic<bool>& stop);

    // How long the loop waits for input before it lets the clock and the screen move on.
    static constexpr std::chrono::milliseconds kFramePeriod{16};

  private:
    bool OnIdle();
    void KeepUpWithRealTime();
    void CoalesceMoves(PenEvent& move, uint64_t clock);

    // The most samples one coalesced move carries.
    static constexpr size_t kMaxCoalescedSamples = 256;

    struct Pending {
        PenEvent event;
        std::optional<uint64_t> due;  // device time, fixed when it comes to the front
    };

    PenQueue& pens_;
    Publish publish_;
    PenObserver on_pen_;
    const std::atomic<bool>* stop_ = nullptr;
    PenTimeline timeline_;
    std::deque<Pending> backlog_;
    std::chrono::steady_clock::time_point synced_;     // real time the clock last caught up to
    std::chrono::steady_clock::time_point published_;  // real time of the last publish
};

}  // namespace device
