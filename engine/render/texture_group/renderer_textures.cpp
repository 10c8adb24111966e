/*
 * Forwards the renderer's texture calls to the texture, texture group and virtual texture
 * managers. It holds no textures itself, only three accessor functions that are run again on each
 * call, so a manager is looked up when it is needed rather than when this object is built. What it
 * adds is small: translating arguments, narrowing interface pointers to concrete types, and
 * turning unusable input into null or false.
 */
#include "engine/render/texture_group/renderer_textures.h"

#include <string_view>

#include "engine/game/async_data.h"
#include "engine/render/loaded_resource_check.h"
#include "engine/render/texture/atlas_table.h"
#include "engine/render/texture/texture_async_data.h"
#include "engine/render/texture/texture_kinds.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/texture_shader.h"
#include "engine/render/texture/virtual_texture_mgr.h"
#include "engine/render/texture_group/texture_group.h"
#include "engine/render/texture_group/texture_group_mgr.h"

namespace zubo::render {

// Passes functions rather than references, so no Instance() is run by constructing this object.
RendererTextures::RendererTextures()
    : RendererTextures([]() -> TextureMgr& { return TextureMgr::Instance(); },
                       []() -> TextureGroupMgr& { return TextureGroupMgr::Instance(); }) {}

// Lets a caller supply two of the managers while virtual textures still come from the process's
// own manager.
RendererTextures::RendererTextures(Accessor manager, GroupAccessor groups)
    : RendererTextures(std::move(manager), std::move(groups),
                       []() -> VirtualTextureMgr& { return VirtualTextureMgr::Instance(); }) {}

RendererTextures::RendererTextures(Accessor manager, GroupAccessor groups, VirtualAccessor virtuals)
    : manager(std::move(manager)), groups(std::move(groups)), virtuals(std::move(virtuals)) {}

// The last parameter is unnamed because its value is ignored. The default-constructed format is
// what separates this call from LoadTextureEx.
ITexture* RendererTextures::LoadTexture(const char* name, int32_t mipCount, int32_t type, int32_t asyncPriority,
                                        common::AsyncData** task, int32_t) {
    return LoadTextureEx(name, image::PixelFormat(), mipCount, type, asyncPriority, task);
}

ITexture* RendererTextures::LoadTextureEx(const char* name, image::PixelFormat format, int32_t mipCount, int32_t type,
                                          int32_t asyncPriority, common::AsyncData** task) {
    // A separate variable is needed because a TextureAsyncData** does not convert to a
    // common::AsyncData**, although the single pointer does.
    TextureAsyncData* request = nullptr;
    ITexture* texture = manager().CreateTextureEx(name, format, 0, 0, mipCount, static_cast<uint32_t>(type),
                                                  asyncPriority, task != nullptr ? &request : nullptr);
    // When a task is asked for, the caller's pointer is overwritten in any case and is null if no
    // request was made, so the caller must check it before use.
    if (task != nullptr) {
        *task = request;
    }
    return texture;
}

ITexture* RendererTextures::CreateColorTexture(uint32_t width, uint32_t height, uint32_t color,
                                               image::PixelFormat format, bool fullChain) {
    return manager().CreateColorTexture(width, height, color, format, fullChain);
}

ITexture* RendererTextures::CreateDynamicTexture(const std::shared_ptr<dyntex::IDataProvider>& provider) {
    return manager().CreateDynamicTexture(provider);
}

ITexture* RendererTextures::CreateEmptyTexture(const char* name, uint32_t width, uint32_t height,
                                               image::PixelFormat format, bool renderTarget, int32_t mipLevels) {
    // The flag becomes a usage bit; a texture that is not a render target is created with usage 0.
    return manager().CreateEmptyTexture(name, width, height, format, renderTarget ? kUsageRenderTarget : 0, mipLevels,
                                        0, 0);
}

ITexture* RendererTextures::CreateVolumeTexture(const char* name, uint32_t side, uint32_t depth,
                                                image::PixelFormat format) {
    // Goes through the same call as a flat empty texture: side takes the place of the width, depth
    // that of the height, and the type marks it as a volume. It has a single mip level.
    return manager().CreateEmptyTexture(name, side, depth, format, 0, 1, kTextureTypeVolume, 0);
}

bool RendererTextures::WriteVolumeTexture(ITexture* texture, const std::shared_ptr<image::VolumeData>& volume) {
    // The cast gives null for a null texture and for one of another kind, and both answer false
    // without touching the volume data.
    auto* target = dynamic_cast<TextureVolume*>(texture);
    return target != nullptr && target->WriteVolume(volume);
}

void RendererTextures::SetSkipLevel(uint32_t level) { manager().SetSkipLevel(level); }

// Only stores the number. Registered level-of-detail textures keep their level until ApplyQuality
// runs or their own quality is set.
void RendererTextures::SetBaseQuality(int32_t quality) { virtuals().SetBaseQuality(quality); }

void RendererTextures::ApplyQuality() { virtuals().UpdateLevels(); }

// Takes effect at the next thumbnail pass, which compares it with the summed costs of the
// thumbnails, not with the memory of the full textures.
void RendererTextures::SetBudget(uint64_t bytes) { virtuals().SetTextureBudget(bytes); }

// With 0 no thumbnail starts loading its full texture, while those already loaded stay subject to
// the budget.
void RendererTextures::SetLoadsPerFrame(uint32_t loads) { virtuals().SetTextureLoadsPerFrame(loads); }

// Counted in thumbnail passes, so it equals frames only if the pass runs once per frame. A value
// of 200 is held at 127.
void RendererTextures::SetTimeToLive(uint32_t frames) { virtuals().SetTextureTimeToLive(frames); }

void RendererTextures::ReloadAll() { manager().ReloadChangedTextures(); }

void RendererTextures::SetSuffix(const char* suffix) { manager().SetTextureSuffix(suffix); }

void RendererTextures::SetAppendix(const char* appendix) { manager().SetTextureAppendix(appendix); }

void RendererTextures::SetNoMipmapFolder(const char* folder) { manager().SetNoMipmapFolder(folder); }

void RendererTextures::SetUseAstc(bool use) { manager().SetUseAstc(use); }

bool RendererTextures::UsesAstc() { return manager().UsesAstc(); }

void RendererTextures::OnDeviceCreated() { manager().InitBuiltInTexturesOnDevice(); }

void RendererTextures::ReloadTexture(const char* path) { manager().ReloadTexture(path); }

void RendererTextures::DumpTextures(utils::IXmlDoc& parent) { manager().DumpTextures(parent); }

void RendererTextures::DumpTextureInfo(const char* path, utils::IXmlDoc& parent) {
    manager().DumpTextureInfo(path, parent);
}

ITextureShader* RendererTextures::CreateTextureShader() { return new TextureShader(manager()); }

// The static_cast does no check, so the shader must be one made by CreateTextureShader. Null is
// allowed, as deleting null does nothing.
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
    // The resource is read only after FromResource has given a group. A group whose load does not
    // pass the check is answered with null, just like a resource that is not a group.
    if (group == nullptr || !CheckResourceLoaded(LoadedResourceKind::TextureGroup, resource->GetName().c_str(),
                                                 resource->GetState(), resource->GetResult())) {
        return nullptr;
    }
    return group;
}

