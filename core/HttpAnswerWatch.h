#pragma once
// The limits one HTTP exchange is held to, whichever way it travels (Qt's
// network access or a request written by hand on a socket): the whole
// exchange ends at its overall deadline however the peer trickles its bytes,
// an answer slower than the least speed over a whole window ends, and so
// does one larger than the cap. Each ends as a time-out would: the caller's
// stop routine runs once and failure() says why, for the log.
#include <QString>
#include <QTimer>

#include <functional>

class HttpAnswerWatch {
public:
    struct Limits {
        int overallMs = 0; // 0: no overall deadline
        int windowMs = 0; // the least speed is measured over windows this long
        int minBytesPerSecond = 0; // 0: no least speed
        qint64 maxBytes = 0; // 0: no cap
    };

    HttpAnswerWatch(const Limits& limits, std::function<void()> stop);

    // From the first byte sent.
    void start();
    // The running total of the answer's bytes; the least speed is measured
    // from the first of them (before it, the caller's silence time-out rules).
    void received(qint64 total);
    // Empty while the exchange keeps within its limits.
    const QString& failure() const { return failure_; }

private:
    void fail(const QString& why);
    void windowEnds();

    Limits limits_;
    std::function<void()> stop_;
    QTimer overall_, pace_;
    qint64 total_ = 0;
    qint64 atWindowStart_ = 0;
    QString failure_;
};
