#pragma once

#include <array>

#include "engine/math3d/matrix4.h"
#include "engine/render/sky/weather_effect.h"

namespace zubo::render {

class IPrimitives;

// A planet of the sky: a quad of its own, seen from the eye in its direction and facing the eye.
class Planet final : public WeatherEffect {
public:
    // The first planet is the sun's disc and follows the sun; the other follows the planet's path.
    Planet(uint32_t id, const char* effectFile, bool enabled, const char* depthParameter, bool followsSun)
        : WeatherEffect(id, effectFile, enabled, depthParameter), followsSun(followsSun) {}

    bool CreateGeometry(IRenderer& renderer) override;
    void ReleaseGeometry(IRenderer& renderer) override;
    IPrimitives* GetQuad() const { return quad; }
    const std::array<float, 3>& Direction(const WeatherState& state) const;
    // While enabled and with material and quad: "planet_color", and "wvp" = the quad's place at the
    // planet's direction × the view-projection without translation; then the quad drawn at once.
    void Draw(const Matrix& viewProjection, const WeatherState& state);

    // Half the quad's side.
    static constexpr float kHalfSize = 0.3f;

private:
    bool followsSun;
    IPrimitives* quad = nullptr;
};

// The world matrix that puts a quad of the xy plane at the unit direction, its z axis along it.
Matrix PlanetWorld(const std::array<float, 3>& direction);

}  // namespace zubo::render
