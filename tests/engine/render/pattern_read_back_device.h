#pragma once

#include <cstdint>
#include <memory>

#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::testing {

// A recording device whose every pixel copied out holds its place in the target: bytes x, y, 0x5A, 0xC3 in memory,
// whatever the format (red x, green y for A8B8G8R8; blue x, green y for A8R8G8B8). Nothing is written without the
// flag.
class PatternReadBackDevice final : public RecordingDevice {
public:
    void ReadBackColor(const device::DeviceRenderTarget* target, std::shared_ptr<image::Surface> destination,
                       unsigned x, unsigned y, unsigned width, unsigned height) override {
        RecordingDevice::ReadBackColor(target, destination, x, y, width, height);
        if (!writes) {
            return;
        }
        image::SurfaceData& data = *destination->GetData();
        for (unsigned row = 0; row < height; ++row) {
            for (unsigned column = 0; column < width; ++column) {
                uint8_t* pixel = data.GetData() + row * data.GetPitch() + column * 4;
                pixel[0] = static_cast<uint8_t>(x + column);
                pixel[1] = static_cast<uint8_t>(y + row);
                pixel[2] = 0x5A;
                pixel[3] = 0xC3;
            }
        }
    }
    bool writes = true;
};

}  // namespace zubo::testing
