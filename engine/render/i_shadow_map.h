#pragma once

#include <cstdint>

namespace zubo::render {

class ICameraBase;
class ISceneContext;
class ITexture;
class LightBase;

// A light's shadow map, as far as the light drives it.
class IShadowMap {
public:
    // At zero the manager removes and deletes the map.
    virtual void Release() = 0;
    // (Re)builds its textures and targets.
    virtual void Create() = 0;
    virtual void SetEnable(bool on) = 0;
    virtual bool IsEnabled() = 0;
    // Its own size level; -1 follows the light's shadow quality.
    virtual void SetSizeLevel(int32_t level) = 0;
    // The light's view the scene fills each frame: the shadow camera and the queue of the casters; null
    // for a map that draws nothing.
    virtual ICameraBase* GetViewCamera() { return nullptr; }
    virtual ISceneContext* GetViewQueue() { return nullptr; }
    // What receivers sample and its size; null (and 0 x 0) for a map without a texture.
    virtual ITexture* GetSampledTexture() { return nullptr; }
    virtual void GetSize(uint32_t* outWidth, uint32_t* outHeight) const { *outWidth = *outHeight = 0; }

protected:
    virtual ~IShadowMap() = default;
};

// Makes shadow maps for lights: kind 0 for direction lights, 1 for point lights.
class IShadowMapMgr {
public:
    virtual ~IShadowMapMgr() = default;
    // The switches at the renderer's start: maps need the option and device depth textures; the
    // exponential mode needs both further options and float textures too.
    virtual void Start(bool enableShadowMap, bool enableDepthShadow, bool enableEsm) = 0;
    // One reference for the caller; null when no map can be made.
    virtual IShadowMap* CreateShadowMap(uint32_t kind, LightBase* light) = 0;
    // Once a frame, from the main scene step's preparation.
    virtual void RenderShadowMaps() = 0;
    // While set no map is drawn.
    virtual void SetRenderSkip(bool on) = 0;
    // The scripts' switch: nothing without device depth textures; otherwise a change of either flag
    // is stored and, with the rebuild, laid over the materials' shadow macros.
    virtual void EnableShadowMap(bool enable, bool shaderRebuild, bool softShadow) = 0;
    // Whether maps are drawn, filtered soft and exponential: what models set their shadow macros from.
    virtual bool IsEnabled() const { return false; }
    // Whether the device can draw shadow maps at all (depth textures).
    virtual bool IsSupported() const { return false; }
    virtual bool IsSoft() const { return false; }
    virtual bool IsEsm() const { return false; }
};

// The process-wide shadow-map manager the lights use; null until one is installed.
IShadowMapMgr* GetShadowMapMgr();
void SetShadowMapMgr(IShadowMapMgr* manager);

}  // namespace zubo::render
