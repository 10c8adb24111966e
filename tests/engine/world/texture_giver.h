#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/i_texture.h"
#include "tests/support/loaded_virtual_texture.h"
#include "tests/support/null_renderer.h"

namespace zubo::world::testing {

// The engine's renderer while it lives: its texture loads give the texture the test chose (one more
// reference), none when it chose none, and note the names asked for; its techniques and materials are
// the ones the test chose (a material with one more reference), none by default; its virtual textures hold
// the given texture in the area and of the kind the test set.
class TextureGiver final : public zubo::testing::NullRenderer {
public:
    TextureGiver() { SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(this)); }
    ~TextureGiver() override { SetEngineInterface(EngineInterface::kRenderer, nullptr); }
    render::ITexture* LoadTexture(const char* name, int32_t, int32_t, int32_t, common::AsyncData**, int32_t) override {
        loads.emplace_back(name);
        if (give != nullptr)
            give->AddRef();
        return give;
    }

    render::ITechnique* CreateTechnique(const char*, const char*, render::ShaderMacro*, bool, const char*) override {
        return technique;
    }
    render::IMaterial* CreateMaterialFromTechnique(render::ITechnique*) override {
        if (material != nullptr)
            material->AddRef();
        return material;
    }

    bool SupportsSoftParticles() override { return softParticles; }
    bool WantsProjectedSize() override { return projectedSizes; }
    // The texture it gives in a virtual texture of the area and kind set here.
    render::IVirtualTexture* CreateVirtualTexture(const char* path, bool, bool, bool) override {
        render::ITexture* texture = LoadTexture(path, 1, 0, 0, nullptr, 0);
        made = texture != nullptr ? new zubo::testing::LoadedVirtualTexture(texture, area, virtualType) : nullptr;
        return made;
    }

    render::ITexture* give = nullptr;
    bool softParticles = false;
    bool projectedSizes = false;
    std::array<float, 4> area{0.0f, 0.0f, 1.0f, 1.0f};
    uint32_t virtualType = 0;
    // The last virtual texture made; the description holds it.
    zubo::testing::LoadedVirtualTexture* made = nullptr;
    render::ITechnique* technique = nullptr;
    render::IMaterial* material = nullptr;
    std::vector<std::string> loads;
};

}  // namespace zubo::world::testing
