/*
 * Relays TCP connections from a loopback listener to a fixed target. Each accepted client goes to
 * carry(), which opens its own connection to the target and copies bytes both ways until a side
 * ends. down() destroys the listener and up() makes another on the remembered port, so clients
 * reconnect to the same address.
 */
#include "tests/support/TcpRelay.h"

#include <array>
#include <cstring>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qvtest {

namespace {

int connectTo(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    // Tries the resolved addresses in turn until one connects; resetting fd to -1 after a failure
    // is what keeps the loop going.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

// Copies what `from` has to `to`; false when `from` ended or either failed.
bool pass(int from, int to)
{
    std::array<char, 16384> buffer{};
    const ssize_t n = ::recv(from, buffer.data(), buffer.size(), 0);
    if (n <= 0)
        return false;
    // send() may take only part of the buffer, so the rest is offered again. MSG_NOSIGNAL makes a
    // closed peer an error return instead of a SIGPIPE.
    for (ssize_t sent = 0; sent < n;) {
        const ssize_t w = ::send(to, buffer.data() + sent, static_cast<size_t>(n - sent), MSG_NOSIGNAL);
        if (w <= 0)
            return false;
        sent += w;
    }
    return true;
}

} // namespace

TcpRelay::TcpRelay(std::string host, int port) : host_(std::move(host)), targetPort_(port)
{
    listener_ = std::make_unique<LoopbackListener>([this](int fd) { carry(fd); });
    port_ = listener_->port();
}

TcpRelay::~TcpRelay() { down(); }

void TcpRelay::down() { listener_.reset(); }

void TcpRelay::up()
{
    if (!listener_)
        listener_ = std::make_unique<LoopbackListener>([this](int fd) { carry(fd); }, port_);
}

void TcpRelay::carry(int client)
{
    const int server = connectTo(host_, targetPort_);
    if (server < 0)
        return;
    // The listener's stop() shuts the client's socket down, which ends the
    // loop; the server's side is closed with it.
    for (;;) {
        std::array<pollfd, 2> p{pollfd{client, POLLIN, 0}, pollfd{server, POLLIN, 0}};
        if (::poll(p.data(), p.size(), 100) < 0)
            break;
        // Hang-up and error also lead to a read, whose failure ends the loop; if ignored, poll()
        // would keep returning at once.
        if ((p[0].revents & (POLLIN | POLLHUP | POLLERR)) && !pass(client, server))
            break;
        if ((p[1].revents & (POLLIN | POLLHUP | POLLERR)) && !pass(server, client))
            break;
    }
    ::shutdown(server, SHUT_RDWR);
    ::close(server);
}

} // namespace qvtest
