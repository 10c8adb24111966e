// What a caster brings to its shadow draw: the textures of its material copied into its variant, and
// its instance inputs handed to the geometry for that draw only, on the recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/effect_technique.h"
#include "engine/material/material.h"
#include "engine/material/material_instance.h"
#include "engine/material/material_mgr.h"
#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/render/i_geometry_renderer.h"
#include "engine/render/render_context.h"
#include "engine/render/shader_macro.h"
#include "engine/render/shadow/dir_light_shadow_map.h"
#include "engine/render/shadow/i_shadow_variants.h"
#include "engine/render/shadow/shadow_variant_cache.h"
#include "engine/render/texture/virtual_texture.h"
#include "engine/utils/hashing.h"
#include "shadow_rig.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_technique.h"
#include "tests/support/null_texture.h"

namespace zubo::render::shadow_test {
namespace {

// Checks both halves of a shadow draw's input. The texture tests run the real variant cache over
// materials of the global material manager, with a renderer whose techniques are plain parameter
// tables, and look at what the variant's table holds afterwards. The draw tests put one fixed
// variant and a recording geometry renderer behind a direction map, then read the draw arguments
// and the device's log. The material manager and the registered renderer are process-wide, so the
// texture fixture must undo both when it ends.
class CountedTexture final : public zubo::testing::NullTexture {
public:
    // Changes the count and never deletes, so the textures can be plain members of the fixture
    // whatever the materials release.
    void AddRef() override { ++references; }
    void Release() override { --references; }
    // Starts at one for the fixture's own hold on the texture.
    int references = 1;
};

// A technique whose parameter table holds the named parameters of the given types; its macro set
// declares what the variant cache sets.
class TableTechnique final : public zubo::testing::NullTechnique {
public:
    explicit TableTechnique(const std::vector<std::pair<const char*, uint32_t>>& params)
        : macros(ShaderMacro::Create()), table(ParamTable::Create()) {
        // Declared with empty values, so the keys exist before a variant cache sets them.
        for (const char* key : {"GPU_SKIN_ENABLE", "ALPHA_TEST_ENABLE", "INSTANCE_TYPE"}) {
            macros->DeclareMacro(key, "");
        }
        for (const auto& [name, type] : params) {
            table->AddParam(name, 0, type, 1);
        }
    }
    // The table is a raw pointer holding the reference from Create and has to be released by hand,
    // while the macros release themselves through their smart pointer.
    ~TableTechnique() override { table->Release(); }
    ShaderMacro* GetMacros() override { return macros.get(); }
    ParamTable* GetParamTable() override { return table; }

    ShaderMacroPtr macros;
    ParamTable* table;
};

// Shadow variants over a table of their own; materials come from the material manager.
class VariantRenderer final : public zubo::testing::NullRenderer {
public:
    // Ignores its arguments, so whatever is asked for is a new technique with the same three
    // textures. The deque keeps the earlier ones at their addresses.
    ITechnique* CreateTechnique(const char*, const char*, ShaderMacro*, bool, const char*) override {
        return &techniques.emplace_back(std::vector<std::pair<const char*, uint32_t>>{
            {"DiffuseMap", kParamTexture}, {"SpecularMap", kParamTexture}, {"NormalMap", kParamTexture}});
    }
    IMaterial* CreateMaterialFromTechnique(ITechnique* technique) override {
        // Goes through the manager so that the variant is a real Material with a default instance,
        // which TextureOf needs to look inside it.
        return MaterialMgr::Instance().CreateMaterialFromTechnique(technique);
    }
    std::deque<TableTechnique> techniques;
};

class ShadowCasterTexturesTest : public ::testing::Test {
protected:
    ShadowCasterTexturesTest() { SetEngineInterface(EngineInterface::kRenderer, static_cast<IRenderer*>(&renderer)); }
    // The cache goes first, while the manager still has its materials, and the renderer is
    // unregistered last. The techniques are members, here or inside the renderer, and so outlive
    // this body and are still there when DestroyAll runs.
    ~ShadowCasterTexturesTest() override {
        variants.reset();
        MaterialMgr::Instance().DestroyAll();
        SetEngineInterface(EngineInterface::kRenderer, nullptr);
    }

