/*
 * Builds and frees the one material an effect owns, driven by two switches: the effect's own flag
 * and whether the weather is enabled. Enable sets the order: material, geometry, then a first
 * Update when switching on, geometry before material when switching off. A non-null material
 * pointer also marks the material as made, so a second create or release does nothing.
 */
#include "engine/render/sky/weather_effect.h"

#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/utils/hashing.h"

namespace zubo::render {

void SetMaterialFloats(IMaterial& material, const char* name, const float* values, uint32_t count) {
    material.SetFloatArray(common::HashString(name), values, count, name);
}

WeatherEffect::WeatherEffect(uint32_t id, const char* effectFile, bool enabled, const char* depthParameter)
    : id(id), effectFile(effectFile), depthParameter(depthParameter), enabled(enabled) {}

// Virtual dispatch stops at this class here: an override of ReleaseMaterial is not run, and no
// geometry is released.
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
    if (material != nullptr && depthParameter != nullptr) {
        SetMaterialFloats(*material, depthParameter, &kFarDepth, 1);
    }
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
        CreateGeometry(renderer);
        // Runs even when no material could be made, so an override has to cope with a null
        // GetMaterial().
        Update(state);
    } else {
        ReleaseGeometry(renderer);
        ReleaseMaterial();
    }
}

}  // namespace zubo::render
