#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/fx/define_map.h"
#include "engine/fx/effect_compiler.h"
#include "engine/material/render_effect.h"
#include "engine/render/shader_macro.h"
#include "tests/engine/material/effect_mgr_test_support.h"

namespace zubo::render {
namespace {

// What the last compile was handed.
struct Compile {
    std::string prefix;
    std::map<std::string, uint32_t> defines;
    std::string sourcePath;
};
// Global because the compiler hook is a plain function pointer and cannot carry state of its own.
Compile g_last;

// Stands in for the effect-source compiler: takes note of its input and makes an empty effect.
int NotingFrontEnd(const fx::EffectFrontEndInput& input, fx::Effect&) {
    // The defines are copied out, as the input is lent only for the call. Returning 0 counts as
    // success, which Make relies on to get an effect.
    g_last = {input.shaderMapKeyPrefix, input.defines->GetValues(), input.sourcePath};
    return 0;
}

class EffectMgrDefinesTest : public material_test::EffectMgrFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, because the files below go into its resource folder.
        EffectMgrFixture::SetUp();
        fx::SetEffectFrontEnd(&NotingFrontEnd);
        g_last = {};
        res.folder.Write("fx/a.zfx", "effect");
        res.folder.Write("fx/m.qrx", "material tool effect");
    }

    // Compiles and gives the effect back at once.
    void Make(const char* file, ShaderMacro* macros) {
        Effect* effect = effects.CreateObj(file, macros, std::shared_ptr<fx::PipelineContext>());
        ASSERT_NE(effect, nullptr);
        // Without this release a second Make with the same file and macros could share the effect,
        // and g_last would still show the earlier compile.
        effect->Release();
    }
};

TEST_F(EffectMgrDefinesTest, QualityLevelReplacesOnlyASuppliedMacro) {
    host.effectQuality = 3;
    ShaderMacro supplied;
    // The supplied "0" gives way to the host's 3; without a supplied macro the level is not added
    // at all.
    supplied.AddMacro("SP_QUALITY_LEVEL", "0");
    Make("fx/a.zfx", &supplied);
    EXPECT_EQ(g_last.defines.at("SP_QUALITY_LEVEL"), 3U);
    ShaderMacro other;
    other.AddMacro("USE_FOG", "1");
    Make("fx/a.zfx", &other);
    EXPECT_FALSE(g_last.defines.contains("SP_QUALITY_LEVEL"));
    EXPECT_EQ(g_last.defines.at("USE_FOG"), 1U);
    Make("fx/a.zfx", nullptr);
    EXPECT_FALSE(g_last.defines.contains("SP_QUALITY_LEVEL"));
}

TEST_F(EffectMgrDefinesTest, QualityAndHdrTablesAndThePlatformEnterEveryCompile) {
    host.LoadTables(
        "<Quality><Level0><Q value='1'/></Level0><Level1><Q value='7'/><SHADOWS value='2'/></Level1>"
        "<HdrPipelineMacros><HDR_A value='1'/><HDR_B value='6'/></HdrPipelineMacros></Quality>");
    ShaderMacro macros;
    macros.AddMacro("Q", "99");
    Make("fx/a.zfx", &macros);
    // The quality in force picks Level1, whose 7 wins over the caller's 99. With HDR off the HDR
    // values arrive with their lowest bit flipped: 1 becomes 0 and 6 becomes 7.
    EXPECT_EQ(g_last.defines.at("Q"), 7U);
    EXPECT_EQ(g_last.defines.at("SHADOWS"), 2U);
    EXPECT_EQ(g_last.defines.at("HDR_A"), 0U);
    EXPECT_EQ(g_last.defines.at("HDR_B"), 7U);
    // No macro_const.xml: the platform constant is not known.
    EXPECT_EQ(g_last.defines.at("PLATFORM"), 0xFFFFFFFFU);
    host.hdr = true;
    host.renderQuality = 0;
    Make("fx/a.zfx", &macros);
    // Level0 has no SHADOWS, so nothing is carried over from Level1; with HDR on, the table's HDR
    // values pass unchanged.
    EXPECT_EQ(g_last.defines.at("Q"), 1U);
    EXPECT_FALSE(g_last.defines.contains("SHADOWS"));
    EXPECT_EQ(g_last.defines.at("HDR_A"), 1U);
    EXPECT_EQ(g_last.defines.at("HDR_B"), 6U);
}

TEST_F(EffectMgrDefinesTest, MaterialToolEffectsFindTheirShaderMapsByVertexFactory) {
    struct Case {
        int32_t usage;
        const char* prefix;
    };
    // The usage number selects the folder, and 13 shows the fallback for a usage without a vertex
    // factory folder of its own.
    for (const Case& test : {Case{5, "VertexFactory/GPUSkinnedMesh/"}, Case{1, "VertexFactory/StaticMesh/"},
                             Case{12, "VertexFactory/Terrain/"}, Case{13, "ShaderMap/"}}) {
        ShaderMacro macros;
        macros.SetUsage(test.usage);
        Make("fx/m.qrx", &macros);
        EXPECT_EQ(g_last.prefix, test.prefix) << test.usage;
    }
    // Without macros the prefix is the same as for usage 1.
    Make("fx/m.qrx", nullptr);
    EXPECT_EQ(g_last.prefix, "VertexFactory/StaticMesh/");
    ShaderMacro skinned;
    skinned.SetUsage(5);
    // The prefix belongs to .qrx files; a .zfx file gets none even with a skinned usage.
    Make("fx/a.zfx", &skinned);
    EXPECT_EQ(g_last.prefix, "");
}

}  // namespace
}  // namespace zubo::render
