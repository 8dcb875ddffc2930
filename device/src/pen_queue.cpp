#include "pen_queue.h"

namespace device {

bool PenQueue::PushBatch(std::vector<PenEvent> events) {
    {
        std::lock_guard lock(mutex_);
        if (events_.size() + events.size() > kCapacity) return false;
        for (auto& e : events) events_.push_back(std::move(e));
    }
    arrived_.notify_one();
    return true;
}

std::vector<PenEvent> PenQueue::TakeAll(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, timeout, [&] { return !events_.empty(); });
    std::vector<PenEvent> taken(std::make_move_iterator(events_.begin()),
                                std::make_move_iterator(events_.end()));
    events_.clear();
    return taken;
}

}  // namespace device
