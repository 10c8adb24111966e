#pragma once

#include <cstdint>
#include <string>

#include "engine/zbimage/pixel_format.h"

namespace zubo::render {

class ITexture;
class RenderTarget;

// The texture manager's empty textures, as render targets ask for them.
class ITargetTextureFactory {
public:
    // With one reference for the caller, or null.
    virtual ITexture* CreateEmptyTexture(uint32_t width, uint32_t height, image::PixelFormat format, uint32_t levels,
                                         uint32_t flag) = 0;

protected:
    ~ITargetTextureFactory() = default;
};

// The post-process pipeline's chains of single targets.
class ITargetPipelines {
public:
    virtual void AddTargetPipeline(const std::string& name, RenderTarget* target) = 0;
    virtual void RemoveTargetPipeline(const std::string& name) = 0;

protected:
    ~ITargetPipelines() = default;
};

}  // namespace zubo::render
