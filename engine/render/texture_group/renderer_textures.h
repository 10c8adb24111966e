/*
 * Presents the renderer's texture interface as one object that stores no manager, just three
 * callables that hand one back by reference. Callers work through IRendererTextures, and two of
 * the constructors let the managers be supplied from outside. Since an accessor returns a
 * reference, it cannot report a manager that does not exist yet: it must be able to deliver one
 * whenever it is called.
 */
#pragma once

#include <functional>

#include "engine/render/i_renderer_textures.h"

namespace zubo::render {

// Declarations are enough here because the accessors just name references to these classes; a
// source file that calls into a manager needs its full header.
class TextureGroupMgr;
class TextureMgr;
class VirtualTextureMgr;

// The texture manager and the texture-group manager behind the renderer's texture services. The managers are
// reached only when called: made earlier they would miss the device that the renderer creates after start-up.
class RendererTextures final : public IRendererTextures {
public:
    using Accessor = std::function<TextureMgr&()>;
    using GroupAccessor = std::function<TextureGroupMgr&()>;
    using VirtualAccessor = std::function<VirtualTextureMgr&()>;

    RendererTextures();
    // The process's virtual-texture manager.
    RendererTextures(Accessor manager, GroupAccessor groups);
    // An empty std::function throws std::bad_function_call when called, so an accessor needs a
    // target before anything calls it.
    RendererTextures(Accessor manager, GroupAccessor groups, VirtualAccessor virtuals);

    ITexture* LoadTexture(const char* name, int32_t mipCount, int32_t type, int32_t asyncPriority,
                          common::AsyncData** task, int32_t flag) override;
    ITexture* CreateEmptyTexture(const char* name, uint32_t width, uint32_t height, image::PixelFormat format,
                                 bool renderTarget, int32_t mipLevels) override;
    ITexture* LoadTextureEx(const char* name, image::PixelFormat format, int32_t mipCount, int32_t type,
                            int32_t asyncPriority, common::AsyncData** task) override;
    ITexture* CreateColorTexture(uint32_t width, uint32_t height, uint32_t color, image::PixelFormat format,
                                 bool fullChain) override;
    ITexture* CreateDynamicTexture(const std::shared_ptr<dyntex::IDataProvider>& provider) override;
    ITexture* CreateVolumeTexture(const char* name, uint32_t side, uint32_t depth, image::PixelFormat format) override;
    bool WriteVolumeTexture(ITexture* texture, const std::shared_ptr<image::VolumeData>& volume) override;
    void SetSkipLevel(uint32_t level) override;
    void SetBaseQuality(int32_t quality) override;
    void ApplyQuality() override;
    void SetBudget(uint64_t bytes) override;
    void SetLoadsPerFrame(uint32_t loads) override;
    void SetTimeToLive(uint32_t frames) override;
    void ReloadAll() override;
    void SetSuffix(const char* suffix) override;
    void SetAppendix(const char* appendix) override;
    void SetNoMipmapFolder(const char* folder) override;
    void SetUseAstc(bool use) override;
    bool UsesAstc() override;
    void OnDeviceCreated() override;
    void ReloadTexture(const char* path) override;
    void DumpTextures(utils::IXmlDoc& parent) override;
    void DumpTextureInfo(const char* path, utils::IXmlDoc& parent) override;
    ITextureShader* CreateTextureShader() override;
    void ReleaseTextureShader(ITextureShader* shader) override;
    // TextureGroupMgr::CreateClipTexture reads its name as a group path, a bar and a clip name,
    // split at the last bar.
    ITexture* CreateClipTexture(const char* name, int32_t levels) override;
    ITextureGroup* LoadTextureGroup(const char* path, int32_t levels, uint32_t samplerWord1,
                                    uint32_t samplerWord2) override;
    // A group is an AsyncData through the resource inside it; TextureGroup::FromResource turns
    // that resource back into its group and gives null for one of another kind.
    ITextureGroup* GetTextureGroup(common::AsyncData* resource) override;
    bool LoadAtlasTable(const char* path) override;
    bool FindAtlasSubTexture(const char* name, ITexture** atlas, float* rect) override;
    IVirtualTexture* CreateVirtualTexture(const char* path, bool atlas, bool thumbnail, bool levelOfDetail) override;
    bool UsesTextureBudget() override;

private:
    // The callables are stored by value, but whatever they capture by reference must outlive this
    // object.
    Accessor manager;
    GroupAccessor groups;
    VirtualAccessor virtuals;
};

}  // namespace zubo::render
