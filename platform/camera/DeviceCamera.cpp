#include "platform/camera/DeviceCamera.h"

#include "platform/camera/CameraDoDispositivo.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QtGlobal>

namespace {

// The module beside the program, else where this build made it. Loaded
// once, on the first camera started, and kept (its cameras may outlive any
// one screen): a library a QLibrary loaded stays loaded after the QLibrary
// goes, unless it is unloaded.
AbreCameraDoDispositivo moduloDaCamera()
{
    static const AbreCameraDoDispositivo abre = [] {
        QStringList lugares;
        if (QCoreApplication::instance())
            lugares << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(QV_NOME_MODULO_CAMERA));
        lugares << QStringLiteral(QV_MODULO_CAMERA);
        for (const QString& arquivo : lugares) {
            QLibrary modulo(arquivo);
            if (auto f = reinterpret_cast<AbreCameraDoDispositivo>(modulo.resolve(kAbreCameraDoDispositivo)))
                return f;
        }
        qWarning("Video device module not found: %s", qPrintable(lugares.join(QStringLiteral(", "))));
        return AbreCameraDoDispositivo{};
    }();
    return abre;
}

} // namespace

DeviceCamera::DeviceCamera(QString device) : device_(std::move(device)) {}

DeviceCamera::~DeviceCamera()
{
    if (camera_)
        camera_->stop();
}

void DeviceCamera::start()
{
    if (camera_)
        return;
    const QString wanted = device_.trimmed();
    if (wanted.isEmpty())
        return;
    if (const AbreCameraDoDispositivo abre = moduloDaCamera())
        camera_.reset(abre(wanted));
    if (camera_)
        camera_->start();
}

QImage DeviceCamera::latestFrame() { return camera_ ? camera_->latestFrame() : QImage(); }

void DeviceCamera::stop()
{
    if (!camera_)
        return;
    camera_->stop();
    camera_.reset();
}

bool DeviceCamera::found() const { return camera_ != nullptr; }

bool DeviceCamera::deviceSupportLoaded() { return moduloDaCamera() != nullptr; }
