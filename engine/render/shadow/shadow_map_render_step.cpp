#include "engine/render/shadow/shadow_map_render_step.h"

#include "engine/device/device_records.h"
#include "engine/material/technique_render_method.h"
#include "engine/math3d/rect.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_material.h"
#include "engine/render/render_context.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_context.h"
#include "engine/render/shadow/i_shadow_variants.h"

namespace zubo::render {
namespace {

constexpr uint32_t kClearWhite = 0xFFFFFFFF;

}  // namespace

ShadowMapRenderStep::ShadowMapRenderStep(IShadowVariants* variants, SceneContext& scene, RenderTarget* drawTarget,
                                         bool& needsClear)
    : needsClear(needsClear), variants(variants), scene(scene) {
    sceneContext = &scene;
    target = drawTarget;
}

// The scissor and viewport follow the target's viewport, so a hemisphere of a point map clears and
// keeps the border of its own half only.
void ShadowMapRenderStep::Begin(D3DDevice& owner) {
    if (!needsClear || target == nullptr) {
        return;
    }
    target->Apply();
    const Viewport& area = target->GetViewport();
    const int left = static_cast<int>(area.x);
    const int top = static_cast<int>(area.y);
    const int right = left + static_cast<int>(area.width);
    const int bottom = top + static_cast<int>(area.height);
    owner.SetScissorRect(math3d::_Rect<int>{left, top, right, bottom});
    Viewport viewport = owner.GetViewport();
    viewport.width = area.width;
    viewport.height = area.height;
    owner.SetViewport(viewport);
    owner.Clear(kClearWhite, device::kClearDepth, 1.0f);
    owner.SetScissorRect(math3d::_Rect<int>{left + 1, top + 1, right - 1, bottom - 1});
    needsClear = false;
    targetApplied = true;
}

void ShadowMapRenderStep::Render(D3DDevice&) {
    // A scene context no caster was added to this frame has nothing to draw.
    if (scene.IsEmpty()) {
        return;
    }
    auto* method = dynamic_cast<TechniqueRenderMethod*>(RenderMethodEffect::GetEffect());
    if (method == nullptr || variants == nullptr || target == nullptr) {
        return;
    }
    // Inside the kept border of the 2x2 texture of an inactive shadow nothing is left; an empty
    // scissor would stand for the whole target.
    const Viewport& area = target->GetViewport();
    if (area.width <= 2 || area.height <= 2) {
        return;
    }
    method->Begin();
    RenderStateCache& cache = RenderStateCache::Instance();
    for (const auto& [queueId, queue] : scene.GetQueues()) {
        for (const RenderContextCommand& entry : queue) {
            RenderContext& caster = *entry.context;
            if (!targetApplied) {
                target->Apply();
                targetApplied = true;
            }
            if (caster.GetMaterial() == nullptr) {
                continue;
            }
            IMaterial* variant = variants->GetVariant(caster);
            if (variant == nullptr) {
                continue;
            }
            method->SetTechnique(variant->GetTechnique());
            if (method->GetTechnique() == nullptr) {
                continue;
            }
            method->ApplyMaterial(variant);
            const RenderContext::PrimaryStates& raster = caster.GetPrimaryStateDesc();
            const StatesPtr block =
                cache.GetRasterStates(RasterDesc{1, raster.cullMode, raster.frontFace != 0 ? 1u : 0u, 0});
            // The caster's skin and instance inputs serve this draw only: the main scene's draw of
            // the item still takes its pending instance values.
            const DrawInputs& inputs = caster.GetDrawInputs();
            GeometryDrawRecord record;
            record.world = caster.GetWorldMatrix().data();
            record.camera = scene.GetCamera();
            record.bones = inputs.bones;
            record.boneFloatCount = inputs.boneFloatCount;
            record.drawArgument = entry.param;
            record.renderer = inputs.geometryRenderer;
            record.instances = inputs.pendingInstances;
            method->DrawGeometryWithStates(caster.GetGeometry(), record, variant, block.get(), 0, nullptr, depthBias);
            needsClear = true;
        }
    }
}

}  // namespace zubo::render
