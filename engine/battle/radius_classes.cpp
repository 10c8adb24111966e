/*
 * Rounds a whole-number radius to one of a fixed ascending list of sizes by scanning the list for
 * the smallest gap.
 */
#include "engine/battle/radius_classes.h"

#include <cmath>

namespace zubo::game {
namespace {

constexpr float kRadiusClasses[] = {3, 4, 5, 6, 8, 16, 24, 32, 48, 64, 80, 96, 128, 160, 192, 256, 320, 384, 448, 512};

}  // namespace

float SnapRadius(int32_t radius, int32_t priority) {
    if (static_cast<float>(radius) < kMinimumStampRadius) {
        return 0.0f;
    }
    const float wanted = priority == 0 ? 2.0f : static_cast<float>(radius);
    float best = kRadiusClasses[0];
    for (const float value : kRadiusClasses) {
        // The strict comparison keeps the earlier, smaller class: 12 is 4 from both 8 and 16 and
        // gives 8.
        if (std::fabs(value - wanted) < std::fabs(best - wanted)) {
            best = value;
        }
    }
    return best;
}

}  // namespace zubo::game
