/*
 * Holds what both kinds of shadow map rely on: the shadow camera, the reference count, the size
 * level and the making and releasing of textures. The scene context borrows the camera, and the
 * last Release hands the map to the manager, which deletes it.
 */
#include "engine/render/shadow/shadow_map.h"

#include "engine/device/device_records.h"
#include "engine/device/zubo_device.h"
#include "engine/render/camera_base.h"
#include "engine/render/light_base.h"
#include "engine/render/shadow/shadow_map_mgr.h"
#include "engine/render/texture/texture_mgr.h"

namespace zubo::render {
namespace {

// The camera's projection must match the depth range of the device. Without a device the range is
// -1 to 1.
DepthRange DeviceDepthRange(device::ZuboDevice* device) {
    return device != nullptr && device->GetDeviceType() == device::kDeviceTypeD3D9 ? DepthRange::ZeroToOne
                                                                                   : DepthRange::MinusOneToOne;
}

}  // namespace

ShadowMap::ShadowMap(ShadowMapMgr& manager, LightBase* light)
    : manager(manager), camera(std::make_unique<CameraBase>(DeviceDepthRange(manager.GetDevice()))), light(light) {
    sceneContext.SetCamera(camera.get());
}

ShadowMap::~ShadowMap() {
    // The context holds a plain pointer to the camera, so it is emptied and the pointer taken out
    // before the members are destroyed.
    sceneContext.Clear();
    sceneContext.SetCamera(nullptr);
}

void ShadowMap::Release() {
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    // The manager deletes the map in this call, and no member may be touched after it.
    if (references.fetch_sub(1) == 1) {
        manager.RemoveShadowMap(this);
    }
}

ICameraBase* ShadowMap::GetViewCamera() { return camera.get(); }

void ShadowMap::GetSize(uint32_t* outWidth, uint32_t* outHeight) const {
    *outWidth = width;
    *outHeight = height;
}

int32_t ShadowMap::SizeLevel() const {
    // With neither an own level nor a light the result stays -1, which gives the 2x2 texture of an
    // unknown level.
    return sizeLevel != -1 || light == nullptr ? sizeLevel : light->GetShadowQuality();
}

ITexture* ShadowMap::MakeTexture(uint32_t texWidth, uint32_t texHeight, image::PixelFormat format, int32_t usage) {
    TextureMgr* textures = manager.GetServices().textures;
    return textures != nullptr ? textures->CreateEmptyTexture("shadow", texWidth, texHeight, format, usage, 1, 0, 0)
                               : nullptr;
}

void ShadowMap::ReleaseTexture(ITexture*& texture) {
    if (texture != nullptr) {
        // The caller's pointer is cleared before the release, so it never points to a texture
        // already given up.
        std::exchange(texture, nullptr)->Release();
    }
}

}  // namespace zubo::render
