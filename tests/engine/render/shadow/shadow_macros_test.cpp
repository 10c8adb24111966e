// The scripts' shadow switch: the manager's flags and, with the rebuild, the shadow macros laid over
// the materials of the material manager that declare them.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/material/material.h"
#include "engine/material/material_mgr.h"
#include "engine/material/material_services.h"
#include "engine/render/shader_macro.h"
#include "shadow_rig.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_technique.h"

namespace zubo::render::shadow_test {
namespace {

// A technique whose effect declares the given macros.
class DeclaringTechnique final : public testing::NullTechnique {
public:
    // In the initialiser list fullName inside the parentheses is the parameter, which is moved
    // into the member of the same name. Only the pairs given here are declared.
    DeclaringTechnique(std::string fullName, const ShaderMacro::Pairs& declared)
        : fullName(std::move(fullName)), macros(ShaderMacro::Create()) {
        for (const auto& [key, value] : declared) {
            macros->DeclareMacro(key.c_str(), value.c_str());
        }
    }
    const char* GetName() override { return fullName.c_str(); }
    ShaderMacro* GetMacros() override { return macros.get(); }

    std::string fullName;
    ShaderMacroPtr macros;
};

// Journals every technique the materials remake, with the shadow macros it was asked with.
class RemakingRenderer final : public testing::NullRenderer {
public:
    ITechnique* CreateTechnique(const char* file, const char* technique, ShaderMacro* macros, bool cachedOnly,
                                const char*) override {
        // A lookup limited to the cache finds nothing and is not journalled, so remade lists just
        // the techniques that really had to be made.
        if (cachedOnly) {
            return nullptr;
        }
        std::string line = std::string(file) + "::" + technique;
        for (const char* name : {"SHADOW_MAP_ENABLE", "SHADOW_MAP_ENABLE_SOFT"}) {
            // A dash stands for a macro that is not declared, and also for a call without any
            // macro set.
            const char* value = macros != nullptr ? macros->GetMacro(name) : nullptr;
            line += std::string(" ") + name + "=" + (value != nullptr ? value : "-");
        }
        remade.push_back(line);
        ShaderMacro::Pairs pairs;
        if (macros != nullptr) {
            macros->GetMacroPairs(pairs);
            // Drops the last entry that GetMacroPairs delivers, so it is not declared on the new
            // technique. The list must hold at least one entry, since pop_back on an empty one is
            // undefined.
            pairs.pop_back();
        }
        // The new technique declares the macros it was asked with, so a material remade once still
        // declares the shadow macros when a later case changes them again.
        return &techniques.emplace_back(std::string(file) + "::" + technique, pairs);
    }
    std::deque<DeclaringTechnique> techniques;
    std::vector<std::string> remade;
};

class ShadowMacrosTest : public ::testing::Test {
protected:
    // The renderer is registered and the material services are handed to the manager before any
    // test runs, as EnableShadowMap reaches the two materials made here through them.
    ShadowMacrosTest() {
        SetEngineInterface(EngineInterface::kRenderer, static_cast<IRenderer*>(&renderer));
        ShadowMapMgr::Services services = rig.manager.GetServices();
        services.materials = &MaterialServices::Instance();
        rig.manager.SetServices(services);
        shadowed = MaterialMgr::Instance().CreateMaterialFromTechnique(&shadowedEffect);
        plain = MaterialMgr::Instance().CreateMaterialFromTechnique(&plainEffect);
    }
    // The materials are released and the manager emptied while the renderer is still registered
    // and the techniques, all members, still exist.
    ~ShadowMacrosTest() override {
        shadowed->Release();
        plain->Release();
        MaterialMgr::Instance().DestroyAll();
        SetEngineInterface(EngineInterface::kRenderer, nullptr);
    }
    // Joins the two values with a space: "TRUE 1" when both are set, "- -" when the material
    // declares neither.
    std::string Macros(Material& material) {
        std::string text;
        for (const char* name : {"SHADOW_MAP_ENABLE", "SHADOW_MAP_ENABLE_SOFT"}) {
            const char* value = material.GetMacros()->GetMacro(name);
            text += std::string(text.empty() ? "" : " ") + (value != nullptr ? value : "-");
        }
        return text;
    }

    ShadowRig rig;
    RemakingRenderer renderer;
    DeclaringTechnique shadowedEffect{"fx\\lit.fx::T",
                                      {{"SHADOW_MAP_ENABLE", "FALSE"}, {"SHADOW_MAP_ENABLE_SOFT", "0"}}};
    DeclaringTechnique plainEffect{"fx\\unlit.fx::T", {{"FOG", "TRUE"}}};
    Material* shadowed = nullptr;
    Material* plain = nullptr;
};

// The cases run in order on one manager, so each starts from the flags and macros the one before
// left. After the second, the flags are off while the materials still say "TRUE 1". The third asks
// for the rebuild but changes no flag, so that stays. The fourth changes soft alone, yet both
// macros are laid and SHADOW_MAP_ENABLE catches up with FALSE.
TEST_F(ShadowMacrosTest, AChangedSwitchWithTheRebuildReachesTheMaterialsThatDeclareTheMacros) {
    struct Case {
        bool enable, rebuild, soft;
        bool enabledAfter, softAfter;
        const char* macrosAfter;
        std::vector<std::string> remade;
    };
    const Case cases[] = {
        // Soft changes from the manager's start: both macros are laid, the declarer remakes its technique.
        {true, true, true, true, true, "TRUE 1", {"fx\\lit.fx::T SHADOW_MAP_ENABLE=TRUE SHADOW_MAP_ENABLE_SOFT=1"}},
        // Without the rebuild only the flags change.
        {false, false, false, false, false, "TRUE 1", {}},
        // Neither flag changes: the rebuild asked for does not run.
        {false, true, false, false, false, "TRUE 1", {}},
        {false, true, true, false, true, "FALSE 1", {"fx\\lit.fx::T SHADOW_MAP_ENABLE=FALSE SHADOW_MAP_ENABLE_SOFT=1"}},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so an empty list expected means that this call remade nothing.
        renderer.remade.clear();
        rig.manager.EnableShadowMap(c.enable, c.rebuild, c.soft);
        EXPECT_EQ(rig.manager.IsEnabled(), c.enabledAfter) << c.macrosAfter;
        EXPECT_EQ(rig.manager.IsSoft(), c.softAfter) << c.macrosAfter;
        EXPECT_EQ(Macros(*shadowed), c.macrosAfter);
        EXPECT_EQ(renderer.remade, c.remade) << c.macrosAfter;
        EXPECT_EQ(Macros(*plain), "- -") << "a material that does not declare them gets none";
    }
}

// The call asks for both flags to change, enabled to false and soft to true, with the rebuild.
// Both must keep their starting values, so the whole request is dropped and not just the part
// about soft shadows.
TEST(ShadowMacros, NothingChangesWithoutDeviceDepthTextures) {
    ShadowRig rig({6, false, true, true});
    rig.manager.EnableShadowMap(false, true, true);
    EXPECT_TRUE(rig.manager.IsEnabled());
    EXPECT_FALSE(rig.manager.IsSoft());
}

}  // namespace
}  // namespace zubo::render::shadow_test
