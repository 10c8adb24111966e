#pragma once

#include "engine/device/device_caps.h"
#include "platform/d3d9/d3d9_types.h"

namespace zubo::device {

// The capability record of an adapter's capabilities, with the depth-texture answer and the shader profiles.
void FillCaps(const d3d9api::D3DCAPS9& from, bool depthTextures, DeviceCaps& caps);

}  // namespace zubo::device
