#include "engine/render/sky/sky_dome_layer.h"

#include <cmath>

#include "engine/render/sky/weather_state.h"

namespace zubo::render {

void SkyDomeLayer::Update(const WeatherState& state) {
    for (float& timer : timers) {
        timer = std::fmod(state.elapsed, kTimerPeriod);
    }
}

std::array<float, 4> SkyDomeLayer::UvScaleOffset() const {
    std::array<float, 4> out{scale[0], scale[1], 0.0f, 0.0f};
    for (int i = 0; i < 2; ++i) {
        const float moved = speed[i] * timers[i] + offset[i];
        out[2 + i] = moved - std::floor(moved);
    }
    return out;
}

}  // namespace zubo::render
