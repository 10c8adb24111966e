/*
 * Loads a chunk's textures through one replaceable function and releases them with their holder;
 * the function pointer is shared by all holders and has no lock, so it has to be set before other
 * threads start loading.
 */
#include "engine/terrain/chunk_texture.h"

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_texture.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::terrain {
namespace {

render::ITexture* LoadFromRenderer(const char* name) {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    return renderer == nullptr ? nullptr : renderer->LoadTexture(name, -3, 0, 0, nullptr, 0);
}

ChunkTextureLoader g_loader = LoadFromRenderer;

}  // namespace

void SetChunkTextureLoader(ChunkTextureLoader loader) { g_loader = loader != nullptr ? loader : LoadFromRenderer; }

bool ChunkTexture::Load(const char* textureName) {
    // Empties name first, so textureName must not point into this object's own name.
    Clear();
    name = textureName;
    if (name.empty())
        return false;
    texture = g_loader(textureName);
    return texture != nullptr;
}

void ChunkTexture::Clear() {
    if (texture != nullptr)
        texture->Release();
    texture = nullptr;
    name.clear();
}

}  // namespace zubo::terrain
