#pragma once

#include "engine/device/device_resource.h"

namespace zubo::device {

// A buffer of shader uniforms; only the OpenGL back end makes them.
class DeviceUniformBuffer : public DeviceResource {};

}  // namespace zubo::device
