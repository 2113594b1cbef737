#pragma once
// A camera for tests: hands out the scripted frames one per request, then
// keeps answering the last one; an empty list answers empty images (an
// unreachable camera). It counts its starts, requests and stops.
#include "platform/camera/Camera.h"

#include <QList>

class FakeCamera : public Camera {
public:
    explicit FakeCamera(QList<QImage> frames = {}) : frames_(std::move(frames)) {}

    void start() override { ++starts; }
    QImage latestFrame() override
    {
        ++requests;
        if (frames_.isEmpty())
            return {};
        const QImage frame = frames_.front();
        if (frames_.size() > 1)
            frames_.pop_front();
        return frame;
    }
    void stop() override { ++stops; }

    int starts = 0;
    int requests = 0;
    int stops = 0;

private:
    QList<QImage> frames_;
};
