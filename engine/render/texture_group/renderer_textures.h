#pragma once

#include <functional>

#include "engine/render/i_renderer_textures.h"

namespace zubo::render {

class TextureGroupMgr;
class TextureMgr;

// The texture manager and the texture-group manager behind the renderer's texture services. The managers are
// reached only when called: made earlier they would miss the device that the renderer creates after start-up.
class RendererTextures final : public IRendererTextures {
public:
    using Accessor = std::function<TextureMgr&()>;
    using GroupAccessor = std::function<TextureGroupMgr&()>;

    RendererTextures();
    RendererTextures(Accessor manager, GroupAccessor groups);

    ITexture* LoadTexture(const char* name, int32_t mipCount, int32_t type, int32_t asyncPriority,
                          common::AsyncData** task, int32_t flag) override;
    ITexture* CreateEmptyTexture(const char* name, uint32_t width, uint32_t height, image::PixelFormat format,
                                 bool renderTarget, int32_t mipLevels) override;
    void SetSkipLevel(uint32_t level) override;
    void SetSuffix(const char* suffix) override;
    void SetAppendix(const char* appendix) override;
    void SetUseAstc(bool use) override;
    bool UsesAstc() override;
    void ReloadTexture(const char* path) override;
    void DumpTextures(utils::IXmlDoc& parent) override;
    void DumpTextureInfo(const char* path, utils::IXmlDoc& parent) override;
    ITextureShader* CreateTextureShader() override;
    void ReleaseTextureShader(ITextureShader* shader) override;
    ITexture* CreateClipTexture(const char* name, int32_t levels) override;
    ITextureGroup* LoadTextureGroup(const char* path, int32_t levels, uint32_t samplerWord1,
                                    uint32_t samplerWord2) override;
    ITextureGroup* GetTextureGroup(common::AsyncData* resource) override;
    bool LoadAtlasTable(const char* path) override;
    bool FindAtlasSubTexture(const char* name, ITexture** atlas, float* rect) override;

private:
    Accessor manager;
    GroupAccessor groups;
};

}  // namespace zubo::render
