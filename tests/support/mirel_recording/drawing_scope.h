#pragma once

#include <cstdint>

#include "tests/support/mirel_recording/recording_hal.h"

namespace mirel2d {
class Texture2D;
}

namespace zubo::testing {

// The recording layer's texture behind the texture; null for none.
RecordingHalTexture* RecordedDevice(const mirel2d::Texture2D* texture);

// A recording device layer for one test, with the process-wide program and program-state caches
// made over it: at the end the autorelease pool is drained, the caches and the director facts
// go, and then the device layer.
class DrawingScope {
public:
    DrawingScope() = default;
    ~DrawingScope();
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

    // An autoreleased texture over a new device texture of the recording layer.
    mirel2d::Texture2D* makeTexture(int32_t formatCode = 37, int32_t width = 4, int32_t height = 4);

    RecordingHalRenderer hal;
};

}  // namespace zubo::testing
