/*
 * Builds and draws the shadow map of one direction light. Create picks the size and formats from
 * the device facts and makes the textures first, then the targets over them, then the blur in the
 * exponential mode; DestroyTextures takes them down in the reverse order. Render draws the casters
 * gathered in the scene context into the target, and GetSampledTexture tells receivers which
 * texture holds the result. The constructor makes no textures, so Render does nothing until Create
 * has run.
 */
#include "engine/render/shadow/dir_light_shadow_map.h"

#include <algorithm>

#include "engine/device/zubo_device.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_texture.h"
#include "engine/render/light_base.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/i_shadow_blur.h"
#include "engine/render/shadow/i_shadow_variants.h"
#include "engine/render/shadow/shadow_map_mgr.h"
#include "engine/render/shadow/shadow_map_render_step.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

constexpr uint32_t kSmallDepthSize = 2;
// This is 1/256, so a map 2048 texels wide gives a scale of 8.
constexpr float kShadowMapScaleUnit = 0.00390625f;

}  // namespace

// The macros go to the variants shared by the direction maps, so they follow the device and the
// manager's mode, not this one light. SetDefinedMacro leaves a macro alone when the variants' set
// does not define it.
DirLightShadowMap::DirLightShadowMap(ShadowMapMgr& manager, LightBase* light) : ShadowMap(manager, light) {
    if (IShadowVariants* variants = manager.GetServices().directionVariants) {
        variants->SetDefinedMacro("SHADOW_MAP_ENABLE", manager.GetDeviceFacts().depthTextures ? "TRUE" : "FALSE");
        variants->SetDefinedMacro("SHADOW_MAP_ESM", manager.IsEsm() ? "TRUE" : "FALSE");
    }
}

DirLightShadowMap::~DirLightShadowMap() { DestroyTextures(); }

// Runs from Create, the destructor and the manager's Shutdown. Every pointer is null afterwards,
// so a second call finds nothing to release.
void DirLightShadowMap::DestroyTextures() {
    // The blur holds the textures and targets that go below.
    blur.reset();
    // The targets go before the textures they draw into. Without a target service the pointers are
    // only cleared.
    RenderTargetMgr* targets = manager.GetServices().targets;
    for (RenderTarget** made : {&target, &secondTarget}) {
        if (*made != nullptr && targets != nullptr) {
            targets->ReleaseTarget((*made)->GetId());
        }
        *made = nullptr;
    }
    ReleaseTexture(depthTexture);
    ReleaseTexture(smallDepthTexture);
    ReleaseTexture(colorTexture);
    ReleaseTexture(secondColorTexture);
    smallDepthInUse = false;
}

// Gives a target the size of the map and the full depth texture, while the depth range the target
// came with is kept. Width, height and depthTexture must be set before this is called.
void DirLightShadowMap::FitTarget(RenderTarget& made) {
    const Viewport& current = made.GetViewport();
    made.SetViewport(Viewport{0, 0, width, height, current.minDepth, current.maxDepth});
    made.SetDepthTexture(depthTexture);
}

RenderTarget* DirLightShadowMap::MakeColorTarget(ITexture* texture) {
    RenderTargetMgr* targets = manager.GetServices().targets;
    if (texture == nullptr || targets == nullptr) {
        return nullptr;
    }
    // No depth is passed here because FitTarget attaches the map's own depth texture, which the
    // colour targets share.
    RenderTarget* made = targets->CreateTarget("shadowmap", texture, nullptr, image::PixelFormat{}, 0);
    if (made != nullptr) {
        FitTarget(*made);
    }
    return made;
}

