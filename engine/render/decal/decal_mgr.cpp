/*
 * Builds and releases the resources that decals share. Init fetches the technique and state blocks
 * first and then fills the falloff texture texel by texel from DecalFalloffAlpha, so a texture
 * failure leaves the earlier items usable. The class has no destructor that releases the raw
 * pointers; that is left to Uninit.
 */
#include "engine/render/decal/decal_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::render {
namespace {

// Midpoint of the texel indices 0 to 63, so opposite edges get equal alpha.
constexpr float kCentre = 31.5f;
// The technique manager's built-in technique the decals draw with.
constexpr int32_t kDecalScreenMode = 0;
constexpr int32_t kDecalBlendMode = 3;

}  // namespace

uint8_t DecalFalloffAlpha(uint32_t x, uint32_t y) {
    const float dx = kCentre - static_cast<float>(x);
    const float dy = kCentre - static_cast<float>(y);
    const float d = std::sqrt(dx * dx + dy * dy) / kCentre;
    // The factor 1.2 makes a flat core: t stays 1 while d is at most 1/6, about 5 texels from the
    // centre.
    const float t = std::min(1.0f, (1.0f - d) * 1.2f);
    const int a = static_cast<int>(std::sin(t * std::numbers::pi_v<float> / 2.0f) * 0.5f * 255.0f - 1.0f);
    // At the circle the value is -1, which would wrap to 255 without the clamp. Texel (31, 31)
    // gives 126.5, cut to 126.
    return static_cast<uint8_t>(std::max(a, 0));
}

DecalMgr& DecalMgr::Instance() {
    static DecalMgr manager;
    return manager;
}

bool DecalMgr::Init(IRenderer& renderer) {
    // Releases what an earlier Init made, so repeated calls do not leak.
    Uninit();
    technique = renderer.CreateSimpleTechnique(kDecalScreenMode, kDecalBlendMode);
    if (technique != nullptr) {
        technique->SetName("Decal");
    }
    RenderStateCache& cache = RenderStateCache::Instance();
    blendBlock = cache.GetBlendStates(BlendDesc{1, 0, 6, 1, 0, 0, 6, 1, 0, 15});
    depthBlock = cache.GetDepthStates(DepthDesc{1, 0, 0});
    samplerBlock = cache.GetDefaultSampler();
    falloff = renderer.CreateEmptyTexture("decal_falloff", kFalloffSize, kFalloffSize,
                                          image::PixelFormat::A8R8G8B8.value, false, 1, 0, 0);
    void* data = nullptr;
    uint32_t pitch = 0;
    if (falloff == nullptr || !falloff->Lock(&data, &pitch, false, 0, 0, nullptr, 0)) {
        return false;
    }
    for (uint32_t y = 0; y < kFalloffSize; ++y) {
        // Rows are stepped by the locked pitch, which may exceed the 256 bytes of 64 texels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(data) + y * pitch);
        for (uint32_t x = 0; x < kFalloffSize; ++x) {
            // Alpha fills the top byte and colour stays zero: 126 becomes 0x7E000000.
            row[x] = static_cast<uint32_t>(DecalFalloffAlpha(x, y)) << 24;
        }
    }
    falloff->Unlock(0, 0);
    return true;
}

void DecalMgr::Uninit() {
    if (technique != nullptr) {
        // The member is nulled as it is released, so a second Uninit does nothing.
        std::exchange(technique, nullptr)->Release();
    }
    if (falloff != nullptr) {
        std::exchange(falloff, nullptr)->Release();
    }
    blendBlock.reset();
    depthBlock.reset();
    samplerBlock.reset();
}

}  // namespace zubo::render
