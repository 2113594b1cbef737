/*
 * Holds one exchange to its limits with two timers: a single-shot overall deadline and a repeating
 * window that measures speed. Every breach, the size cap included, ends in fail(), which keeps the
 * first reason, stops both timers and calls the stop routine once.
 */
#include "core/HttpAnswerWatch.h"

HttpAnswerWatch::HttpAnswerWatch(const Limits& limits, std::function<void()> stop)
    : limits_(limits), stop_(std::move(stop))
{
    overall_.setSingleShot(true);
    QObject::connect(&overall_, &QTimer::timeout, [this] { fail(QStringLiteral("tempo esgotado (prazo total)")); });
    QObject::connect(&pace_, &QTimer::timeout, [this] { windowEnds(); });
}

void HttpAnswerWatch::start()
{
    if (limits_.overallMs > 0)
        overall_.start(limits_.overallMs);
}

void HttpAnswerWatch::received(qint64 total)
{
    total_ = total;
    if (!failure_.isEmpty())
        return;
    if (limits_.maxBytes > 0 && total_ > limits_.maxBytes) {
        fail(QStringLiteral("tempo esgotado (resposta maior que %1 bytes)").arg(limits_.maxBytes));
        return;
    }
    if (limits_.minBytesPerSecond > 0 && limits_.windowMs > 0 && !pace_.isActive() && total_ > 0) {
        atWindowStart_ = total_;
        pace_.start(limits_.windowMs);
    }
}

void HttpAnswerWatch::windowEnds()
{
    if (!failure_.isEmpty())
        return;
    const qint64 moved = total_ - atWindowStart_;
    // Multiplied out in 64 bits instead of dividing: at 16 bytes per second over 5000 ms, 79 bytes
    // fail and 80 pass.
    if (moved * 1000 < static_cast<qint64>(limits_.minBytesPerSecond) * limits_.windowMs) {
        fail(QStringLiteral("tempo esgotado (menos de %1 bytes por segundo)").arg(limits_.minBytesPerSecond));
        return;
    }
    atWindowStart_ = total_;
}

void HttpAnswerWatch::fail(const QString& why)
{
    if (!failure_.isEmpty())
        return;
    // Set before stop_() runs, because stopping may lead straight back into received().
    failure_ = why;
    overall_.stop();
    pace_.stop();
    if (stop_)
        stop_();
}
