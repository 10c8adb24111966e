#include "engine/world_sfx/fx_texture.h"

#include "engine/game/engine_interfaces.h"
#include "engine/renderer_interface/i_renderer.h"
#include "engine/render/i_texture.h"
#include "engine/utils/log_front.h"

namespace zubo::world {
namespace {

// The effect kinds load their textures with one level: particles are small on screen.
constexpr int32_t kEffectTextureMips = 1;

}  // namespace

FxTexture::~FxTexture() { Release(); }

render::ITexture* FxTexture::Prepare(const char* name) {
    if (prepared)
        return texture;
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    if (name == nullptr || name[0] == '\0' || renderer == nullptr)
        return nullptr;
    prepared = true;
    texture = renderer->LoadTexture(name, kEffectTextureMips, 0, 0, nullptr, 0);
    if (texture == nullptr)
        common::LogWarning("Failed to load fx's texture file %s!", name);
    return texture;
}

void FxTexture::Release() {
    if (texture != nullptr)
        texture->Release();
    texture = nullptr;
    prepared = false;
}

}  // namespace zubo::world
