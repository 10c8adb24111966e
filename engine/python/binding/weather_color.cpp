#include "engine/python/binding/weather_color.h"

namespace zubo::python {
namespace {

// Bit positions of red, green, blue and alpha in 0xAARRGGBB.
constexpr unsigned kShifts[4] = {16, 8, 0, 24};

uint32_t PackChannel(float value) {
    // In single precision, so that every byte unpacked packs back to itself.
    const float scaled = value * 255.0f;
    constexpr float kIntLimit = 2147483648.0f;
    // False for NaN as well as for the infinities.
    if (!(scaled >= -kIntLimit && scaled < kIntLimit)) {
        return 0;
    }
    return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu;
}

}  // namespace

uint32_t PackWeatherColor(const float (&color)[4]) {
    uint32_t argb = 0;
    for (int i = 0; i < 4; ++i) {
        argb |= PackChannel(color[i]) << kShifts[i];
    }
    return argb;
}

void UnpackWeatherColor(uint32_t argb, float (&color)[4]) {
    for (int i = 0; i < 4; ++i) {
        color[i] = static_cast<float>((argb >> kShifts[i]) & 0xFFu) / 255.0f;
    }
}

}  // namespace zubo::python
