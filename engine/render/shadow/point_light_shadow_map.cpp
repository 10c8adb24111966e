/*
 * Builds and draws the shadow map of a point light as two hemispheres side by side in one colour
 * texture. Create makes the depth and colour textures and then one target per half, told apart
 * only by their viewports. Render sends each target through DrawHemisphere, which sets the
 * effect's range and direction before it draws the casters. Both passes read the same scene
 * context and share one depth texture.
 */
#include "engine/render/shadow/point_light_shadow_map.h"

#include "engine/render/i_texture.h"
#include "engine/render/light_base.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/shadow/i_shadow_variants.h"
#include "engine/render/shadow/shadow_map_mgr.h"
#include "engine/render/shadow/shadow_map_render_step.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

// The map has its textures as soon as it is constructed. The size level is still -1 at this point,
// so the light's shadow quality decides the size; a level set later counts from the next Create.
PointLightShadowMap::PointLightShadowMap(ShadowMapMgr& manager, LightBase* light) : ShadowMap(manager, light) {
    Create();
}

PointLightShadowMap::~PointLightShadowMap() { DestroyTextures(); }

void PointLightShadowMap::DestroyTextures() {
    // Both targets refer to the textures, so they are released first.
    RenderTargetMgr* targets = manager.GetServices().targets;
    for (RenderTarget** made : {&firstTarget, &secondTarget}) {
        if (*made != nullptr && targets != nullptr) {
            targets->ReleaseTarget((*made)->GetId());
        }
        *made = nullptr;
    }
    ReleaseTexture(depthTexture);
    ReleaseTexture(colorTexture);
}

// Needs the colour and depth textures in place. The viewport is a square of the map's height
// starting at x, which keeps each hemisphere out of the other's half.
RenderTarget* PointLightShadowMap::MakeHemisphereTarget(uint32_t x) {
    RenderTargetMgr* targets = manager.GetServices().targets;
    RenderTarget* made = targets != nullptr
                             ? targets->CreateTarget("point shadowmap", colorTexture, nullptr, image::PixelFormat{}, 0)
                             : nullptr;
    if (made != nullptr) {
        const Viewport& current = made->GetViewport();
        made->SetViewport(Viewport{x, 0, height, height, current.minDepth, current.maxDepth});
        made->SetDepthTexture(depthTexture);
    }
    return made;
}

// Both hemispheres lie side by side in one texture, so it is twice as wide as high.
void PointLightShadowMap::Create() {
    DestroyTextures();
    const uint32_t size = ShadowMapTextureSize(SizeLevel());
    // Level 1 has a base size of 512 and a texture size of 1024, so the map is 2048x1024 and the
    // halves start at x = 0 and x = 1024.
    width = 2 * size;
    height = size;
    depthTexture = MakeTexture(width, height, image::PixelFormat::D24S8, kUsageDepthSurface);
    if (depthTexture == nullptr) {
        common::LogError("Failed to create empty texture (%d*%d),format %d!", static_cast<int>(width),
                         static_cast<int>(height), static_cast<int>(image::PixelFormat::D24S8.value));
        // Both targets stay null on this return and the next, and Render then skips the map.
        return;
    }
    colorTexture = MakeTexture(width, height, image::PixelFormat::R32f, kUsageRenderTarget);
    if (colorTexture == nullptr) {
        common::LogError("PointLightShadowMap create texture failed");
        return;
    }
    firstTarget = MakeHemisphereTarget(0);
    secondTarget = MakeHemisphereTarget(size);
}

device::DeviceTexture* PointLightShadowMap::GetTexture() {
    return colorTexture != nullptr ? colorTexture->GetDeviceTexture() : nullptr;
}

// With draw false the step only begins on the target and no casters are drawn. Each hemisphere
// passes its own needsClear, since the two targets are begun separately.
void PointLightShadowMap::DrawHemisphere(RenderTarget* hemisphere, bool& needsClear, float direction, bool draw) {
    IShadowVariants* variants = manager.GetServices().pointVariants;
    if (variants != nullptr) {
        // The variants belong to the manager and serve the other point maps too, so both
        // parameters are set again before each hemisphere. Left out, the previous pass's direction
        // or another light's range would apply.
        variants->SetParameter("FarPlane", light != nullptr ? light->GetRange() : 0.0f);
        variants->SetParameter("Direction", direction);
    }
    ShadowMapRenderStep step(variants, sceneContext, hemisphere, needsClear);
    step.Begin(*manager.GetOwner());
    if (draw) {
        step.Render(*manager.GetOwner());
    }
}

void PointLightShadowMap::Render() {
    if (!enabled || depthTexture == nullptr || firstTarget == nullptr || secondTarget == nullptr) {
        return;
    }
    DrawHemisphere(secondTarget, secondNeedsClear, -1.0f, true);
    // The direction is opposite to the first pass, and the casters go in only for a light with
    // shadow duplex.
    DrawHemisphere(firstTarget, firstNeedsClear, 1.0f, light != nullptr && light->GetShadowDuplex());
}

}  // namespace zubo::render
