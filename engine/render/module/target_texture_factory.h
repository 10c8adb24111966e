#pragma once

#include "engine/render/i_target_services.h"

namespace zubo::render {

class TextureMgr;

// The textures of render targets made by name (mirrors, the post-process pipeline's targets), from
// the texture manager as renderable textures.
class TargetTextureFactory final : public ITargetTextureFactory {
public:
    explicit TargetTextureFactory(TextureMgr& textures) : textures(textures) {}
    ITexture* CreateEmptyTexture(uint32_t width, uint32_t height, image::PixelFormat format, uint32_t levels,
                                 uint32_t flag) override;

private:
    TextureMgr& textures;
};

}  // namespace zubo::render
