#include "engine/render/sky/weather_effect.h"

#include "engine/render/i_material.h"
#include "engine/render/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/utils/hashing.h"

namespace zubo::render {

void SetMaterialFloats(IMaterial& material, const char* name, const float* values, uint32_t count) {
    material.SetFloatArray(common::HashString(name), values, count, name);
}

WeatherEffect::WeatherEffect(uint32_t id, const char* effectFile, bool enabled)
    : id(id), effectFile(effectFile), enabled(enabled) {}

WeatherEffect::~WeatherEffect() { ReleaseMaterial(); }

bool WeatherEffect::CreateMaterial(IRenderer& renderer) {
    if (effectFile == nullptr) {
        return true;
    }
    if (material != nullptr) {
        return true;
    }
    ITechnique* technique = renderer.CreateTechnique(effectFile, kTechnique, nullptr, false, nullptr);
    if (technique == nullptr) {
        return false;
    }
    material = renderer.CreateMaterialFromTechnique(technique);
    technique->Release();
    return material != nullptr;
}

void WeatherEffect::ReleaseMaterial() {
    if (material != nullptr) {
        material->Release();
        material = nullptr;
    }
}

void WeatherEffect::Enable(bool on, bool weatherEnabled, IRenderer& renderer, const WeatherState& state) {
    enabled = on;
    if (!weatherEnabled) {
        return;
    }
    if (on) {
        CreateMaterial(renderer);
        Update(state);
    } else {
        ReleaseMaterial();
    }
}

}  // namespace zubo::render
