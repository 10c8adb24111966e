// Draw items, their overrides, scene contexts and lights as the world, models and effects make them,
// and the post-process targets their items reach.
#include "engine/device/device_caps.h"
#include "engine/device/zubo_device.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_post_process_pipeline.h"
#include "engine/render/light_base.h"
#include "engine/render/light_pool.h"
#include "engine/render/light_usage.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_context.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

RenderContext* Renderer::CreateRenderContext() { return RenderContext::New(); }

// Takes a new context and copies the source's contents over it. The result is a separate item that
// the caller hands back through ReleaseRenderContext. Null comes back for a null source or when no
// context could be made.
RenderContext* Renderer::CloneRenderContext(const RenderContext* source) {
    if (source == nullptr) {
        return nullptr;
    }
    RenderContext* copy = RenderContext::New();
    if (copy != nullptr) {
        copy->CopyFrom(*source);
    }
    return copy;
}

// A null item gives false without reaching Delete; otherwise the result is Delete's own answer.
bool Renderer::ReleaseRenderContext(RenderContext* item) { return item != nullptr && RenderContext::Delete(item); }

RenderOverrides* Renderer::CreateOverrides() { return new RenderOverrides(); }

// Pairs with the plain new in CreateOverrides; a null pointer is harmless to delete.
void Renderer::DestroyOverrides(RenderOverrides* overrides) { delete overrides; }

ISceneContext* Renderer::CreateSceneContext() { return new SceneContext(this); }

// An empty pointer means there is no pipeline, no name, or no target the pipeline could find.
std::shared_ptr<IPostProcessTarget> Renderer::FindTarget(const char* name) {
    return postProcess != nullptr && name != nullptr ? postProcess->FindTarget(name) : nullptr;
}

// Lights come from the shared LightPool instance, unlike the usage lists below, which are
// allocated one by one with new.
ILightBase* Renderer::CreateLight(uint32_t kind) { return LightPool::Instance().CreateLight(kind); }

ILightUsage* Renderer::CreateLightUsage(uint32_t capacity) { return new LightUsage(capacity); }

// The argument is unnamed and ignored: the call changes no renderer state and only logs a warning,
// on devices that report the depth texture capability.
void Renderer::EnableRenderTargetSharingDS(bool) {
    device::ZuboDevice* device = owner.GetDevice();
    if (device != nullptr && device->GetCaps().FurtherFlag(device::kCapDepthTextures)) {
        common::LogWarning("EnableRenderTargetSharingDS is deprecated!");
    }
}

}  // namespace zubo::render
