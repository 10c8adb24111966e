#pragma once

#include <cstdint>

namespace zubo::game {

// The one way battle code turns a float into an integer: truncation toward zero, and, as x86's
// conversion instruction answers, INT32_MIN (0x80000000) for NaN and for values outside the int32
// range. Every peer must get the same cell, count or step from the same float.
inline int32_t TruncateToInt32(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

inline int32_t TruncateToInt32(float value) { return TruncateToInt32(static_cast<double>(value)); }

}  // namespace zubo::game
