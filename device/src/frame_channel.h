// The latest picture of the screen, shared between the device's UI thread (which publishes a
// frame whenever the screen changed) and the web server's threads (which wait for a newer one).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace device {

struct Frame {
    uint64_t version = 0;      // 1 for the first frame, then one more per change
    std::vector<uint8_t> png;  // the whole screen
    std::u16string text;       // what the text application holds at that moment
    std::u16string window;     // the caption of the window in front (a dialog, or the application)
};

class FrameChannel {
  public:
    void Publish(std::vector<uint8_t> png, std::u16string text, std::u16string window = {});
    // The newest frame if its version is above `after`, waiting at most `timeout` for one;
    // null when none came. Stop() wakes every waiter with null.
    std::shared_ptr<const Frame> WaitNewer(uint64_t after, std::chrono::milliseconds timeout);
    std::shared_ptr<const Frame> Latest() const;
    void Stop();

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<const Frame> latest_;
    bool stopped_ = false;
};

}  // namespace device
