#pragma once

#include <cstdint>
#include <memory>

#include "engine/zbimage/pixel_format.h"

namespace zubo::common {
class AsyncData;
}

namespace zubo::dyntex {
class IDataProvider;
}

namespace zubo::image {
class VolumeData;
}

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::render {

class ITexture;
class ITextureGroup;
class IVirtualTexture;
class ITextureShader;

// The texture manager as the renderer's texture services reach it.
class IRendererTextures {
public:
    // A texture of a file, with one reference for the caller, or null; the task, when asked for, receives the
    // load still running or null.
    virtual ITexture* LoadTexture(const char* name, int32_t mipCount, int32_t type, int32_t asyncPriority,
                                  common::AsyncData** task, int32_t flag) = 0;
    // An empty texture, with one reference for the caller, or null; format 0 is the default colour format.
    virtual ITexture* CreateEmptyTexture(const char* name, uint32_t width, uint32_t height, image::PixelFormat format,
                                         bool renderTarget, int32_t mipLevels) = 0;
    // As LoadTexture, the file's image converted to the format (0 keeps the file's).
    virtual ITexture* LoadTextureEx(const char* name, image::PixelFormat format, int32_t mipCount, int32_t type,
                                    int32_t asyncPriority, common::AsyncData** task) = 0;
    // An empty volume texture of side x side x depth texels and one level, with one reference for the caller, or
    // null; format 0 is the default colour format.
    virtual ITexture* CreateVolumeTexture(const char* name, uint32_t side, uint32_t depth,
                                          image::PixelFormat format) = 0;
    // Writes level 0 of a volume texture whole; false for any other texture or one without storage.
    virtual bool WriteVolumeTexture(ITexture* texture, const std::shared_ptr<image::VolumeData>& volume) = 0;
    // A texture of one colour, with one reference for the caller, or null; format 0 is the default colour format
    // with alpha.
    virtual ITexture* CreateColorTexture(uint32_t width, uint32_t height, uint32_t color, image::PixelFormat format,
                                         bool fullChain) = 0;
    // A texture the provider fills each frame, with one reference for the caller, or null.
    virtual ITexture* CreateDynamicTexture(const std::shared_ptr<dyntex::IDataProvider>& provider) = 0;
    virtual void SetSkipLevel(uint32_t level) = 0;
    // The levels of detail: the base quality, and every level-of-detail texture choosing its level again.
    virtual void SetBaseQuality(int32_t quality) = 0;
    virtual void ApplyQuality() = 0;
    // The thumbnails' budget (bytes), full loads started per frame, and frames a full texture outlives its use.
    virtual void SetBudget(uint64_t bytes) = 0;
    virtual void SetLoadsPerFrame(uint32_t loads) = 0;
    virtual void SetTimeToLive(uint32_t frames) = 0;
    // Reads every cached texture whose file changed again.
    virtual void ReloadAll() = 0;
    // The names files are read under: a suffix, an appendix before the extension, the ASTC variants.
    virtual void SetSuffix(const char* suffix) = 0;
    virtual void SetAppendix(const char* appendix) = 0;
    // Textures under this folder are made without a mipmap chain.
    virtual void SetNoMipmapFolder(const char* folder) = 0;
    virtual void SetUseAstc(bool use) = 0;
    virtual bool UsesAstc() = 0;
    // The device has just been created: textures made before it get their texels now.
    virtual void OnDeviceCreated() {}
    // Reads the texture of the file again when it is loaded.
    virtual void ReloadTexture(const char* path) = 0;
    // A texture shader of the manager's textures, the caller's to release through ReleaseTextureShader.
    virtual ITextureShader* CreateTextureShader() = 0;
    virtual void ReleaseTextureShader(ITextureShader* shader) = 0;
    // One "TextureMgr" node under the parent, a child per cached texture.
    virtual void DumpTextures(utils::IXmlDoc& parent) = 0;
    // A "Tex" child with the name and memory of the texture file, unless it is null or lost.
    virtual void DumpTextureInfo(const char* path, utils::IXmlDoc& parent) = 0;

    // Texture groups and the atlas table.
    // The clip of a "group|clip" name (the group file before the last "|"), with one reference, or null.
    virtual ITexture* CreateClipTexture(const char* name, int32_t levels) = 0;
    // The group of a file, loaded at once, with one reference for the caller, or null.
    virtual ITextureGroup* LoadTextureGroup(const char* path, int32_t levels, uint32_t samplerWord1,
                                            uint32_t samplerWord2) = 0;
    // The group behind a loaded shared resource the group factory made, without a new reference; null for
    // others, and with the renderer's not-loaded message while the resource is not loaded.
    virtual ITextureGroup* GetTextureGroup(common::AsyncData* resource) = 0;
    // Reads the atlas table file; false (atlases off) when it is unusable.
    virtual bool LoadAtlasTable(const char* path) = 0;
    // The atlas texture (with one reference for the caller) and the rectangle (x, y, w, h) of a packed texture,
    // its id hashed from the name as given; false when no active group packs it.
    virtual bool FindAtlasSubTexture(const char* name, ITexture** atlas, float* rect) = 0;
    // A virtual texture of the file by the first strategy that applies (atlas, thumbnail, levels of detail,
    // the file itself), with one reference for the caller; null without a virtual-texture manager.
    virtual IVirtualTexture* CreateVirtualTexture(const char*, bool, bool, bool) { return nullptr; }
    // Whether thumbnails compete for the texture budget by the projected sizes their users report.
    virtual bool UsesTextureBudget() { return false; }

protected:
    ~IRendererTextures() = default;
};

}  // namespace zubo::render
