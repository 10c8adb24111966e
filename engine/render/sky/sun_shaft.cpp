/*
 * Hands the sun's position to the passes after the first and its colour to the first, and nothing
 * while the effect is disabled.
 */
#include "engine/render/sky/sun_shaft.h"

#include "engine/render/i_material.h"
#include "engine/utils/hashing.h"

namespace zubo::render {

void SunShaft::SetSunPosition(const std::vector<IMaterial*>& passes, const std::array<float, 3>& sun) const {
    static const uint32_t kSunPos = common::HashString("sun_pos");
    if (!IsEnabled()) {
        return;
    }
    // Counts down from the last pass to index 1; none or one pass skips the loop. With three, pass
    // 2 gets 0.025 and pass 1 gets 0.05.
    for (size_t i = passes.size(); i-- > 1;) {
        if (passes[i] == nullptr) {
            continue;
        }
        const float value[4] = {sun[0], sun[1], shaftValue, i + 1 == passes.size() ? 0.025f : 0.05f};
        passes[i]->SetFloatArray(kSunPos, value, 4, "sun_pos");
    }
}

void SunShaft::SetSunColor(const std::vector<IMaterial*>& passes, const std::array<float, 3>& color) const {
    static const uint32_t kSunColor = common::HashString("sun_clor");
    // The empty test must come before front(), which needs an element.
    if (!IsEnabled() || passes.empty() || passes.front() == nullptr) {
        return;
    }
    const float value[4] = {color[0], color[1], color[2], 1.0f};
    passes.front()->SetFloatArray(kSunColor, value, 4, "sun_clor");
}

}  // namespace zubo::render
