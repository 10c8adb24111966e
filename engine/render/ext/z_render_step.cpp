/*
 * Redraws a range of the scene's queues with variants of a depth shader into a texture the step
 * owns. The constructor loads the variant cache and makes the target. Render needs both, along
 * with a scene context, the technique render method and a device, and returns before touching the
 * target when one is absent. For each item it picks a variant, puts the default states back,
 * copies the shared parameters and issues the draw.
 */
#include "engine/render/ext/z_render_step.h"

#include "engine/device/device_records.h"
#include "engine/device/zubo_device.h"
#include "engine/fx/states.h"
#include "engine/material/effect_technique.h"
#include "engine/material/i_draw_host.h"
#include "engine/material/param_table.h"
#include "engine/render/d3d_device.h"
#include "engine/render/ext/ext_params.h"
#include "engine/render/ext/ext_services.h"
#include "engine/render/ext/technique_variant_cache.h"
#include "engine/render/ext/variant_ext_technique.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_context.h"
#include "engine/render/render_state_cache.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_context.h"

namespace zubo::render {
namespace {

constexpr const char* kZDepthEffect = "shader/zdepth.zfx";
constexpr const char* kZDepthTechnique = "TShader";
constexpr uint32_t kZClearColor = 0xFFFFFFFF;

}  // namespace

ZRenderStep& ZRenderStep::Instance() {
    // The services' renderer is read on the first call only, so it has to be installed before
    // that; a later change does not reach this step.
    static ZRenderStep step(GetExtServices().renderer);
    return step;
}

ZRenderStep::ZRenderStep(IRenderer* renderer) : renderer(renderer) {
    if (renderer == nullptr) {
        return;
    }
    cache = std::make_unique<TechniqueVariantCache>(*renderer);
    cache->Init(kZDepthEffect, kZDepthTechnique);
    CreateTarget();
}

// The renderer must outlive the step, since the target's id is unregistered through it here.
ZRenderStep::~ZRenderStep() {
    ReleaseTarget();
    cache.reset();
}

void ZRenderStep::CreateTarget() {
    ReleaseTarget();
    int32_t width = 0;
    int32_t height = 0;
    // A failed size query or an empty viewport leaves the step without a target, and Render does
    // nothing until a later call succeeds.
    if (renderer == nullptr || !renderer->GetViewportSize(&width, &height) || width <= 0 || height <= 0) {
        return;
    }
    texture = renderer->CreateEmptyTexture("z_texture", width, height, 0, true, 1, 0, 0);
    if (texture == nullptr) {
        return;
    }
    targetId = renderer->RegisterRenderTarget(texture, nullptr, 0, 0);
    // Id 0 stands for a failed registration. The texture is kept even then, so GetTexture returns
    // it although Render draws nothing.
    renderTarget = targetId != 0 ? dynamic_cast<RenderTarget*>(renderer->GetRenderTarget(targetId)) : nullptr;
}

void ZRenderStep::ReleaseTarget() {
    // The target goes before the texture it was registered over. Id and pointers are reset, which
    // makes a second call do nothing.
    if (targetId != 0 && renderer != nullptr) {
        renderer->UnregisterRenderTarget(targetId);
    }
    targetId = 0;
    renderTarget = nullptr;
    if (texture != nullptr) {
        texture->Release();
        texture = nullptr;
    }
}

ITexture* ZRenderStep::GetTexture() {
    if (texture != nullptr) {
        return texture;
    }
    IDrawHost* host = IDrawHost::Get();
    return host != nullptr ? host->GetNullTexture() : nullptr;
}

void ZRenderStep::Render(D3DDevice& owner) {
    auto* scene = dynamic_cast<SceneContext*>(sceneContext);
    TechniqueRenderMethod* method = GetTechniqueMethod();
    device::ZuboDevice* device = owner.GetDevice();
    if (renderTarget == nullptr || scene == nullptr || method == nullptr || device == nullptr || cache == nullptr) {
        return;
    }
    renderTarget->Apply();
    owner.Clear(kZClearColor, device::kClearColor | device::kClearDepth, 1.0f);
    method->Begin();
    RenderStateCache& blocks = RenderStateCache::Instance();
    const StatesPtr& depth = blocks.GetDefault(kDepthSlot);
    const StatesPtr& blend = blocks.GetDefault(kBlendSlot);
    const StatesPtr& raster = blocks.GetDefault(kRasterSlot);
    ITechnique* shared = cache->GetTechnique();
    // Starts at the first queue id not below the range: with queues 0x10, 0x30 and 0x60 only 0x30
    // is drawn.
    for (auto queue = scene->GetQueues().lower_bound(kFirstQueue);
         queue != scene->GetQueues().end() && queue->first < kEndQueue; ++queue) {
        for (const RenderContextCommand& entry : queue->second) {
            RenderContext& item = *entry.context;
            const VariantDrawRecord record =
                MakeVariantRecord(item.GetWorldMatrix().data(), item.GetDrawInputs(), item.GetTechnique());
            IMaterial* variant = cache->GetMaterial(item.GetMaterial(), record);
            ITechnique* technique = variant != nullptr ? variant->GetTechnique() : nullptr;
            // An item whose variant is missing or not ready is skipped and leaves no depth in this
            // pass; the next Render tries it again.
            if (!IsTechniqueReady(technique)) {
                continue;
            }
            method->SetTechnique(technique);
            // Applied again for each item, because the draw below is given the item's own raster
            // block and the next item must not start from it.
            for (const StatesPtr& block : {depth, blend, raster}) {
                device->ApplyRenderStateBlock(*block);
            }
            // Has to come before ApplyMaterial, so that the variant is applied with the copied
            // values.
            CopyParamsInto(variant, shared != nullptr ? shared->GetParamTable() : nullptr);
            method->ApplyMaterial(variant);
            GeometryDrawRecord draw;
            // The record that chose the variant also supplies the world matrix and bones, so the
            // draw matches the variant picked for it.
            draw.world = record.world;
            draw.camera = scene->GetCamera();
            draw.bones = record.bones;
            draw.boneFloatCount = record.boneFloatCount;
            method->DrawGeometryWithStates(item.GetGeometry(), draw, item.GetMaterial(),
                                           item.GetStates(kRasterSlot).get(), item.GetDrawInputs().stencilRef, nullptr,
                                           0.0f);
        }
    }
    // Pairs with Apply; the early return lies before both, so it cannot leave the target applied.
    renderTarget->EndRender();
}

}  // namespace zubo::render
