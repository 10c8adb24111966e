/*
 * Loads a description's texture and optional material on first demand and holds them until
 * Release. Prepare obtains the texture before it calls MakeMaterial, which looks at the texture's
 * alpha to choose the shader macros. The virtual texture and the material are references to give
 * back, while the texture pointer is only borrowed from the virtual texture. Release puts every
 * field back to its starting value, so Prepare can run again.
 */
#include "engine/world/sfx/fx_texture.h"

#include <cstring>
#include <string>

#include "engine/game/engine_interfaces.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_material.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/i_virtual_texture.h"
#include "engine/render/shader_macro.h"
#include "engine/utils/log_front.h"

namespace zubo::world {
namespace {

constexpr const char* kTechniqueSeparator = "::";

}  // namespace

FxTexture::~FxTexture() { Release(); }

render::ITexture* FxTexture::Prepare(const char* name, const char* technique) {
    // Also answers null after a failed load, so the warning is not repeated on each call.
    if (prepared)
        return texture;
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    // Leaves prepared unset, so a call made before the renderer exists can still succeed later.
    if (name == nullptr || name[0] == '\0' || renderer == nullptr)
        return nullptr;
    prepared = true;
    // A texture packed into an atlas draws from its area; thumbnails and levels of detail as the
    // renderer's settings have them.
    virtualTexture = renderer->CreateVirtualTexture(name, true, true, true);
    texture = virtualTexture != nullptr ? virtualTexture->GetTexture() : nullptr;
    if (texture == nullptr) {
        common::LogWarning("Failed to load fx's texture file %s!", name);
    } else {
        virtualTexture->GetRect(&atlasArea[0], &atlasArea[1], &atlasArea[2], &atlasArea[3]);
    }
    // Made even when the texture failed to load; the material then simply goes without the
    // separate alpha macro.
    if (technique != nullptr && technique[0] != '\0')
        MakeMaterial(technique);
    return texture;
}

uint32_t FxTexture::GetVirtualType() const { return virtualTexture != nullptr ? virtualTexture->GetVirtualType() : 0; }

void FxTexture::AddProjectedSize(float ratio) {
    // Doubles as the null check: without a virtual texture the type is 0, which is not
    // kThumbnailType.
    if (GetVirtualType() == kThumbnailType)
        virtualTexture->AddProjectedSize(ratio);
}

void FxTexture::MakeMaterial(const char* technique) {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    // The first separator splits the text: "a/b.fx::glow" gives the file "a/b.fx" and the
    // technique "glow". Text without one makes no material.
    const char* separator = std::strstr(technique, kTechniqueSeparator);
    if (renderer == nullptr || separator == nullptr)
        return;
    const std::string file(technique, separator);
    const char* name = separator + std::strlen(kTechniqueSeparator);
    // The particle path of the effect's shaders chosen, on an empty set: the one a technique asked for
    // without macros holds, so no technique is made only to be read.
    const render::ShaderMacroPtr macros(render::ShaderMacro::Create());
    if (macros == nullptr)
        return;
    macros->DeclareMacro("SPRITE_PARTICLE", "1");
    if (texture != nullptr && texture->HasSeparateAlpha())
        macros->DeclareMacro("SEPARATE_ALPHA_TEX", "TRUE");
    render::ITechnique* made = renderer->CreateTechnique(file.c_str(), name, macros.get(), false, nullptr);
    if (made == nullptr)
        return;
    material = renderer->CreateMaterialFromTechnique(made);
    // Gives back the reference CreateTechnique returned, whether or not a material came of it.
    made->Release();
}

void FxTexture::Release() {
    if (virtualTexture != nullptr)
        virtualTexture->Release();
    // Nulling the pointers makes a second Release harmless, as when the destructor follows an
    // explicit call.
    virtualTexture = nullptr;
    texture = nullptr;
    atlasArea = {0.0f, 0.0f, 1.0f, 1.0f};
    if (material != nullptr)
        material->Release();
    material = nullptr;
    prepared = false;
}

}  // namespace zubo::world
