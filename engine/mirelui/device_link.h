#pragma once

#include <array>
#include <cstdint>

#include "engine/utils/ref_ptr.h"

namespace zubo::device {
class DeviceTexture;
class ZuboDevice;
}  // namespace zubo::device

namespace zubo::mirelui {

// What the UI device layer's objects share with their renderer: the engine device and what the
// toolkit bound on each sampler stage, which a program hands its samplers when a draw applies it.
// Held by shared pointer, so that a texture or target outliving the renderer still reaches it.
struct DeviceLink {
    static constexpr unsigned kStages = 16;

    explicit DeviceLink(device::ZuboDevice& device) : device(device) {}

    device::ZuboDevice& device;
    std::array<RefPtr<device::DeviceTexture>, kStages> stages;
};

}  // namespace zubo::mirelui
