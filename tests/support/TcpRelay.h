#pragma once
// A server that goes away and comes back: 127.0.0.1 on a port of its own,
// every connection carried both ways to the real peer (the PostgreSQL test
// server). down() drops every open connection and refuses new ones, as a
// server that crashed; up() listens on the same port again.
#include "tests/support/LoopbackListener.h"

#include <memory>
#include <string>

namespace qvtest {

class TcpRelay {
public:
    // Up at once; throws std::runtime_error when it cannot listen.
    TcpRelay(std::string host, int port);
    ~TcpRelay();
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    std::string host() const { return "127.0.0.1"; }
    int port() const { return port_; }
    void down();
    void up();

private:
    void carry(int client);

    std::string host_;
    int targetPort_;
    int port_ = 0;
    std::unique_ptr<LoopbackListener> listener_;
};

} // namespace qvtest
