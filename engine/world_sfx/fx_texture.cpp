#include "engine/world_sfx/fx_texture.h"

#include <cstring>
#include <string>

#include "engine/game/engine_interfaces.h"
#include "engine/renderer_interface/i_renderer.h"
#include "engine/render/i_material.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/shader_macro.h"
#include "engine/utils/log_front.h"

namespace zubo::world {
namespace {

// The effect kinds load their textures with one level: particles are small on screen.
constexpr int32_t kEffectTextureMips = 1;
constexpr const char* kTechniqueSeparator = "::";

}  // namespace

FxTexture::~FxTexture() { Release(); }

render::ITexture* FxTexture::Prepare(const char* name, const char* technique) {
    if (prepared)
        return texture;
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    if (name == nullptr || name[0] == '\0' || renderer == nullptr)
        return nullptr;
    prepared = true;
    texture = renderer->LoadTexture(name, kEffectTextureMips, 0, 0, nullptr, 0);
    if (texture == nullptr)
        common::LogWarning("Failed to load fx's texture file %s!", name);
    if (technique != nullptr && technique[0] != '\0')
        MakeMaterial(technique);
    return texture;
}

void FxTexture::MakeMaterial(const char* technique) {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    const char* separator = std::strstr(technique, kTechniqueSeparator);
    if (renderer == nullptr || separator == nullptr)
        return;
    const std::string file(technique, separator);
    const char* name = separator + std::strlen(kTechniqueSeparator);
    // The effect's own macro set, with the particle path of its shaders chosen.
    render::ITechnique* plain = renderer->CreateTechnique(file.c_str(), name, nullptr, false, nullptr);
    const render::ShaderMacro* declared = plain != nullptr ? plain->GetMacros() : nullptr;
    const render::ShaderMacroPtr macros(declared != nullptr ? declared->Clone() : render::ShaderMacro::Create());
    if (plain != nullptr)
        plain->Release();
    if (macros == nullptr)
        return;
    macros->DeclareMacro("SPRITE_PARTICLE", "1");
    if (texture != nullptr && texture->HasSeparateAlpha())
        macros->DeclareMacro("SEPARATE_ALPHA_TEX", "TRUE");
    render::ITechnique* made = renderer->CreateTechnique(file.c_str(), name, macros.get(), false, nullptr);
    if (made == nullptr)
        return;
    material = renderer->CreateMaterialFromTechnique(made);
    made->Release();
}

void FxTexture::Release() {
    if (texture != nullptr)
        texture->Release();
    texture = nullptr;
    if (material != nullptr)
        material->Release();
    material = nullptr;
    prepared = false;
}

}  // namespace zubo::world
