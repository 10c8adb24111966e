#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/render/i_shadow_map.h"
#include "engine/render/scene_context.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::device {
class DeviceTexture;
}

namespace zubo::render {

class CameraBase;
class ITexture;
class ShadowMapMgr;

// What both kinds of shadow map share: the count the lights hold, the size, the shadow camera, the
// light (not counted) and the scene context the scene fills with the casters.
class ShadowMap : public IShadowMap {
public:
    ShadowMap(ShadowMapMgr& manager, LightBase* light);
    ~ShadowMap() override;
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    void AddRef() { references.fetch_add(1); }
    void Release() override;
    void SetEnable(bool on) override { enabled = on; }
    bool IsEnabled() override { return enabled; }
    void SetSizeLevel(int32_t level) override { sizeLevel = level; }
    ICameraBase* GetViewCamera() override;
    ISceneContext* GetViewQueue() override { return &sceneContext; }

    // What receivers sample; null when the map has no texture.
    virtual device::DeviceTexture* GetTexture() = 0;
    // The full depth texture of a direction map; null for point maps.
    virtual ITexture* GetDepthTexture() { return nullptr; }
    virtual void DestroyTextures() = 0;
    virtual void Render() = 0;
    void GetSize(uint32_t* outWidth, uint32_t* outHeight) const override;
    // Empties the casters' queues, keeping their storage.
    void ResetSceneContext() { sceneContext.Clear(); }
    CameraBase& GetCamera() { return *camera; }
    SceneContext& GetSceneContext() { return sceneContext; }
    LightBase* GetLight() const { return light; }

protected:
    // The own size level, or the light's shadow quality while it is -1.
    int32_t SizeLevel() const;
    // An empty texture of the manager's texture services, one reference for the caller; null on failure.
    ITexture* MakeTexture(uint32_t texWidth, uint32_t texHeight, image::PixelFormat format, int32_t usage);
    static void ReleaseTexture(ITexture*& texture);

    ShadowMapMgr& manager;
    std::atomic<int32_t> references{0};
    uint32_t width = 0;
    uint32_t height = 0;
    std::unique_ptr<CameraBase> camera;
    LightBase* light;
    bool enabled = true;
    int32_t sizeLevel = -1;
    SceneContext sceneContext;
};

}  // namespace zubo::render
