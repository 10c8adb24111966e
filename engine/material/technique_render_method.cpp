/*
 * Sets up device states and shader inputs around a current effect technique and draws geometry
 * with it pass by pass. SetTechnique chooses that technique and RestoreDefaultStates clears it;
 * the material and alpha setters do nothing while there is none. DrawGeometryWithStates is the
 * full path: transforms, render states, material values and bones are written first, then
 * DrawEveryPass applies each pass and draws. WriteCameraAndTransforms and DrawEveryPass use the
 * current technique unchecked, so a caller must make sure that one is set.
 */
#include "engine/material/technique_render_method.h"

#include <bit>

#include "engine/device/zubo_device.h"
#include "engine/fx/states.h"
#include "engine/material/draw_item_states.h"
#include "engine/material/effect_technique.h"
#include "engine/material/i_draw_host.h"
#include "engine/material/material_param_set.h"
#include "engine/material/normal_renderer.h"
#include "engine/material/semantic_ids.h"
#include "engine/render/i_material.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_geometry.h"

namespace zubo::render {
namespace {

constexpr uint32_t kEffectTechniqueKind = 1;

}  // namespace

// The kind is compared first, so the cast runs only for techniques that report kind 1. One that
// reports it without being an EffectTechnique still gives null.
EffectTechnique* AsEffectTechnique(ITechnique* technique) {
    return technique != nullptr && technique->GetKind() == kEffectTechniqueKind
               ? dynamic_cast<EffectTechnique*>(technique)
               : nullptr;
}

// The current technique is dropped even without a host; only the device states need one.
void TechniqueRenderMethod::RestoreDefaultStates() {
    current = nullptr;
    IDrawHost* host = IDrawHost::Get();
    if (host == nullptr) {
        return;
    }
    device::ZuboDevice& device = host->GetDevice();
    if (const fx::States* defaults = device.GetDefaultRenderStates()) {
        device.ApplyRenderStateBlock(*defaults);
    }
    const unsigned samplers = device.GetMaxSamplerCount();
    for (unsigned sampler = 0; sampler < samplers; ++sampler) {
        device.ApplySamplerStateBlock(sampler, device.GetDefaultSamplerStates());
    }
}

void TechniqueRenderMethod::SetTechnique(ITechnique* technique) { current = AsEffectTechnique(technique); }

void TechniqueRenderMethod::ApplyMaterial(IMaterial* material) {
    if (current != nullptr) {
        current->ApplyMaterial(material);
    }
}

void TechniqueRenderMethod::ApplyMaterialParams(MaterialParamSet* set) {
    if (current != nullptr) {
        current->ApplyMaterialParams(set, nullptr, true);
    }
}

// The bits are reinterpreted, not converted: 0x3F800000 arrives as 1.0f, while the integer 1 would
// arrive as a tiny denormal. DrawGeometryWithStates divides a material's reference by 255 instead.
void TechniqueRenderMethod::SetAlphaRef(uint32_t value) {
    if (current != nullptr) {
        current->SetFloatSemantic(semantic::kAlphaRef, std::bit_cast<float>(value), false);
    }
}

void TechniqueRenderMethod::WriteCameraAndTransforms(ICameraBase* camera, uint8_t viewSpace, float cameraW,
                                                     const float* world, const float* previousWorld,
                                                     const std::array<uint32_t, 4>& submeshBounds, bool sun) {
    IDrawHost* host = IDrawHost::Get();
    if (camera == nullptr || host == nullptr) {
        return;
    }
    current->SetCameraSemantics(camera, viewSpace != 0, cameraW);
    // The matrices are fetched only when something will read them: the transforms, or the sun
    // position if the caller asked for it.
    if (!current->UsesTransformSemantics() && !(sun && current->UsesSunPosition())) {
        return;
    }
    const CameraMatrices matrices = GetCameraMatrices(*camera, viewSpace != 0, host->GetLinearDepth());
    if (current->UsesTransformSemantics()) {
        current->SetTransformSemantics({world, previousWorld, submeshBounds}, &matrices.view, &matrices.viewProjection);
    }
    if (sun && current->UsesSunPosition()) {
        current->SetSunPosition(matrices.view, matrices.viewProjection);
    }
}

// Two passes with three instance values make six draws, three after each ApplyPass; without
// instance values they make two.
void TechniqueRenderMethod::DrawEveryPass(const RenderGeometry& geometry, IGeometryRenderer& renderer,
                                          uint32_t drawArgument, std::span<const uint32_t> instances) {
    uint32_t passes = 0;
    current->GetPassCount(&passes);
    for (uint32_t pass = 0; pass < passes; ++pass) {
        current->ApplyPass(pass, 1, 1, 1);
        if (instances.empty()) {
            renderer.Draw(geometry, drawArgument);
        }
        for (const uint32_t value : instances) {
            renderer.Draw(geometry, value);
        }
    }
}

void TechniqueRenderMethod::DrawGeometryWithStates(const RenderGeometry& geometry, const GeometryDrawRecord& record,
                                                   IMaterial* material, const fx::States* block, uint32_t stencilRef,
                                                   const fx::States* overrideBlock, float depthBias) {
    IDrawHost* host = IDrawHost::Get();
    if (current == nullptr || host == nullptr) {
        return;
    }
    device::ZuboDevice& device = host->GetDevice();
    // The same world matrix serves as current and previous one, so a geometry drawn here shows no
    // motion of its own between frames.
    if (current->UsesTransformSemantics()) {
        ICameraBase* camera = record.camera != nullptr ? record.camera : host->GetCurrentCamera();
        WriteCameraAndTransforms(camera, record.viewSpace, record.cameraW, record.world, record.world, {}, false);
    }
    current->SetViewSemantics();
    // The override replaces the block as a whole; the two are never merged.
    if (const fx::States* states = overrideBlock != nullptr ? overrideBlock : block) {
        device.ApplyRenderStateBlock(*states);
    }
    // The depth bias and the stencil references below come after the block, so these arguments win
    // over values the block may set.
    device.ApplyRenderState(kStateDepthBias, std::bit_cast<uint32_t>(depthBias));
    // A reference of 0 leaves both AlphaRef and the diffuse map as they were. A reference of 128
    // is written as about 0.502.
    if (material != nullptr && material->GetAlphaRef() != 0) {
        current->SetFloatSemantic(semantic::kAlphaRef, material->GetAlphaRef() / 255.0f, false);
        current->SetTextureSemantic(semantic::kDiffuseMap, material->GetTexture(1), false);
    }
    device.ApplyRenderState(kStateStencilRef, stencilRef);
    device.ApplyRenderState(kStateBackStencilRef, stencilRef);
    // The count is passed on in groups of four floats: 36 floats become 12.
    if (record.bones != nullptr && record.boneFloatCount != 0) {
        current->SetSkinBones(record.bones, record.boneFloatCount / 4);
    }
    IGeometryRenderer& renderer = record.renderer != nullptr ? *record.renderer : NormalRenderer::Instance();
    DrawEveryPass(geometry, renderer, record.drawArgument, record.instances);
}

}  // namespace zubo::render
