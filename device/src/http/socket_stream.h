// One accepted connection as the HTTP library's stream: buffered reads that give up at a
// deadline (so a client that trickles its request is cut off), whole writes bounded by a time per
// write, and a stop flag that ends any wait within a tenth of a second.
#pragma once

#include <httplib.h>

#include <array>
#include <atomic>
#include <chrono>

namespace device::http {

class SocketStream : public httplib::Stream {
  public:
    using Clock = std::chrono::steady_clock;

    SocketStream(int sock, std::chrono::milliseconds write_time, const std::atomic<bool>& stopping);

    // Reads fail once `deadline` has passed.
    void SetReadDeadline(Clock::time_point deadline) { read_deadline_ = deadline; }
    // Whether bytes of a next request are buffered or arrive before `deadline`.
    bool WaitReadable(Clock::time_point deadline);
    // A read or write failed (deadline, error or the client gone): the connection is done.
    bool Failed() const { return failed_; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    int socket() const override { return sock_; }

  private:
    // Polls for `events` until one comes (true), the deadline passes or the server stops.
    bool Wait(short events, Clock::time_point deadline) const;

    int sock_;
    std::chrono::milliseconds write_time_;
    const std::atomic<bool>& stopping_;
    Clock::time_point read_deadline_ = Clock::time_point::max();
    std::array<char, 4096> buffer_{};
    size_t buffered_begin_ = 0, buffered_end_ = 0;
    bool failed_ = false;
};

}  // namespace device::http
