#pragma once
// The maker's line service on 127.0.0.1 (a free port): each connection
// reads the request up to the three CR LF pairs that end it (recorded as
// received, the pairs included), then plays the next script: its segments
// in order, each after its pause, then keeps the connection open (silent)
// for `holdMs` before closing it. Without a script it answers nothing and
// closes at once; a script without segments is silence.
#include "tests/support/LoopbackListener.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace qvtest {

struct TcpSegment {
    int pauseMs = 0; // before this segment
    std::string bytes;
};

struct TcpScript {
    std::vector<TcpSegment> segments;
    int holdMs = 1500; // silence after the last segment, connection open
};

class FakeTcpLineService {
public:
    FakeTcpLineService();
    ~FakeTcpLineService();

    std::string host() const { return "127.0.0.1"; }
    int port() const { return listener_.port(); }

    void enqueue(TcpScript script);
    // A reply in one segment, its lines ended by CR LF.
    static TcpScript reply(const std::string& text, int holdMs = 1500);

    std::vector<std::string> requests() const;

private:
    void serve(int fd);

    mutable std::mutex mutex_;
    std::deque<TcpScript> scripts_;
    std::vector<std::string> requests_;
    LoopbackListener listener_;
};

} // namespace qvtest