void DirLightShadowMap::Create() {
    DestroyTextures();
    // Nothing has been drawn into the new textures, so the next render step is told to clear.
    needsClear = true;
    const uint32_t size = ShadowMapTextureSize(SizeLevel());
    width = height = size;
    D3DDevice* owner = manager.GetOwner();
    // The back buffer's size replaces the square one, so the map may be wider than high and the
    // size level no longer counts.
    if (manager.IsFollowBackBufferSize() && owner != nullptr) {
        width = owner->GetMode()->width;
        height = owner->GetMode()->height;
    }
    device::ZuboDevice* device = manager.GetDevice();
    if (device != nullptr) {
        // The longer side decides: a map of 1920x1080 gives 1920 / 256 = 7.5.
        device->shadowMapScale = static_cast<float>(std::max(width, height)) * kShadowMapScaleUnit;
    }
    const ShadowDeviceFacts facts = manager.GetDeviceFacts();
    // Without depth textures the reported depth format is not used; a plain D24S8 depth surface
    // serves the depth test and the colour target carries what receivers sample.
    const image::PixelFormat depthFormat = facts.depthTextures ? facts.depthFormat : image::PixelFormat::D24S8;
    if (facts.depthTextures) {
        depthTexture = MakeTexture(width, height, depthFormat, kUsageDepthTexture);
        smallDepthTexture = MakeTexture(kSmallDepthSize, kSmallDepthSize, depthFormat, kUsageDepthTexture);
    } else {
        depthTexture = MakeTexture(width, height, depthFormat, kUsageDepthSurface);
    }
    // On this return target is still null, which keeps Render from drawing.
    if (depthTexture == nullptr) {
        common::LogError("Failed to create empty texture (%d*%d),format %d!", static_cast<int>(width),
                         static_cast<int>(height), static_cast<int>(depthFormat.value));
        return;
    }
    const bool esm = manager.IsEsm();
    // Depth textures without the exponential mode are sampled directly and need no colour texture.
    // The other cases draw into one: R32F when depth textures exist, A8R8G8B8 when they do not.
    if (!facts.depthTextures || esm) {
        const image::PixelFormat colorFormat =
            facts.depthTextures ? image::PixelFormat::R32f : image::PixelFormat::A8R8G8B8;
        colorTexture = MakeTexture(width, height, colorFormat, kUsageRenderTarget);
        target = MakeColorTarget(colorTexture);
    } else if (RenderTargetMgr* targets = manager.GetServices().targets) {
        target = targets->CreateShadowMapTarget("shadowmap", depthFormat);
        if (target != nullptr) {
            FitTarget(*target);
        }
    }
    if (colorTexture == nullptr && !facts.depthTextures) {
        common::LogError("DirLightShadowMap create texture failed");
    }
    if (esm) {
        secondColorTexture = MakeTexture(width, height, image::PixelFormat::R32f, kUsageRenderTarget);
        secondTarget = MakeColorTarget(secondColorTexture);
        IShadowBlurFactory* blurs = manager.GetServices().blurs;
        // secondColorTexture needs no test of its own, because MakeColorTarget returns null for a
        // null texture and so secondTarget covers it.
        if (blurs != nullptr && target != nullptr && secondTarget != nullptr && colorTexture != nullptr) {
            blur = blurs->Create(*target, *secondTarget, *colorTexture, *secondColorTexture);
        }
    }
}

// In the plain depth mode this follows the swap made by Render, so receivers get the 2x2 texture
// while it is in use. The result can change between frames and should be asked for again.
ITexture* DirLightShadowMap::GetSampledTexture() {
    if (manager.GetDeviceFacts().depthTextures && !manager.IsEsm()) {
        return smallDepthInUse ? smallDepthTexture : depthTexture;
    }
    return colorTexture;
}

device::DeviceTexture* DirLightShadowMap::GetTexture() {
    ITexture* sampled = GetSampledTexture();
    return sampled != nullptr ? sampled->GetDeviceTexture() : nullptr;
}

void DirLightShadowMap::Render() {
    // The target is null after a failed Create and after DestroyTextures, so both states end here.
    if (!enabled || depthTexture == nullptr || target == nullptr) {
        return;
    }
    // A map without a light counts as inactive.
    const int32_t active = light != nullptr ? light->GetShadowActive() : 0;
    // Without device depth textures there is no small one to swap in.
    if ((active != 0) != (lastShadowActive != 0) && smallDepthTexture != nullptr) {
        // Only a change between zero and nonzero swaps the depth: going from 1 to 2 keeps the full
        // texture, going from 2 to 0 puts the small one in. The old depth is released from the
        // target before the other is attached.
        target->ReleaseDepth();
        smallDepthInUse = active == 0;
        target->SetDepthTexture(smallDepthInUse ? smallDepthTexture : depthTexture);
        // The viewport follows, so the border leaves nothing of the small texture to draw into.
        const uint32_t areaWidth = smallDepthInUse ? kSmallDepthSize : width;
        const uint32_t areaHeight = smallDepthInUse ? kSmallDepthSize : height;
        const Viewport& current = target->GetViewport();
        target->SetViewport(Viewport{0, 0, areaWidth, areaHeight, current.minDepth, current.maxDepth});
        // The depth just attached holds an older picture or none, so it must be cleared before
        // casters are drawn.
        needsClear = true;
    }
    lastShadowActive = active;
    ShadowMapRenderStep step(manager.GetServices().directionVariants, sceneContext, target, needsClear);
    // The owner comes from the same target service that made the target, so it is there as long as
    // that service stays set.
    step.Begin(*manager.GetOwner());
    step.SetDepthBias(light != nullptr ? light->GetShadowDepthBias() : 0.0f);
    step.Render(*manager.GetOwner());
    // The casters were gathered for this drawing; emptying the queues keeps them from being drawn
    // again next time.
    ResetSceneContext();
    // Only the exponential mode made a blur.
    if (blur != nullptr) {
        // The blur reads the finished map, so it has to come after the casters are drawn.
        blur->Run();
    }
}

}  // namespace zubo::render
