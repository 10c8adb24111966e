/*
 * Converts between 32-bit floats and 16-bit halves by table lookup. Narrowing adds the shifted
 * mantissa to a base picked by the float's top nine bits; widening reads a value computed
 * beforehand by bit manipulation. Both tables are function-local statics built on first use, so a
 * conversion during static initialization, as for HalfOne, finds its table ready.
 */
#include "engine/utils/float_to_half.h"

#include <array>
#include <cstring>

namespace zubo {
namespace {

// Indexed by the sign bit above the eight exponent bits, so entries from 0x100 up repeat the lower
// ones with the half's sign set.
struct HalfTables {
    std::array<uint16_t, 512> base{};
    std::array<uint8_t, 512> shift{};

    HalfTables() {
        for (int i = 0; i < 256; ++i) {
            const int e = i - 127;
            uint16_t value = 0;
            uint8_t count = 24;
            if (e < -24) {
                value = 0;
                count = 24;
            } else if (e < -14) {
                // Half subnormals have no implicit one, so the base supplies it as a mantissa bit:
                // e = -15 gives base 0x0200 and shift 14.
                value = static_cast<uint16_t>(0x0400 >> (-e - 14));
                count = static_cast<uint8_t>(-e - 1);
            } else if (e <= 15) {
                value = static_cast<uint16_t>((e + 15) << 10);
                count = 13;
            } else if (e < 128) {
                value = 0x7C00;
                // Shifting the 23-bit mantissa by 24 leaves nothing, so a finite float too large
                // for a half becomes exactly infinity.
                count = 24;
            } else {
                value = 0x7C00;
                // Exponent 255 is infinity or NaN; a shift of 13 keeps the top ten payload bits.
                count = 13;
            }
            base[i] = value;
            base[i | 0x100] = static_cast<uint16_t>(value | 0x8000);
            shift[i] = count;
            shift[i | 0x100] = count;
        }
    }
};

float WidenHalf(uint16_t half) {
    const uint32_t sign = uint32_t{half & 0x8000u} << 16;
    uint32_t exponent = (half >> 10) & 0x1F;
    uint32_t mantissa = half & 0x3FF;
    uint32_t bits = 0;
    if (exponent == 0x1F) {
        bits = sign | 0x7F800000u | (mantissa << 13);
    } else if (exponent != 0) {
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    } else if (mantissa != 0) {
        // Subnormal: shift until the leading bit becomes the implicit one.
        exponent = 113;
        // Half 0x0001 takes ten shifts, which brings the exponent to 103, that is 2^-24.
        while ((mantissa & 0x400) == 0) {
            mantissa <<= 1;
            --exponent;
        }
        bits = sign | (exponent << 23) | ((mantissa & 0x3FF) << 13);
    } else {
        bits = sign;
    }
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

const HalfTables& Tables() {
    static const HalfTables tables;
    return tables;
}

const std::array<float, 65536>& WideningTable() {
    static const auto table = [] {
        std::array<float, 65536> values{};
        for (uint32_t i = 0; i < values.size(); ++i) {
            values[i] = WidenHalf(static_cast<uint16_t>(i));
        }
        return values;
    }();
    return table;
}

}  // namespace

uint16_t FloatToHalf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const uint32_t index = bits >> 23;
    const HalfTables& tables = Tables();
    const uint32_t mantissa = bits & 0x007FFFFF;
    const auto half = static_cast<uint16_t>(tables.base[index] + (mantissa >> tables.shift[index]));
    // A NaN whose payload sits below the kept bits would otherwise come out as infinity.
    const bool nan = (index & 0xFF) == 0xFF && mantissa != 0;
    return nan ? static_cast<uint16_t>(half | 0x0200) : half;
}

float HalfToFloat(uint16_t half) { return WideningTable()[half]; }

const uint16_t HalfOne = FloatToHalf(1.0f);

}  // namespace zubo
