#pragma once

#include <cstdint>
#include <memory>

#include "engine/zbimage/pixel_format.h"

namespace zubo::render {

class CameraBase;
class ITexture;
class RenderStep;
class RenderTarget;

// The renderer as mirrors and water reach it: the back buffer's size, targets drawing into textures
// of their own, the camera of a view and the step drawing now.
class IMirrorServices {
public:
    virtual void GetBackBufferSize(uint32_t& width, uint32_t& height) = 0;
    // An empty texture in the device's default colour format, named; with a reference for the caller,
    // null on failure.
    virtual ITexture* CreateTargetTexture(const char* name, uint32_t width, uint32_t height) = 0;
    // A target drawing into the texture with a depth surface of the format, cleared to opaque black;
    // 0 when none can be made.
    virtual uint8_t CreateTarget(const char* name, ITexture* texture, image::PixelFormat depthFormat) = 0;
    // Null for an id no target has.
    virtual RenderTarget* GetTarget(uint8_t id) = 0;
    virtual void ReleaseTarget(uint8_t id) = 0;
    // A camera in the device's depth range.
    virtual std::unique_ptr<CameraBase> CreateCamera() = 0;
    // The renderer draws with the step's scene context and camera; null returns to its own step.
    virtual void SetCurrentStep(RenderStep* step) = 0;

protected:
    ~IMirrorServices() = default;
};

}  // namespace zubo::render