bool RendererTextures::LoadAtlasTable(const char* path) { return manager().LoadAtlasTable(path); }

IVirtualTexture* RendererTextures::CreateVirtualTexture(const char* path, bool atlas, bool thumbnail,
                                                        bool levelOfDetail) {
    // Null is turned away here, because the manager would otherwise go on to its fallback
    // strategies with it. For any other path the manager returns an object, which the caller must
    // release.
    return path != nullptr ? virtuals().CreateVirtualTexture(path, atlas, thumbnail, levelOfDetail) : nullptr;
}

bool RendererTextures::UsesTextureBudget() { return virtuals().IsUsingTextureBudget(); }

// Answers false, leaving atlas and rect untouched, for a null name, a name without an entry, or an
// entry whose atlas has no texture. rect must have room for four floats.
bool RendererTextures::FindAtlasSubTexture(const char* name, ITexture** atlas, float* rect) {
    TextureMgr& textures = manager();
    // Looks up by the id computed from the name, unlike CreateVirtualTexture, where the packed
    // entry is found by path.
    const AtlasSubTexture* entry =
        name != nullptr ? textures.FindAtlasSubTexture(AtlasTable::TextureId(std::string_view(name))) : nullptr;
    ITexture* texture = entry != nullptr ? textures.GetAtlasTexture(static_cast<uint32_t>(entry->atlas)) : nullptr;
    if (texture == nullptr) {
        return false;
    }
    *atlas = texture;
    // The last two values are a size, not the far corner: x 0.25 with w 0.5 covers 0.25 to 0.75.
    rect[0] = entry->x;
    rect[1] = entry->y;
    rect[2] = entry->w;
    rect[3] = entry->h;
    return true;
}

}  // namespace zubo::render
