#include "engine/render/texture_group/renderer_textures.h"

#include <string_view>

#include "engine/game/async_data.h"
#include "engine/render/loaded_resource_check.h"
#include "engine/render/texture/atlas_table.h"
#include "engine/render/texture/texture_async_data.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/texture_shader.h"
#include "engine/render/texture_group/texture_group.h"
#include "engine/render/texture_group/texture_group_mgr.h"

namespace zubo::render {

RendererTextures::RendererTextures()
    : manager([]() -> TextureMgr& { return TextureMgr::Instance(); }),
      groups([]() -> TextureGroupMgr& { return TextureGroupMgr::Instance(); }) {}

RendererTextures::RendererTextures(Accessor manager, GroupAccessor groups)
    : manager(std::move(manager)), groups(std::move(groups)) {}

ITexture* RendererTextures::LoadTexture(const char* name, int32_t mipCount, int32_t type, int32_t asyncPriority,
                                        common::AsyncData** task, int32_t) {
    TextureAsyncData* request = nullptr;
    ITexture* texture = manager().CreateTexture(name, mipCount, static_cast<uint32_t>(type), asyncPriority,
                                                task != nullptr ? &request : nullptr);
    if (task != nullptr) {
        *task = request;
    }
    return texture;
}

ITexture* RendererTextures::CreateEmptyTexture(const char* name, uint32_t width, uint32_t height,
                                               image::PixelFormat format, bool renderTarget, int32_t mipLevels) {
    return manager().CreateEmptyTexture(name, width, height, format, renderTarget ? kUsageRenderTarget : 0, mipLevels,
                                        0, 0);
}

void RendererTextures::SetSkipLevel(uint32_t level) { manager().SetSkipLevel(level); }

void RendererTextures::SetSuffix(const char* suffix) { manager().SetTextureSuffix(suffix); }

void RendererTextures::SetAppendix(const char* appendix) { manager().SetTextureAppendix(appendix); }

void RendererTextures::SetUseAstc(bool use) { manager().SetUseAstc(use); }

bool RendererTextures::UsesAstc() { return manager().UsesAstc(); }

void RendererTextures::ReloadTexture(const char* path) { manager().ReloadTexture(path); }

void RendererTextures::DumpTextures(utils::IXmlDoc& parent) { manager().DumpTextures(parent); }

void RendererTextures::DumpTextureInfo(const char* path, utils::IXmlDoc& parent) {
    manager().DumpTextureInfo(path, parent);
}

ITextureShader* RendererTextures::CreateTextureShader() { return new TextureShader(manager()); }

void RendererTextures::ReleaseTextureShader(ITextureShader* shader) { delete static_cast<TextureShader*>(shader); }

ITexture* RendererTextures::CreateClipTexture(const char* name, int32_t levels) {
    return groups().CreateClipTexture(name, levels);
}

ITextureGroup* RendererTextures::LoadTextureGroup(const char* path, int32_t levels, uint32_t samplerWord1,
                                                  uint32_t samplerWord2) {
    return groups().CreateTextureGroup(path, true, levels, samplerWord1, samplerWord2);
}

ITextureGroup* RendererTextures::GetTextureGroup(common::AsyncData* resource) {
    ITextureGroup* group = TextureGroup::FromResource(resource);
    if (group == nullptr || !CheckResourceLoaded(LoadedResourceKind::TextureGroup, resource->GetName().c_str(),
                                                 resource->GetState(), resource->GetResult())) {
        return nullptr;
    }
    return group;
}

bool RendererTextures::LoadAtlasTable(const char* path) { return manager().LoadAtlasTable(path); }

bool RendererTextures::FindAtlasSubTexture(const char* name, ITexture** atlas, float* rect) {
    TextureMgr& textures = manager();
    const AtlasSubTexture* entry =
        name != nullptr ? textures.FindAtlasSubTexture(AtlasTable::TextureId(std::string_view(name))) : nullptr;
    ITexture* texture = entry != nullptr ? textures.GetAtlasTexture(static_cast<uint32_t>(entry->atlas)) : nullptr;
    if (texture == nullptr) {
        return false;
    }
    *atlas = texture;
    rect[0] = entry->x;
    rect[1] = entry->y;
    rect[2] = entry->w;
    rect[3] = entry->h;
    return true;
}

}  // namespace zubo::render
