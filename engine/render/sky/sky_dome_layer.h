#pragma once

#include <array>

#include "engine/render/sky/weather_effect.h"

namespace zubo::render {

class IPrimitives;

// What a sky layer's draw hands its material besides its own uv values.
struct SkyLayerDraw {
    std::array<float, 16> wvp{};
    std::array<float, 3> sunPosition{};
    std::array<float, 3> sunDirection{};
    float offsetY = 0.0f;
    std::array<float, 4> skyColor{};
    // Only the cloud layers (1 to 3) give it.
    const std::array<float, 4>* cloudColor = nullptr;
};

// A sky layer (stars, clouds): a dome whose texture scrolls by its uv speed.
class SkyDomeLayer final : public WeatherEffect {
public:
    SkyDomeLayer(uint32_t id, const char* effectFile, bool enabled, const char* depthParameter = nullptr)
        : WeatherEffect(id, effectFile, enabled, depthParameter) {}

    void SetUvScale(float u, float v) { scale = {u, v}; }
    std::array<float, 2> GetUvScale() const { return scale; }
    void SetUvSpeed(float u, float v) { speed = {u, v}; }
    std::array<float, 2> GetUvSpeed() const { return speed; }
    void SetUvOffset(float u, float v) { offset = {u, v}; }
    std::array<float, 2> GetUvOffset() const { return offset; }
    void Update(const WeatherState& state) override;
    // "uv_scale_offset": scale u, scale v, then each offset = speed × time + base offset wrapped into [0, 1).
    std::array<float, 4> UvScaleOffset() const;
    // While enabled and with a material: its values, then the shared mesh drawn at once with its material.
    void Draw(IPrimitives& mesh, const SkyLayerDraw& values);

    // The animation timers come round just under every 1000 seconds.
    static constexpr float kTimerPeriod = 999.99994f;

private:
    std::array<float, 2> scale{1.0f, 1.0f};
    std::array<float, 2> speed{0.001f, 0.001f};
    std::array<float, 2> offset{0.0f, 0.0f};
    std::array<float, 2> timers{0.0f, 0.0f};
};

}  // namespace zubo::render
