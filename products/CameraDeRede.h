#pragma once
// The network camera of the capture screen: every request downloads one
// JPEG snapshot from its address (ImagemDaURL), an empty image when the
// camera does not answer or sends no JPEG. Which camera the workstation
// uses comes from `path.CAMERA_IP_Host`: an http:// or https:// address is
// a network camera; any other text names a video device of the machine
// ("/dev/video0"); an empty one, none.
#include "platform/camera/Camera.h"

#include <QString>

#include <memory>

class CameraDeRede : public Camera {
public:
    explicit CameraDeRede(QString url) : url_(std::move(url)) {}
    void start() override {}
    QImage latestFrame() override;
    void stop() override {}

private:
    QString url_;
};

// The camera `path.CAMERA_IP_Host` names (see above).
std::unique_ptr<Camera> CameraDaEstacao();
