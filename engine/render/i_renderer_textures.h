#pragma once

#include <cstdint>

#include "engine/zbimage/pixel_format.h"

namespace zubo::common {
class AsyncData;
}

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::render {

class ITexture;
class ITextureGroup;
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
    virtual void SetSkipLevel(uint32_t level) = 0;
    // The names files are read under: a suffix, an appendix before the extension, the ASTC variants.
    virtual void SetSuffix(const char* suffix) = 0;
    virtual void SetAppendix(const char* appendix) = 0;
    virtual void SetUseAstc(bool use) = 0;
    virtual bool UsesAstc() = 0;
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

protected:
    ~IRendererTextures() = default;
};

}  // namespace zubo::render
