#include "http/bounded_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <limits>

#include "http/connection_threads.h"
#include "http/socket_stream.h"

namespace device::http {
namespace {

// The connection this thread serves (one thread serves one connection at a time), so that the
// post-routing hook can ask it to close after the response.
thread_local bool t_close_after_response = false;

// Connections that may wait to be accepted: the library's own backlog of 5 makes the sixth of
// several pages connecting at once retry after a second.
constexpr int kAcceptBacklog = 256;

// Requests served on one connection before it is closed; the Keep-Alive header tells the client.
constexpr size_t kRequestsPerConnection = 10000;

}  // namespace

bool PrepareAcceptedSocket(int sock) {
    int on = 1;
    return setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0;
}

BoundedServer::BoundedServer(ConnectionLimits limits) : limits_(limits) {
    new_task_queue = [this] { return new ConnectionThreads(limits_.max_connections); };
    set_keep_alive_max_count(kRequestsPerConnection);
    set_keep_alive_timeout(
        std::chrono::duration_cast<std::chrono::seconds>(limits_.idle_time).count());
    set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.get_header_value("Connection") == "close") t_close_after_response = true;
    });
}

int BoundedServer::Bind(const std::string& host, int port) {
    if (port == 0) {
        port = bind_to_any_port(host);
        if (port <= 0) return -1;
    } else if (!bind_to_port(host, port)) {
        return -1;
    }
    ::listen(svr_sock_, kAcceptBacklog);
    return port;
}

void BoundedServer::Stop() {
    stopping_ = true;
    stop();
}

bool BoundedServer::process_and_close_socket(int sock) {
    using Clock = SocketStream::Clock;
    PrepareAcceptedSocket(sock);
    SocketStream stream(sock, limits_.write_time, stopping_);
    for (size_t left = kRequestsPerConnection; left > 0 && !stopping_; --left) {
        if (!stream.WaitReadable(Clock::now() + limits_.idle_time)) break;
        stream.SetReadDeadline(Clock::now() + limits_.request_time);
        t_close_after_response = false;
        bool closed = false;
        if (!process_request(stream, left == 1, closed, nullptr) || closed ||
            t_close_after_response || stream.Failed())
            break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return true;
}

}  // namespace device::http
