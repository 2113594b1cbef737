#include "platform/camera/DeviceCamera.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <gtest/gtest.h>

// A workstation whose setting names no camera it has (or none at all, as
// a test machine) sees no picture: the capture screen then tells the
// operator, and nothing raises.
TEST(DeviceCamera, ANameThatMatchesNoDeviceGivesNoPicture)
{
    // The video devices are reached through a module of their own, loaded
    // on demand; a build that lost it would show no camera at all.
    ASSERT_TRUE(DeviceCamera::deviceSupportLoaded());
    for (const QString& nome : {QStringLiteral("/dev/video99"), QString()}) {
        for (const QCameraDevice& d : QMediaDevices::videoInputs())
            ASSERT_NE(QString::fromUtf8(d.id()), nome) << "a machine with that device";
        DeviceCamera camera(nome);
        camera.start();
        EXPECT_FALSE(camera.found()) << nome.toStdString();
        EXPECT_TRUE(camera.latestFrame().isNull());
        camera.stop();
        camera.stop(); // twice, as a closing screen may
        EXPECT_TRUE(camera.latestFrame().isNull());
    }
}
