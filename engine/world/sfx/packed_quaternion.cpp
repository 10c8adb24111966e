#include "engine/world/sfx/packed_quaternion.h"

#include <cmath>

namespace zubo::world {

namespace {

constexpr double kHalfRoot2 = 0.70710678118654752440;

Quaternion Assemble(uint32_t missing, uint32_t a, uint32_t b, uint32_t c, double fieldMax) {
    const double scale = 2.0 * kHalfRoot2 / fieldMax;
    const double stored[3] = {a * scale - kHalfRoot2, b * scale - kHalfRoot2, c * scale - kHalfRoot2};
    Quaternion q;
    double sum = 0.0;
    for (uint32_t i = 0; i < 3; ++i) {
        q[static_cast<int>((missing + 1 + i) & 3)] = static_cast<float>(stored[i]);
        sum += stored[i] * stored[i];
    }
    // Rounding may leave the stored three a hair above unit length.
    q[static_cast<int>(missing)] = static_cast<float>(std::sqrt(sum < 1.0 ? 1.0 - sum : 0.0));
    return q;
}

}  // namespace

Quaternion DecodeQuaternion32(uint32_t packed) {
    return Assemble(packed >> 30, (packed >> 20) & 0x3FF, (packed >> 10) & 0x3FF, packed & 0x3FF, 1023.0);
}

Quaternion DecodeQuaternion48(uint16_t w0, uint16_t w1, uint16_t w2) {
    const uint32_t a = (static_cast<uint32_t>(w0 & 0x3FFF) << 1) | (w1 >> 15);
    return Assemble(w0 >> 14, a, w1 & 0x7FFF, w2 & 0x7FFF, 32767.0);
}

}  // namespace zubo::world
