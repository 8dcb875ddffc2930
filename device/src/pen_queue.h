// Pen events from the web server's threads to the device's UI thread, in arrival order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "pen_event.h"

namespace device {

class PenQueue {
  public:
    // Queues a whole batch; false (and nothing queued) when the queue is full, so that a
    // flooding client cannot grow the device's memory without bound.
    bool PushBatch(std::vector<PenEvent> events);
    // Takes every queued event, waiting at most `timeout` for the first one.
    std::vector<PenEvent> TakeAll(std::chrono::milliseconds timeout);

    static constexpr size_t kCapacity = 4096;

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<PenEvent> events_;
};

}  // namespace device
