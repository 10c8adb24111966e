/*
 * Packs unit quaternions into 32 or 48 bits and unpacks them. The encoders pick the component to
 * drop with LargestComponent and quantise the rest with Field; the decoders cut the fields out
 * again and leave the rebuilding to Assemble. Both sides must agree on field order, width and
 * range.
 */
#include "engine/world/sfx/packed_quaternion.h"

#include <cmath>

namespace zubo::world {

namespace {

// In a unit quaternion a component that is not the largest can't exceed this: two equal ones
// already use up the whole length.
constexpr double kHalfRoot2 = 0.70710678118654752440;

Quaternion Assemble(uint32_t missing, uint32_t a, uint32_t b, uint32_t c, double fieldMax) {
    const double scale = 2.0 * kHalfRoot2 / fieldMax;
    const double stored[3] = {a * scale - kHalfRoot2, b * scale - kHalfRoot2, c * scale - kHalfRoot2};
    Quaternion q;
    double sum = 0.0;
    for (uint32_t i = 0; i < 3; ++i) {
        // Wraps past w back to x: with y left out, the fields go to z, w and x.
        q[static_cast<int>((missing + 1 + i) & 3)] = static_cast<float>(stored[i]);
        sum += stored[i] * stored[i];
    }
    // Rounding may leave the stored three a hair above unit length.
    q[static_cast<int>(missing)] = static_cast<float>(std::sqrt(sum < 1.0 ? 1.0 - sum : 0.0));
    return q;
}

// The component to leave out: the largest, y winning ties, then z, then w, and x only when it is larger.
int LargestComponent(const Quaternion& q) {
    int largest = 1;
    for (const int c : {2, 3, 0}) {
        if (std::fabs(q[c]) > std::fabs(q[largest])) {
            largest = c;
        }
    }
    return largest;
}

uint32_t Field(float value, double fieldMax, uint32_t bits) {
    // Rounds to the nearest step. With 10 bits, 0.5 becomes 873, which Assemble turns back into
    // about 0.4997.
    const double f = std::floor((value + kHalfRoot2) * fieldMax / (2.0 * kHalfRoot2) + 0.5);
    // Goes through int64_t since casting a negative double straight to an unsigned type is
    // undefined.
    return static_cast<uint32_t>(static_cast<int64_t>(f)) & bits;
}

}  // namespace

Quaternion DecodeQuaternion32(uint32_t packed) {
    return Assemble(packed >> 30, (packed >> 20) & 0x3FF, (packed >> 10) & 0x3FF, packed & 0x3FF, 1023.0);
}

Quaternion DecodeQuaternion48(uint16_t w0, uint16_t w1, uint16_t w2) {
    // The first field straddles two words: its upper 14 bits sit below the index in w0, its lowest
    // bit on top of w1.
    const uint32_t a = (static_cast<uint32_t>(w0 & 0x3FFF) << 1) | (w1 >> 15);
    return Assemble(w0 >> 14, a, w1 & 0x7FFF, w2 & 0x7FFF, 32767.0);
}

uint32_t EncodeQuaternion32(Quaternion& q) {
    const int k = LargestComponent(q);
    if (q[k] < 0.0f) {
        q = q * -1.0f;
    }
    uint32_t packed = static_cast<uint32_t>(k) << 30;
    for (int i = 0; i < 3; ++i) {
        packed |= Field(q[(k + 1 + i) & 3], 1023.0, 0x3FF) << (20 - 10 * i);
    }
    return packed;
}

std::array<uint16_t, 3> EncodeQuaternion48(const Quaternion& q) {
    const int k = LargestComponent(q);
    const float sign = q[k] < 0.0f ? -1.0f : 1.0f;
    uint32_t f[3];
    for (int i = 0; i < 3; ++i) {
        f[i] = Field(sign * q[(k + 1 + i) & 3], 32767.0, 0x7FFF);
    }
    // Two index bits and two 15-bit fields fill 32 bits exactly; the third gets its own word with
    // the top bit clear.
    const uint32_t packed = static_cast<uint32_t>(k) << 30 | f[0] << 15 | f[1];
    return {static_cast<uint16_t>(packed >> 16), static_cast<uint16_t>(packed & 0xFFFF), static_cast<uint16_t>(f[2])};
}

}  // namespace zubo::world
