/*
 * Picks the workstation's camera from its settings and fetches a new image per frame for a network
 * one.
 */
#include "products/CameraDeRede.h"

#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/ImagemDaURL.h"
#include "platform/camera/DeviceCamera.h"

QImage CameraDeRede::latestFrame() { return ImagemDaURL(url_); }

std::unique_ptr<Camera> CameraDaEstacao()
{
    // Without a data module the address stays empty, which leads to DeviceCamera below.
    const QString endereco = HasDm() ? PathSettings(dm().dblocal).get(PathField::CAMERA_IP_Host).trimmed() : QString();
    if (endereco.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || endereco.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return std::make_unique<CameraDeRede>(endereco);
    return std::make_unique<DeviceCamera>(endereco);
}
