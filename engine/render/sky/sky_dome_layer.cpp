/*
 * Scrolls a sky layer's texture and draws its mesh. Update turns the shared elapsed time into the
 * timers, UvScaleOffset makes wrapped offsets of them, and Draw hands these and the caller's
 * values to the material. The scroll moves only when Update has run since the last Draw.
 */
#include "engine/render/sky/sky_dome_layer.h"

#include <cmath>

#include "engine/render/primitives/i_primitives.h"
#include "engine/render/sky/sky_meshes.h"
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
        // floor, unlike a cast to int, also wraps backward scrolling: speed -0.001 at 250 s gives
        // -0.25, whose floor is -1, so 0.75.
        out[2 + i] = moved - std::floor(moved);
    }
    return out;
}

void SkyDomeLayer::Draw(IPrimitives& mesh, const SkyLayerDraw& values) {
    IMaterial* material = GetMaterial();
    if (!IsEnabled() || material == nullptr) {
        return;
    }
    const std::array<float, 4> uv = UvScaleOffset();
    SetMaterialFloats(*material, "uv_scale_offset", uv.data(), 4);
    SetMaterialFloats(*material, "sun_pos", values.sunPosition.data(), 3);
    SetMaterialFloats(*material, "wvp", values.wvp.data(), 16);
    SetMaterialFloats(*material, "sun_dir", values.sunDirection.data(), 3);
    SetMaterialFloats(*material, "offsetY", &values.offsetY, 1);
    SetMaterialFloats(*material, "sky_color", values.skyColor.data(), 4);
    if (values.cloudColor != nullptr) {
        SetMaterialFloats(*material, "cloud_color2", values.cloudColor->data(), 4);
    }
    // Layers share meshes, so this layer's material must replace the previous one's right before
    // the draw.
    mesh.SetMaterial(material);
    DrawSkyMesh(mesh);
}

}  // namespace zubo::render
