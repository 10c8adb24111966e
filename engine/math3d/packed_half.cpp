#include "engine/math3d/packed_half.h"

#include <bit>

namespace zubo::math3d {
namespace {

// Magnitudes from here on round past 0x7FFF.
constexpr uint32_t kFirstTooLarge = 0x47FFF000u;
// Below 2^-14 the half is subnormal.
constexpr uint32_t kSmallestNormal = 0x38800000u;
constexpr uint32_t kFloatExponentBias = 127;
constexpr uint32_t kHalfExponentBias = 15;

// Drops `shift` low bits of `value` (shift at least 1), rounding to the nearest, ties to even.
uint32_t ShiftRounded(uint32_t value, uint32_t shift) {
    if (shift > 31)
        return 0;
    const uint32_t kept = value >> shift;
    const uint32_t rest = value & ((1u << shift) - 1u);
    const uint32_t half = 1u << (shift - 1u);
    return kept + ((rest > half || (rest == half && (kept & 1u) != 0)) ? 1u : 0u);
}

}  // namespace

uint16_t PackHalf(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const auto sign = static_cast<uint16_t>((bits >> 16) & 0x8000u);
    const uint32_t magnitude = bits & 0x7FFFFFFFu;
    if (magnitude >= kFirstTooLarge)
        return static_cast<uint16_t>(sign | 0x7FFFu);
    if (magnitude < kSmallestNormal) {
        // The implicit bit made explicit, then shifted down to the subnormal's fixed exponent.
        const uint32_t exponent = magnitude >> 23;
        const uint32_t fraction = (magnitude & 0x7FFFFFu) | (exponent != 0 ? 0x800000u : 0u);
        const uint32_t shift = 13u + (kFloatExponentBias - kHalfExponentBias + 1u) - (exponent != 0 ? exponent : 1u);
        return static_cast<uint16_t>(sign | ShiftRounded(fraction, shift));
    }
    // A carry out of the fraction rightly steps the exponent up.
    const uint32_t rebased = magnitude - ((kFloatExponentBias - kHalfExponentBias) << 23);
    return static_cast<uint16_t>(sign | ShiftRounded(rebased, 13));
}

float UnpackHalf(uint16_t half) {
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
    int32_t exponent = (half >> 10) & 0x1F;
    uint32_t fraction = half & 0x3FFu;
    if (exponent == 0) {
        if (fraction == 0)
            return std::bit_cast<float>(sign);
        // Subnormal: normalise it, the float has the range.
        exponent = 1;
        while ((fraction & 0x400u) == 0) {
            fraction <<= 1;
            --exponent;
        }
        fraction &= 0x3FFu;
    }
    const auto floatExponent =
        static_cast<uint32_t>(exponent + static_cast<int32_t>(kFloatExponentBias - kHalfExponentBias));
    return std::bit_cast<float>(sign | (floatExponent << 23) | (fraction << 13));
}

}  // namespace zubo::math3d
