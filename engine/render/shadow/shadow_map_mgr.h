#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/i_render_manager.h"
#include "engine/render/i_shadow_map.h"
#include "engine/render/shadow/shadow_map_formats.h"

namespace zubo::device {
class DeviceTexture;
class ZuboDevice;
}  // namespace zubo::device

namespace zubo::render {

class D3DDevice;
class IMaterialServices;
class IShadowBlurFactory;
class IShadowVariants;
class ITexture;
class RenderTargetMgr;
class ShadowMap;
class TextureMgr;

// Map kinds.
inline constexpr uint32_t kDirectionShadowMap = 0;
inline constexpr uint32_t kPointShadowMap = 1;

// Makes and destroys the shadow maps, renders them once a frame, keeps the global shadow switches,
// rebuilds the maps after a device reset and offers a white 2x2 texture for receivers without a map.
class ShadowMapMgr : public IShadowMapMgr, public IRenderManager {
public:
    // What the maps make their textures and targets through.
    // The two variant sources are shared by every map of their kind.
    struct Services {
        RenderTargetMgr* targets = nullptr;
        TextureMgr* textures = nullptr;
        IShadowVariants* directionVariants = nullptr;
        IShadowVariants* pointVariants = nullptr;
        // The exponential mode's blurs; without it the maps stay unsmoothed.
        IShadowBlurFactory* blurs = nullptr;
        // Where the shadow macros go.
        IMaterialServices* materials = nullptr;
    };

    static ShadowMapMgr& Instance();

    ShadowMapMgr();
    ~ShadowMapMgr() override;
    ShadowMapMgr(const ShadowMapMgr&) = delete;
    ShadowMapMgr& operator=(const ShadowMapMgr&) = delete;

    void SetServices(const Services& value) { services = value; }
    const Services& GetServices() const { return services; }
    // Null without target services.
    D3DDevice* GetOwner() const;
    device::ZuboDevice* GetDevice() const;
    ShadowDeviceFacts GetDeviceFacts() const { return GetShadowDeviceFacts(GetDevice()); }

    void Start(bool enableShadowMap, bool enableDepthShadow, bool enableEsm) override;

    // One reference for the caller.
    IShadowMap* CreateShadowMap(uint32_t kind, LightBase* light) override;
    // Takes the map out of the list and deletes it.
    void RemoveShadowMap(ShadowMap* map);
    // Every map in the order of creation, unless disabled or skipped.
    void RenderShadowMaps() override;
    ShadowMap* GetFirstEnabledMap() const;
    // What a post-process "[ShadowMap]" source binds: the first enabled map's depth texture, not
    // counted; null without one.
    ITexture* GetFirstEnabledDepthTexture() const;
    const std::vector<ShadowMap*>& GetMaps() const { return maps; }
    // Null when the texture cannot be made.
    virtual device::DeviceTexture* GetDefaultShadowTexture();

    // Nothing to drop on loss; every map rebuilds its textures and targets after a reset.
    void OnDeviceLost() override {}
    void OnDeviceReset() override;
    void Shutdown() override;

    void SetEnabled(bool on) { enabled = on; }
    bool IsEnabled() const override { return enabled; }
    bool IsSupported() const override { return GetDeviceFacts().depthTextures; }
    void SetSoft(bool on) { soft = on; }
    bool IsSoft() const override { return soft; }
    void SetEsm(bool on) { esm = on; }
    bool IsEsm() const override { return esm; }
    void SetFollowBackBufferSize(bool on) { followBackBufferSize = on; }
    bool IsFollowBackBufferSize() const { return followBackBufferSize; }
    void SetRenderSkip(bool on) override { renderSkip = on; }
    bool IsRenderSkip() const { return renderSkip; }
    void EnableShadowMap(bool enable, bool shaderRebuild, bool softShadow) override;
    // "SHADOW_MAP_ENABLE" and "SHADOW_MAP_ENABLE_SOFT" as global macros of the material manager,
    // applied to the materials that declare them.
    void SetShadowMacros(bool enable, bool softShadow);

private:
    void LogMapCount() const;

    Services services;
    std::vector<ShadowMap*> maps;
    ITexture* defaultTexture = nullptr;
    bool soft = false;
    bool esm = false;
    bool followBackBufferSize = false;
    bool enabled = true;
    bool renderSkip = false;
};

}  // namespace zubo::render
