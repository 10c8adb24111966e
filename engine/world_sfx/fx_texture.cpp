/*
 * Loads an effect's texture on first use and keeps it, with its atlas area, until Release. The
 * virtual texture is what this object owns and releases; the plain texture pointer is only
 * borrowed from it.
 */
#include "engine/world_sfx/fx_texture.h"

#include "engine/game/engine_interfaces.h"
#include "engine/renderer_interface/i_renderer.h"
#include "engine/render/i_texture.h"
#include "engine/render/i_virtual_texture.h"
#include "engine/utils/log_front.h"

namespace zubo::world {

FxTexture::~FxTexture() { Release(); }

render::ITexture* FxTexture::Prepare(const char* name) {
    if (prepared)
        return texture;
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    if (name == nullptr || name[0] == '\0' || renderer == nullptr)
        return nullptr;
    // Set before loading, so a failed load is not retried or logged again each time: later calls
    // return null until Release. An empty name or a missing renderer returns earlier and can be
    // tried again.
    prepared = true;
    // A texture packed into an atlas draws from its area; thumbnails and levels of detail as the
    // renderer's settings have them.
    virtualTexture = renderer->CreateVirtualTexture(name, true, true, true);
    texture = virtualTexture != nullptr ? virtualTexture->GetTexture() : nullptr;
    if (texture == nullptr) {
        common::LogWarning("Failed to load fx's texture file %s!", name);
        return nullptr;
    }
    virtualTexture->GetRect(&atlasArea[0], &atlasArea[1], &atlasArea[2], &atlasArea[3]);
    return texture;
}

uint32_t FxTexture::GetVirtualType() const { return virtualTexture != nullptr ? virtualTexture->GetVirtualType() : 0; }

void FxTexture::AddProjectedSize(float ratio) {
    if (GetVirtualType() == kThumbnailType)
        virtualTexture->AddProjectedSize(ratio);
}

void FxTexture::Release() {
    if (virtualTexture != nullptr)
        virtualTexture->Release();
    virtualTexture = nullptr;
    texture = nullptr;
    // Back to the whole texture, corner 0,0 to 1,1.
    atlasArea = {0.0f, 0.0f, 1.0f, 1.0f};
    prepared = false;
}

}  // namespace zubo::world
