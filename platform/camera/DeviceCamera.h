#pragma once
// A video device of the workstation (a USB webcam) through Qt Multimedia:
// the device is chosen by its id or its description ("/dev/video0",
// "HD Webcam"); the frames arrive on a video sink and the latest one is
// kept. An unknown name, or a machine without cameras, gives no pictures.
// The multimedia side is a module loaded on the first start of a named
// camera, so the program's start does not load the multimedia stack.
#include "platform/camera/Camera.h"

#include <QString>

#include <memory>

class DeviceCamera : public Camera {
public:
    explicit DeviceCamera(QString device);
    ~DeviceCamera() override;
    DeviceCamera(const DeviceCamera&) = delete;
    DeviceCamera& operator=(const DeviceCamera&) = delete;

    void start() override;
    QImage latestFrame() override;
    void stop() override;

    // Whether the name matched a video input of this machine (after start).
    bool found() const;
    // Whether the video-device module is there to load (loads it).
    static bool deviceSupportLoaded();

private:
    QString device_;
    std::unique_ptr<Camera> camera_;
};
