#include "http/socket_stream.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace device::http {
namespace {

constexpr std::chrono::milliseconds kStopCheck{100};

void Address(const sockaddr_storage& addr, socklen_t len, std::string& ip, int& port) {
    char host[NI_MAXHOST] = {};
    char serv[NI_MAXSERV] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&addr), len, host, sizeof host, serv,
                    sizeof serv, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return;
    ip = host;
    port = std::atoi(serv);
}

}  // namespace

SocketStream::SocketStream(int sock, std::chrono::milliseconds write_time,
                           const std::atomic<bool>& stopping)
    : sock_(sock), write_time_(write_time), stopping_(stopping) {}

bool SocketStream::Wait(short events, Clock::time_point deadline) const {
    for (;;) {
        if (stopping_) return false;
        auto now = Clock::now();
        if (now >= deadline) return false;
        auto slice = std::min<Clock::duration>(deadline - now, kStopCheck);
        pollfd p{sock_, events, 0};
        int ms = int(std::chrono::ceil<std::chrono::milliseconds>(slice).count());
        int r = ::poll(&p, 1, ms);
        if (r > 0) return true;
        if (r < 0 && errno != EINTR) return false;
    }
}

bool SocketStream::WaitReadable(Clock::time_point deadline) {
    return buffered_begin_ < buffered_end_ || Wait(POLLIN, deadline);
}

bool SocketStream::is_readable() const {
    return buffered_begin_ < buffered_end_ || Wait(POLLIN, read_deadline_);
}

bool SocketStream::is_writable() const {
    return Wait(POLLOUT, Clock::now() + write_time_);
}

ssize_t SocketStream::read(char* ptr, size_t size) {
    if (buffered_begin_ == buffered_end_) {
        ssize_t n = -1;
        if (Wait(POLLIN, read_deadline_)) {
            do {
                n = ::recv(sock_, buffer_.data(), buffer_.size(), 0);
            } while (n < 0 && errno == EINTR);
        }
        if (n <= 0) {
            failed_ = true;
            return n;
        }
        buffered_begin_ = 0;
        buffered_end_ = size_t(n);
    }
    size_t n = std::min(size, buffered_end_ - buffered_begin_);
    std::memcpy(ptr, buffer_.data() + buffered_begin_, n);
    buffered_begin_ += n;
    return ssize_t(n);
}

ssize_t SocketStream::write(const char* ptr, size_t size) {
    size_t sent = 0;
    while (sent < size) {
        ssize_t n = -1;
        if (Wait(POLLOUT, Clock::now() + write_time_)) {
            n = ::send(sock_, ptr + sent, size - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
        }
        if (n <= 0) {
            failed_ = true;
            return -1;
        }
        sent += size_t(n);
    }
    return ssize_t(sent);
}

void SocketStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        Address(addr, len, ip, port);
}

void SocketStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        Address(addr, len, ip, port);
}

}  // namespace device::http
