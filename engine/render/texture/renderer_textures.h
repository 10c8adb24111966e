#pragma once

#include <functional>

#include "engine/render/i_renderer_textures.h"

namespace zubo::render {

class TextureMgr;

// The texture manager behind the renderer's texture services. The manager is reached only when called: made
// earlier it would miss the device that the renderer creates after start-up.
class RendererTextures final : public IRendererTextures {
public:
    using Accessor = std::function<TextureMgr&()>;

    RendererTextures();
    explicit RendererTextures(Accessor manager);

    ITexture* LoadTexture(const char* name, int32_t mipCount, int32_t type, int32_t asyncPriority,
                          common::AsyncData** task, int32_t flag) override;
    ITexture* CreateEmptyTexture(const char* name, uint32_t width, uint32_t height, image::PixelFormat format,
                                 bool renderTarget, int32_t mipLevels) override;
    void SetSkipLevel(uint32_t level) override;
    void DumpTextures(utils::IXmlDoc& parent) override;
    ITextureShader* CreateTextureShader() override;
    void ReleaseTextureShader(ITextureShader* shader) override;

private:
    Accessor manager;
};

}  // namespace zubo::render
