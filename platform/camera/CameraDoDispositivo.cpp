// The video device on Qt Multimedia, built as a module of its own: the
// program loads it (and the multimedia stack under it: sound servers,
// codecs) on the first capture, never at start.
#include "platform/camera/CameraDoDispositivo.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace {

class CameraDoDispositivo : public Camera {
public:
    explicit CameraDoDispositivo(const QCameraDevice& device) : camera_(device)
    {
        session_.setCamera(&camera_);
        session_.setVideoSink(&sink_);
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [this](const QVideoFrame& frame) {
            const QImage image = frame.toImage();
            if (!image.isNull())
                latest_ = image;
        });
    }

    void start() override { camera_.start(); }
    QImage latestFrame() override { return latest_; }
    void stop() override { camera_.stop(); }

private:
    QMediaCaptureSession session_;
    QVideoSink sink_;
    QCamera camera_;
    QImage latest_;
};

} // namespace

extern "C" Q_DECL_EXPORT Camera* qvAbreCameraDoDispositivo(const QString& wanted)
{
    for (const QCameraDevice& d : QMediaDevices::videoInputs())
        if (QString::fromUtf8(d.id()) == wanted || d.description() == wanted)
            return new CameraDoDispositivo(d);
    return nullptr;
}
