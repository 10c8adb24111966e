/*
 * Keeps the list of shadow maps, draws them and holds the settings they share. CreateShadowMap
 * lists a map and gives the caller its first reference; the map's last Release comes back through
 * RemoveShadowMap, which deletes it. The device is reached through the render target service, so
 * most work needs the services set first. Start and EnableShadowMap decide whether maps are drawn,
 * OnDeviceReset rebuilds their textures and Shutdown frees them.
 */
#include "engine/render/shadow/shadow_map_mgr.h"

#include <algorithm>

#include "engine/render/d3d_device.h"
#include "engine/render/i_material_mgr.h"
#include "engine/render/i_material_services.h"
#include "engine/render/i_texture.h"
#include "engine/render/light_base.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/shadow/dir_light_shadow_map.h"
#include "engine/render/shadow/point_light_shadow_map.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kDefaultTextureSize = 2;

}  // namespace

// The manager is made on the first call and destroyed at program exit, where its destructor runs
// Shutdown.
ShadowMapMgr& ShadowMapMgr::Instance() {
    static ShadowMapMgr manager;
    return manager;
}

ShadowMapMgr::ShadowMapMgr() = default;

ShadowMapMgr::~ShadowMapMgr() { Shutdown(); }

// Null until the target service is set; GetDevice passes that null on.
D3DDevice* ShadowMapMgr::GetOwner() const {
    return services.targets != nullptr ? &services.targets->GetOwner() : nullptr;
}

device::ZuboDevice* ShadowMapMgr::GetDevice() const {
    D3DDevice* owner = GetOwner();
    return owner != nullptr ? owner->GetDevice() : nullptr;
}

void ShadowMapMgr::Start(bool enableShadowMap, bool enableDepthShadow, bool enableEsm) {
    const ShadowDeviceFacts facts = GetDeviceFacts();
    enabled = enableShadowMap && facts.depthTextures;
    // The exponential mode needs float textures because its maps are R32F, and it is not turned on
    // while shadow maps are disabled.
    if (enabled && enableDepthShadow && enableEsm && facts.floatTextures) {
        esm = true;
    }
}

// Every kind other than kDirectionShadowMap makes a point map. A point map builds its textures in
// its constructor, while a direction map has none until its Create is called.
IShadowMap* ShadowMapMgr::CreateShadowMap(uint32_t kind, LightBase* light) {
    ShadowMap* map = nullptr;
    if (kind == kDirectionShadowMap) {
        map = new DirLightShadowMap(*this, light);
    } else {
        map = new PointLightShadowMap(*this, light);
    }
    maps.push_back(map);
    LogMapCount();
    // A new map counts zero references; this one belongs to the caller, who ends it with Release.
    // The list itself holds no reference.
    map->AddRef();
    return map;
}

void ShadowMapMgr::LogMapCount() const {
    const auto dynamic = std::count_if(maps.begin(), maps.end(), [](ShadowMap* map) {
        // Bit 0 of the shadow flags marks a light as dynamic, so flags 3 count and flags 2 do not.
        // Maps without a light are left out.
        return map->GetLight() != nullptr && (map->GetLight()->GetShadowFlags() & 1) != 0;
    });
    if (dynamic > 1) {
        common::LogWarning("there are more than 1 dynamic shadowmap in the scene, %d", static_cast<int>(maps.size()));
    } else {
        common::LogInfo("there are total %d shadowmap,  %d dynamic", static_cast<int>(maps.size()),
                        static_cast<int>(dynamic));
    }
}

void ShadowMapMgr::RemoveShadowMap(ShadowMap* map) {
    const auto found = std::find(maps.begin(), maps.end(), map);
    if (found != maps.end()) {
        // The map leaves the list before it is deleted, so the loops over maps never meet a
        // dangling pointer.
        maps.erase(found);
    }
    delete map;
}

