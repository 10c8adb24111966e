#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/shader_macro.h"
#include "engine/world/sfx/sfx_render_res.h"
#include "tests/support/loaded_virtual_texture.h"
#include "tests/support/null_renderer.h"

namespace zubo::world::testing {

// The engine's renderer while it lives: its texture loads give the texture the test chose (one more
// reference), none when it chose none, and note the names asked for; its techniques and materials are
// the ones the test chose (a material with one more reference), none by default; the techniques asked
// for are noted as "file technique" and, with a macro set, its "SPRITE_PARTICLE" and
// "SEPARATE_ALPHA_TEX" values; an instance of a material is the instance the test chose; its virtual
// textures hold the given texture in the area and of the kind the test set.
class TextureGiver final : public zubo::testing::NullRenderer {
public:
    TextureGiver() { SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(this)); }
    // What the effects' shared draw resources took from this renderer stays out of the next test.
    ~TextureGiver() override {
        SfxRenderRes::Instance().ReleaseAll();
        SetEngineInterface(EngineInterface::kRenderer, nullptr);
    }
    render::ITexture* LoadTexture(const char* name, int32_t, int32_t, int32_t, common::AsyncData**, int32_t) override {
        loads.emplace_back(name);
        if (give != nullptr)
            give->AddRef();
        return give;
    }

    render::ITechnique* CreateTechnique(const char* file, const char* name, render::ShaderMacro* macros, bool,
                                        const char*) override {
        std::string asked = std::string(file) + " " + name;
        if (macros != nullptr) {
            for (const char* key : {"SPRITE_PARTICLE", "SEPARATE_ALPHA_TEX"}) {
                const char* value = macros->GetMacro(key);
                asked += std::string(" ") + key + "=" + (value != nullptr ? value : "-");
            }
        }
        techniques.push_back(std::move(asked));
        if (technique != nullptr)
            technique->AddRef();
        return technique;
    }
    render::IMaterial* CreateMaterialInstance(render::IMaterial* source) override {
        instanceSources.push_back(source);
        if (instance != nullptr)
            instance->AddRef();
        return instance;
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
    render::IMaterial* instance = nullptr;
    std::vector<std::string> loads;
    std::vector<std::string> techniques;
    std::vector<render::IMaterial*> instanceSources;
};

}  // namespace zubo::world::testing
