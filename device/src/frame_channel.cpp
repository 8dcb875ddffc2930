#include "frame_channel.h"

namespace device {

void FrameChannel::Publish(std::vector<uint8_t> png, std::u16string text, std::u16string window) {
    auto frame = std::make_shared<Frame>();
    frame->png = std::move(png);
    frame->text = std::move(text);
    frame->window = std::move(window);
    {
        std::lock_guard lock(mutex_);
        frame->version = latest_ ? latest_->version + 1 : 1;
        latest_ = std::move(frame);
    }
    changed_.notify_all();
}

std::shared_ptr<const Frame> FrameChannel::WaitNewer(uint64_t after,
                                                     std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout,
                      [&] { return stopped_ || (latest_ && latest_->version > after); });
    if (stopped_ || !latest_ || latest_->version <= after) return nullptr;
    return latest_;
}

std::shared_ptr<const Frame> FrameChannel::Latest() const {
    std::lock_guard lock(mutex_);
    return latest_;
}

void FrameChannel::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

}  // namespace device
