// The server's threads: one per connection being served, started when a connection finds none
// free, up to a cap; connections beyond the cap wait in arrival order. A long poll or a slow
// client then holds only its own thread, never one that another connection needs.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace device::http {

class ConnectionThreads : public httplib::TaskQueue {
  public:
    explicit ConnectionThreads(size_t max_threads) : max_threads_(max_threads) {}
    ~ConnectionThreads() override;

    void enqueue(std::function<void()> connection) override;
    // Serves what is queued, then joins every thread.
    void shutdown() override;

  private:
    void Work();

    const size_t max_threads_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> waiting_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace device::http
