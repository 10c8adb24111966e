/*
 * Forwards to the texture manager, fixing the name "target" and the render-target usage so that
 * callers choose only size, format, levels and flag.
 */
#include "engine/render/module/target_texture_factory.h"

#include "engine/render/texture/texture_mgr.h"

namespace zubo::render {

ITexture* TargetTextureFactory::CreateEmptyTexture(uint32_t width, uint32_t height, image::PixelFormat format,
                                                   uint32_t levels, uint32_t flag) {
    return textures.CreateEmptyTexture("target", width, height, format, kUsageRenderTarget,
                                       static_cast<int32_t>(levels), 0, flag);
}

}  // namespace zubo::render
