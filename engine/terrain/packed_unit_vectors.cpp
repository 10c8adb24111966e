/*
 * Quantises components to 16-bit words and back: the Pack functions shift a signed range into 0 to
 * 1 for Quantise, and the Unpack functions share Expand.
 */
#include "engine/terrain/packed_unit_vectors.h"

#include <cmath>

namespace zubo::terrain {
namespace {

float Expand(uint16_t packed) { return (static_cast<float>(packed) / 65535.0f - 0.5f) * 2.0f; }

uint16_t Quantise(float unit) {
    const float scaled = unit * 65535.0f + 0.5f;
    // The negated test also catches NaN, which becomes 0; casting it would be undefined.
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 65535.0f ? uint16_t{65535} : static_cast<uint16_t>(scaled);
}

}  // namespace

uint16_t PackUnitComponent(float c) { return Quantise(c * 0.5f + 0.5f); }

void UnpackUnitVector(const uint16_t packed[3], float out[3]) {
    float length = 0.0f;
    for (int i = 0; i < 3; ++i) {
        out[i] = Expand(packed[i]);
        length += out[i] * out[i];
    }
    length = std::sqrt(length);
    if (length > 0.0f) {
        for (int i = 0; i < 3; ++i)
            out[i] /= length;
    }
}

// A quarter fits -2 to 2 into 0 to 1: c = 1 gives 0.75, stored as 49152.
uint16_t PackFlowComponent(float c) { return Quantise(c * 0.25f + 0.5f); }

float UnpackFlowComponent(uint16_t packed) { return Expand(packed) * 2.0f; }

}  // namespace zubo::terrain
