/*
 * Plays scripted replies to TCP clients, one script per connection. A test queues scripts with
 * enqueue, and serve, called by the listener with each connection's descriptor, records the
 * request and takes the oldest script. Scripts and requests are shared under one mutex, so a
 * script must be queued before the request it answers has been read.
 */
#include "tests/support/FakeTcpLineService.h"

#include <chrono>
#include <thread>

#include <poll.h>
#include <sys/socket.h>

namespace qvtest {

namespace {

// Sleeps up to ms, in short steps, ending early when the listener stops.
void pause(int ms, const LoopbackListener& listener)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!listener.stopping() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool sendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that
        // has hung up into an error return; without it SIGPIPE could end the test program.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

FakeTcpLineService::FakeTcpLineService() : listener_([this](int fd) { serve(fd); }) {}

FakeTcpLineService::~FakeTcpLineService() { listener_.stop(); }

void FakeTcpLineService::enqueue(TcpScript script)
{
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_.push_back(std::move(script));
}

TcpScript FakeTcpLineService::reply(const std::string& text, int holdMs)
{
    // The text goes out as given, so it must already carry its CR LF.
    TcpScript s;
    s.segments.push_back({0, text});
    s.holdMs = holdMs;
    return s;
}

std::vector<std::string> FakeTcpLineService::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void FakeTcpLineService::serve(int fd)
{
    // The request ends with three CR LF pairs; give up after 3 s.
    std::string request;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (request.find("\r\n\r\n\r\n") == std::string::npos && !listener_.stopping()
           && std::chrono::steady_clock::now() < deadline) {
        // The short wait lets the loop notice a stop or the deadline even when the client sends
        // nothing.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        char buf[1024];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        request.append(buf, static_cast<std::size_t>(n));
    }
    TcpScript script;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded even when incomplete, after a timeout or an early close; such a request uses up
        // a script too.
        requests_.push_back(request);
        if (!scripts_.empty()) {
            // Moved out so that the pauses and sends below run without the lock, leaving enqueue
            // and requests free meanwhile.
            script = std::move(scripts_.front());
            scripts_.pop_front();
        } else {
            script.holdMs = 0; // unscripted: nothing said, closed at once
        }
    }
    for (const TcpSegment& s : script.segments) {
        pause(s.pauseMs, listener_);
        if (listener_.stopping() || !sendAll(fd, s.bytes))
            return;
    }
    pause(script.holdMs, listener_);
}

} // namespace qvtest
