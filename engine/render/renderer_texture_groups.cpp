// The renderer's texture groups, clips and atlas lookups, all answered by the texture services the render module
// hands over.
#include <cstring>
#include <string>

#include "engine/render/i_renderer_textures.h"
#include "engine/render/i_texture_group.h"
#include "engine/render/renderer.h"
#include "engine/utils/zubo_config_item.h"

namespace zubo::render {
namespace {

utils::ZuboConfigItem<bool> g_useTextureAtlas("render", "UseTextureAtlas", false, utils::kUndocumentedOption);
utils::ZuboConfigItem<std::string> g_textureAtlasConfig("render", "TextureAtlasConfig", "", utils::kUndocumentedOption);

}  // namespace

// Loads the atlas table only when the services exist, the option is on and a table path is
// configured. Services set after this call don't get the table from here.
void Renderer::StartBeforeInit() {
    if (textures != nullptr && g_useTextureAtlas.value && !g_textureAtlasConfig.value.empty()) {
        textures->LoadAtlasTable(g_textureAtlasConfig.value.c_str());
    }
}

ITextureGroup* Renderer::CreateTextureGroup(common::AsyncData* resource) {
    if (resource == nullptr || textures == nullptr) {
        return nullptr;
    }
    ITextureGroup* group = textures->GetTextureGroup(resource);
    // The group from the lookup gets a reference of its own for the caller, who has to release it.
    // A failed lookup returns null and adds none.
    if (group != nullptr) {
        group->AddRef();
    }
    return group;
}

ITextureGroup* Renderer::LoadTextureGroup(const char* path, int32_t levels, int32_t samplerWord1,
                                          int32_t samplerWord2) {
    // Unlike CreateTextureGroup, this adds no reference and returns the service's pointer as it
    // came. The sampler words keep their bits in the cast, so -1 arrives as 0xFFFFFFFF.
    return textures != nullptr ? textures->LoadTextureGroup(path, levels, static_cast<uint32_t>(samplerWord1),
                                                            static_cast<uint32_t>(samplerWord2))
                               : nullptr;
}

bool Renderer::GetAtlasSubTexture(const char* name, ITexture** atlas, float* rect) {
    // Without services the call ends before the lookup, leaving `atlas` and `rect` unwritten; read
    // them only after a true result.
    return textures != nullptr && textures->FindAtlasSubTexture(name, atlas, rect);
}

IVirtualTexture* Renderer::CreateVirtualTexture(const char* path, bool atlas, bool thumbnail, bool levelOfDetail) {
    return textures != nullptr ? textures->CreateVirtualTexture(path, atlas, thumbnail, levelOfDetail) : nullptr;
}

bool Renderer::WantsProjectedSize() { return textures != nullptr && textures->UsesTextureBudget(); }

}  // namespace zubo::render
