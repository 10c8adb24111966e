#pragma once

#include "engine/render/render_target.h"

namespace zubo::render {

// Draws into a device render surface of its own, copied into a resolve texture after drawing.
class RenderTargetSurface : public RenderTarget {
public:
    // A zero colour format takes the device's default target format.
    RenderTargetSurface(RenderTargetMgr& registry, uint8_t id, std::string name, ITexture* resolveTexture,
                        uint32_t width, uint32_t height, image::PixelFormat colorFormat, image::PixelFormat depthFormat,
                        uint32_t multisample, uint8_t flag);
    ~RenderTargetSurface() override;

    bool Create() override;
    void Resolve() override;
    void UpdateSize() override;
    uint32_t GetMultisample() const { return multisample; }

private:
    ITexture* resolveTexture;
    uint8_t flag;
    uint32_t surfaceWidth;
    uint32_t surfaceHeight;
    image::PixelFormat colorFormat;
    uint32_t multisample;
};

}  // namespace zubo::render
