#pragma once
// A network printer's raw port on 127.0.0.1: each connection is one job,
// its bytes read to the end of the connection and kept in order.
#include "tests/support/LoopbackListener.h"

#include <QByteArray>
#include <QList>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <unistd.h>

namespace qvtest {

class StandInNetworkPrinter {
public:
    StandInNetworkPrinter()
        : listener_([this](int fd) {
              QByteArray lido;
              char buf[4096];
              for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
                  lido.append(buf, n);
              const std::lock_guard<std::mutex> g(lock_);
              jobs_ << lido;
              chegou_.notify_all();
          })
    {}

    int port() const { return listener_.port(); }
    void stop() { listener_.stop(); }
    // The jobs received once `n` have come in, or what came in `timeoutMs`.
    QList<QByteArray> jobs(int n, int timeoutMs = 10000)
    {
        std::unique_lock<std::mutex> g(lock_);
        chegou_.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] { return jobs_.size() >= n; });
        return jobs_;
    }

private:
    std::mutex lock_;
    std::condition_variable chegou_;
    QList<QByteArray> jobs_;
    LoopbackListener listener_; // last: stopped before the jobs go
};

} // namespace qvtest