    // The texture the material's table holds under the name, or null.
    static ITexture* TextureOf(IMaterial* material, const char* name) {
        // Anything that is not a Material, null included, ends up with a null table and so a null
        // result. The same null is returned for an unknown name and for a parameter with no
        // texture set.
        auto* shared = dynamic_cast<Material*>(material);
        ParamTable* table = shared != nullptr ? shared->GetDefaultInstance().GetParamTable() : nullptr;
        IVirtualTexture* texture = nullptr;
        if (table == nullptr || !table->GetTexture(common::HashString(name), texture) || texture == nullptr) {
            return nullptr;
        }
        return texture->GetTexture();
    }

    VariantRenderer renderer;
    // Default member initialisers run before the constructor's body, so the cache is built before
    // the renderer is registered and takes it by reference instead.
    std::unique_ptr<ShadowVariantCache> variants = std::make_unique<ShadowVariantCache>(renderer);
    // The caster's effect has a float where the shadow effect has a normal map, and a texture the
    // shadow effect lacks.
    TableTechnique casterEffect{{{"DiffuseMap", kParamTexture},
                                 {"SpecularMap", kParamTexture},
                                 {"NormalMap", kParamFloat},
                                 {"DetailMap", kParamTexture}}};
    CountedTexture diffuse;
    CountedTexture specular;
    // Set on the instance only, to tell its texture from the parent's diffuse one.
    CountedTexture own;
    CountedTexture detail;
};

// Asks for the variant twice, first for a material and then for an instance of it that replaces
// one texture, and reads the variant's table after each.
TEST_F(ShadowCasterTexturesTest, TexturesOfTheSameNameAndTypeReachTheVariantAndAnInstancesOwnLieOverItsParents) {
    Material* material = MaterialMgr::Instance().CreateMaterialFromTechnique(&casterEffect);
    ASSERT_NE(material, nullptr);
    for (const auto& [name, texture] :
         {std::pair{"DiffuseMap", &diffuse}, std::pair{"SpecularMap", &specular}, std::pair{"DetailMap", &detail}}) {
        // DetailMap is set as well although the shadow effect has no such parameter, so the copy
        // has to pass over a texture with nowhere to go.
        material->SetTexture(common::HashString(name), texture, name);
    }
    RenderContext caster;
    caster.SetMaterial(material);
    IMaterial* variant = variants->GetVariant(caster);
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(TextureOf(variant, "DiffuseMap"), &diffuse);
    EXPECT_EQ(TextureOf(variant, "SpecularMap"), &specular);
    EXPECT_EQ(TextureOf(variant, "NormalMap"), nullptr) << "a float of that name is not a texture";

    MaterialInstance* instance = MaterialMgr::Instance().CreateInstance(material);
    ASSERT_NE(instance, nullptr);
    instance->SetTexture(common::HashString("DiffuseMap"), &own, "DiffuseMap");
    caster.SetMaterial(instance);
    // The two casters share a variant, so each GetVariant call lays the caster's textures over
    // those of the one before. DiffuseMap goes from diffuse to own here, which means the variant's
    // textures fit only the caster it was last fetched for.
    ASSERT_EQ(variants->GetVariant(caster), variant) << "one variant for both";
    EXPECT_EQ(TextureOf(variant, "DiffuseMap"), &own);
    EXPECT_EQ(TextureOf(variant, "SpecularMap"), &specular) << "from the parent";
    // The context drops the instance before the test releases it, and the instance goes before the
    // parent it was made from.
    caster.SetMaterial(nullptr);
    instance->Release();
    material->Release();
}

// Records each geometry draw's argument and issues one device draw for it.
class RecordingGeometryRenderer final : public IGeometryRenderer {
public:
    explicit RecordingGeometryRenderer(device::ZuboDevice& device) : device(device) {}
    // The argument is noted before the device draw, so arguments grows by one with each "Draw" in
    // the device's log.
    bool Draw(const RenderGeometry&, uint32_t drawArgument) override {
        arguments.push_back(drawArgument);
        device.Draw(nullptr);
        return true;
    }
    std::vector<uint32_t> arguments;

private:
    device::ZuboDevice& device;
};

// Every caster's variant is a material over one technique of the material tests' fixtures.
class OneVariant final : public IShadowVariants {
public:
    // The material is built over the caller's technique, which the fixture keeps alive longer by
    // declaring it first.
    explicit OneVariant(EffectTechnique& technique) : material(&technique) {}
    IMaterial* GetVariant(RenderContext&) override { return &material; }
    void SetParameter(const char*, float) override {}
    void SetDefinedMacro(const char*, const char*) override {}
    material_test::ParamMaterial material;
};

// A direction map on the recording device whose casters draw with one technique of the material
// tests' fixtures through a recording geometry renderer.
class ShadowCasterDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallRenderMethods();
        technique = material_test::LoadSemanticTechnique(host, "fx/no_world.zfx", "Main");
        ASSERT_NE(technique, nullptr);
        variants = std::make_unique<OneVariant>(*technique);
        // The same object fills two of the service slots, so every variant the map asks for, from
        // either slot, is the one material.
        rig.manager.SetServices({rig.targets.get(), rig.textures.get(), variants.get(), variants.get()});
        sun->SetShadowQuality(0);
        sun->SetShadowActive(1);
        sun->EnableShadow(true);
        // The cast holds because the light was made as kDirectionLight. The map is fetched after
        // EnableShadow and then created, once the services it draws with are in place.
        map = static_cast<DirLightShadowMap*>(sun->GetShadowMap());
        map->Create();
        for (RenderContext* caster : {&instanced, &single}) {
            caster->SetMaterial(&variants->material);
            caster->GetDrawInputs().geometryRenderer = &geometry;
        }
    }
    // Both contexts let go of the material while OneVariant, which holds it by value, still
    // exists.
    void TearDown() override {
        for (RenderContext* caster : {&instanced, &single}) {
            caster->SetMaterial(nullptr);
        }
    }

