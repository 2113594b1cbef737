#pragma once
// The listening half of the fake peers: 127.0.0.1 on a free port, each
// connection served on a thread of its own and closed when its handler
// returns. stop() shuts the open connections down and waits for every
// handler, so the handlers' blocking reads end.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qvtest {

class LoopbackListener {
public:
    using Handler = std::function<void(int fd)>;

    // Listens at once, on `port` when it is given (a peer that comes back
    // where it was), else on a free one; throws std::runtime_error when it
    // cannot.
    explicit LoopbackListener(Handler serve, int port = 0);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int port() const { return port_; }
    bool stopping() const { return stopping_; }
    // Waits until every accepted connection has been served and closed;
    // false after timeoutMs.
    bool waitIdle(int timeoutMs);
    void stop();

private:
    void acceptLoop();

    Handler serve_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    std::mutex mutex_;
    std::condition_variable closed_;
    std::vector<std::thread> workers_;
    std::vector<int> openFds_;
};

} // namespace qvtest
