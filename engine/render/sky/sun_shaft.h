#pragma once

#include <array>
#include <vector>

#include "engine/render/sky/weather_effect.h"

namespace zubo::render {

// The sun shaft: no effect of its own, it feeds the post-process stage "sunshaft" with the sun.
class SunShaft final : public WeatherEffect {
public:
    explicit SunShaft(uint32_t id) : WeatherEffect(id, nullptr, false) {}

    // While enabled, "sun_pos" on the stage's pass materials from the last down to the second: the
    // sun's first two components, the shaft's value, then 0.025 for the last pass and 0.05 before it.
    void SetSunPosition(const std::vector<IMaterial*>& passes, const std::array<float, 3>& sun) const;
    // While enabled, "sun_clor" on the first pass: the sun colour with alpha 1.
    void SetSunColor(const std::vector<IMaterial*>& passes, const std::array<float, 3>& color) const;
    void SetValue(float value) { shaftValue = value; }
    float GetValue() const { return shaftValue; }

private:
    float shaftValue = 1.0f;
};

}  // namespace zubo::render