    // Declared first and so destroyed last, as the hosts and the geometry renderer below are built
    // on its device.
    ShadowRig rig;
    material_test::StandInHost host{rig.Device(), material_test::TechniqueFixtures()};
    material_test::StandInDrawHost drawHost{rig.Device()};
    std::unique_ptr<EffectTechnique> technique;
    std::unique_ptr<OneVariant> variants;
    PooledLight sun{kDirectionLight};
    DirLightShadowMap* map = nullptr;
    RecordingGeometryRenderer geometry{rig.Device()};
    RenderContext instanced;
    RenderContext single;
};

// Two casters give three draws: the instanced one draws once for each pending value, 4 and 9, and
// its argument 7 is unused, while the single one has nothing pending and draws with its argument
// 5.
TEST_F(ShadowCasterDrawTest, TheCastersInstanceInputsServeItsShadowDrawAndStayForTheMainOne) {
    instanced.GetDrawInputs().pendingInstances = {4, 9};
    map->GetSceneContext().AddRenderContextEx(&instanced, 7, false);
    map->GetSceneContext().AddRenderContextEx(&single, 5, false);
    rig.manager.RenderShadowMaps();

    std::vector<uint32_t> drawn = geometry.arguments;
    // Sorted because the order in which the map draws its casters is not what is tested here.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<uint32_t>{4, 5, 9})) << "the pending values in place of the argument 7";
    // The shadow draw must not use the values up, as the main draw of the same context reads them
    // later.
    EXPECT_EQ(instanced.GetDrawInputs().pendingInstances, (std::vector<uint32_t>{4, 9}));
}

TEST_F(ShadowCasterDrawTest, AnEmptySceneContextIsClearedButNotDrawn) {
    // Added for the first frame only. The second render below finds the scene context empty
    // because rendering has used the caster up.
    map->GetSceneContext().AddRenderContext(&single);
    rig.manager.RenderShadowMaps();
    ASSERT_EQ(geometry.arguments.size(), 1u);
    ASSERT_TRUE(map->NeedsClear());
    // Emptied between the frames, so the counts below belong to the second render alone.
    rig.Device().log->Clear();
    rig.manager.RenderShadowMaps();
    EXPECT_EQ(rig.Device().log->Count("Clear"), 1u) << "what was drawn last frame is cleared";
    for (const char* name : {"ApplyRenderState", "ApplySamplerState", "Draw"}) {
        EXPECT_EQ(rig.Device().log->Count(name), 0u) << name << ": nothing is set up for casters there are none of";
    }
    EXPECT_EQ(geometry.arguments.size(), 1u);
}

}  // namespace
}  // namespace zubo::render::shadow_test