// Maps are drawn in the order they were created; each one tests its own enabled flag and textures.
void ShadowMapMgr::RenderShadowMaps() {
    if (!enabled || renderSkip) {
        return;
    }
    for (ShadowMap* map : maps) {
        map->Render();
    }
}

ShadowMap* ShadowMapMgr::GetFirstEnabledMap() const {
    const auto found = std::find_if(maps.begin(), maps.end(), [](ShadowMap* map) { return map->IsEnabled(); });
    return found != maps.end() ? *found : nullptr;
}

// Only the first enabled map is asked. When that is a point map the result is null, even if a
// direction map follows it in the list.
ITexture* ShadowMapMgr::GetFirstEnabledDepthTexture() const {
    ShadowMap* map = GetFirstEnabledMap();
    return map != nullptr ? map->GetDepthTexture() : nullptr;
}

device::DeviceTexture* ShadowMapMgr::GetDefaultShadowTexture() {
    // The texture is made on the first request and kept until Shutdown. While the texture service
    // is not set the result is null, and a later call tries again.
    if (defaultTexture == nullptr && services.textures != nullptr) {
        defaultTexture = services.textures->CreateEmptyTexture("shadow", kDefaultTextureSize, kDefaultTextureSize,
                                                               image::PixelFormat::A8R8G8B8, 0, 1, 0, 0);
        void* data = nullptr;
        uint32_t pitch = 0;
        if (defaultTexture != nullptr && defaultTexture->Lock(&data, &pitch, false, 0, 0, nullptr, 0)) {
            for (uint32_t row = 0; row < kDefaultTextureSize; ++row) {
                // The pitch is in bytes and may be larger than the 8 bytes of two texels, so each
                // row is found through it: with a pitch of 256 the second row starts at byte 256.
                auto* texels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(data) + row * pitch);
                std::fill_n(texels, kDefaultTextureSize, kWhite);
            }
            defaultTexture->Unlock(0, 0);
            defaultTexture->SetId("default_shadow_map_2*2");
        }
    }
    return defaultTexture != nullptr ? defaultTexture->GetDeviceTexture() : nullptr;
}

void ShadowMapMgr::EnableShadowMap(bool enable, bool shaderRebuild, bool softShadow) {
    // Leaving early when neither setting changes avoids applying the macros again for nothing.
    // Without depth textures the call changes nothing, so shadows cannot be turned on there.
    if (!GetDeviceFacts().depthTextures || (enable == enabled && softShadow == soft)) {
        return;
    }
    enabled = enable;
    soft = softShadow;
    if (shaderRebuild) {
        SetShadowMacros(enabled, soft);
    }
}

void ShadowMapMgr::SetShadowMacros(bool enable, bool softShadow) {
    // The material services may not be set yet; the macros are then left as they are.
    IMaterialMgr* materials = services.materials != nullptr ? services.materials->GetMaterialMgr() : nullptr;
    if (materials == nullptr) {
        return;
    }
    materials->SetGlobalMacro("SHADOW_MAP_ENABLE", enable ? "TRUE" : "FALSE");
    materials->SetGlobalMacro("SHADOW_MAP_ENABLE_SOFT", softShadow ? "1" : "0");
    // Both macros are set before this call, so one pass applies the two together.
    materials->ApplyGlobalMacros();
}

void ShadowMapMgr::OnDeviceReset() {
    for (ShadowMap* map : maps) {
        // Create drops the old textures and targets first and reads the size and device facts
        // again, so a changed back buffer size is picked up here.
        map->Create();
    }
}

// The maps stay listed and alive, since their references belong to others; without textures their
// Render returns at once. A later Release still finds its map in the list.
void ShadowMapMgr::Shutdown() {
    // Lights may keep their maps past the renderer; what the maps made of it goes now.
    for (ShadowMap* map : maps) {
        map->DestroyTextures();
    }
    if (defaultTexture != nullptr) {
        std::exchange(defaultTexture, nullptr)->Release();
    }
}

}  // namespace zubo::render
