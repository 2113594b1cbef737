#pragma once
// The entry of the video-device module (platform/camera/CameraDoDispositivo.cpp):
// a camera on the video input whose id or description is `wanted`, not
// started; null when this machine has none of that name. The caller owns it.
#include "platform/camera/Camera.h"

#include <QString>

using AbreCameraDoDispositivo = Camera* (*)(const QString& wanted);
inline constexpr char kAbreCameraDoDispositivo[] = "qvAbreCameraDoDispositivo";
