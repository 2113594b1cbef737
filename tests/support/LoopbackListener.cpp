/*
 * Accepts loopback connections on a background thread and gives each one a worker thread that runs
 * the handler. The constructor binds, reads the port back and starts acceptLoop(), which records
 * the descriptor in openFds_ and its thread in workers_; the worker removes and closes the
 * descriptor once the handler returns. mutex_ guards both lists, and closed_ wakes waitIdle() as
 * descriptors go. stop() sets stopping_, shuts the open sockets down, then joins the accept thread
 * before the workers.
 */
#include "tests/support/LoopbackListener.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qvtest {

LoopbackListener::LoopbackListener(Handler serve, int port) : serve_(std::move(serve))
{
    // A client that drops the connection must not kill the test program.
    std::signal(SIGPIPE, SIG_IGN);
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port)); // 0: the system picks a free port
    const int reuse = 1;
    // A fixed port may still have old connections in TIME_WAIT, which would make bind() fail
    // without this option.
    if (listenFd_ >= 0 && port != 0)
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(listenFd_, 16) != 0)
        throw std::runtime_error(std::string("test server: cannot listen: ") + std::strerror(errno));
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackListener::~LoopbackListener() { stop(); }

void LoopbackListener::stop()
{
    if (stopping_.exchange(true))
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int fd : openFds_)
            ::shutdown(fd, SHUT_RDWR);
    }
    if (acceptThread_.joinable())
        acceptThread_.join();
    // Joined outside the lock, because a worker needs mutex_ to finish. The accept thread has
    // ended by now, so no worker can be added after the swap.
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        workers.swap(workers_);
    }
    for (auto& t : workers)
        t.join();
    if (listenFd_ >= 0)
        ::close(listenFd_);
    listenFd_ = -1;
}

bool LoopbackListener::waitIdle(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return closed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return openFds_.empty(); });
}

void LoopbackListener::acceptLoop()
{
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 50 ms limit is what lets the loop notice stopping_ when nobody connects.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> lock(mutex_);
        // Checked again under the lock: a connection accepted after stop() went through openFds_
        // would miss its shutdown, and its handler could block the join.
        if (stopping_) {
            ::close(fd);
            break;
        }
        openFds_.push_back(fd);
        workers_.emplace_back([this, fd] {
            serve_(fd);
            std::lock_guard<std::mutex> lock(mutex_);
            // Removed and closed under one lock, so stop() cannot shut down a descriptor number
            // the system has already given to something else.
            openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
            ::close(fd);
            closed_.notify_all();
        });
    }
}

} // namespace qvtest
