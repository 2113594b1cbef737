#pragma once
// A source of still pictures for the photo capture screen: started when the
// screen shows, asked for its latest picture on each refresh, stopped when
// the screen closes. A camera that has no picture (not found, not started,
// unplugged) answers an empty image; it never raises.
#include <QImage>

class Camera {
public:
    virtual ~Camera() = default;
    virtual void start() = 0;
    // The most recent picture, or an empty image when there is none.
    virtual QImage latestFrame() = 0;
    virtual void stop() = 0;
};
