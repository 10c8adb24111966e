#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/render/render_method.h"

namespace zubo::fx {
class States;
}

namespace zubo::render {

class EffectTechnique;
class ICameraBase;
class IGeometryRenderer;
class IMaterial;
class ITechnique;
class MaterialParamSet;
class RenderGeometry;

// What DrawGeometryWithStates draws a geometry with.
struct GeometryDrawRecord {
    const float* world = nullptr;
    // Null for the renderer's current camera.
    ICameraBase* camera = nullptr;
    uint8_t viewSpace = 0;
    const float* bones = nullptr;
    uint32_t boneFloatCount = 0;
    uint32_t drawArgument = 0;
    float cameraW = 1.0f;
    // The item's own geometry renderer (instancing, the skin cache); null for the standard one.
    IGeometryRenderer* renderer = nullptr;
    // When not empty, each pass draws once per value in place of the draw argument.
    std::span<const uint32_t> instances;
};

// What both render methods share: the current technique, set while an item is drawn, and the
// operations render steps call on it between their own draws.
class TechniqueRenderMethod : public RenderMethodEffect {
public:
    // Applies the device's default render states and every sampler's default block.
    void Begin() override { RestoreDefaultStates(); }
    void RestoreDefaultStates();
    // Only effect techniques are drawn with; others leave no current technique.
    void SetTechnique(ITechnique* technique);
    EffectTechnique* GetTechnique() const { return current; }
    void ApplyMaterial(IMaterial* material);
    void ApplyMaterialParams(MaterialParamSet* set);
    void DrawGeometryWithStates(const RenderGeometry& geometry, const GeometryDrawRecord& record, IMaterial* material,
                                const fx::States* block, uint32_t stencilRef, const fx::States* overrideBlock,
                                float depthBias);
    // The 32-bit value goes to "AlphaRef" as it stands.
    void SetAlphaRef(uint32_t value);

protected:
    // Camera semantics, and with transform semantics the transforms, as a single draw writes them.
    void WriteCameraAndTransforms(ICameraBase* camera, uint8_t viewSpace, float cameraW, const float* world,
                                  const float* previousWorld, const std::array<uint32_t, 4>& submeshBounds, bool sun);
    // Applies every pass of the current technique, drawing the geometry after each: once with the
    // argument, or once per instance value when there are any.
    void DrawEveryPass(const RenderGeometry& geometry, IGeometryRenderer& renderer, uint32_t drawArgument,
                       std::span<const uint32_t> instances = {});

    EffectTechnique* current = nullptr;
};

// The technique as an effect technique, or null.
EffectTechnique* AsEffectTechnique(ITechnique* technique);

}  // namespace zubo::render
