#include "engine/mirel2d/mirel/base/truncation.h"

#include <cmath>

namespace mirel2d {

int32_t truncateToInt32(double value) {
    constexpr double kLowest = -2147483648.0;
    constexpr double kPastHighest = 2147483648.0;
    // Everything in (kLowest - 1, kPastHighest) cuts to a 32-bit value.
    if (std::isnan(value) || value <= kLowest - 1.0 || value >= kPastHighest) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

uint8_t truncateToByte(double value) { return static_cast<uint8_t>(static_cast<uint32_t>(truncateToInt32(value))); }

}  // namespace mirel2d
