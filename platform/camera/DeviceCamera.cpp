#include "platform/camera/DeviceCamera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

struct DeviceCamera::Parts {
    QMediaCaptureSession session;
    QVideoSink sink;
    std::unique_ptr<QCamera> camera;
    QImage latest;
};

DeviceCamera::DeviceCamera(QString device) : device_(std::move(device)) {}

DeviceCamera::~DeviceCamera() { stop(); }

void DeviceCamera::start()
{
    if (parts_)
        return;
    const QString wanted = device_.trimmed();
    if (wanted.isEmpty())
        return;
    for (const QCameraDevice& d : QMediaDevices::videoInputs()) {
        if (QString::fromUtf8(d.id()) != wanted && d.description() != wanted)
            continue;
        parts_ = std::make_unique<Parts>();
        parts_->camera = std::make_unique<QCamera>(d);
        parts_->session.setCamera(parts_->camera.get());
        parts_->session.setVideoSink(&parts_->sink);
        Parts* p = parts_.get();
        QObject::connect(&p->sink, &QVideoSink::videoFrameChanged, &p->sink, [p](const QVideoFrame& frame) {
            const QImage image = frame.toImage();
            if (!image.isNull())
                p->latest = image;
        });
        parts_->camera->start();
        return;
    }
}

QImage DeviceCamera::latestFrame() { return parts_ ? parts_->latest : QImage(); }

void DeviceCamera::stop()
{
    if (!parts_)
        return;
    parts_->camera->stop();
    parts_.reset();
}

bool DeviceCamera::found() const { return parts_ != nullptr; }
