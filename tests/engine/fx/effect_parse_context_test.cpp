/*
 * Compiles short effect texts from string literals and inspects the tree that comes back: which
 * render states, sampler records and shader sources land on the effect, its techniques and their
 * passes. States of the effect and technique scopes are held until a later header applies them,
 * which explains most of the expected maps. CompileSource returns the effect with its error count
 * and log, and Node then picks one technique or pass out of it. Two tests pass a MemoryOpener,
 * whose map takes the place of files on disk.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "effect_test_support.h"
#include "engine/fx/effect.h"
#include "engine/fx/pass.h"
#include "engine/fx/shader_source.h"
#include "engine/fx/states.h"
#include "zfx_test_support.h"

namespace zubo::fx {
namespace {

using testing::Contents;
using testing::StateMap;

using testing::CompileSource;

// Children count from 1, so technique 1 is the first in the text, while pass 0 selects the
// technique itself: (1, 0) is technique T and (1, 2) its second pass. Both must exist, as the
// pointers are dereferenced unchecked. The reference points into the effect, so the compile result
// has to outlive it.
const BaseEffect& Node(const Effect& effect, uint32_t technique, uint32_t pass) {
    const BaseEffect& owner = *effect.GetChild(technique);
    return pass == 0 ? owner : *owner.GetChild(pass);
}

TEST(EffectParseContext, PassesInheritStatesAndOverrideSome) {
    const auto result = CompileSource(
        "CullMode = CullBack; ZFunc = CmpLess;\n"
        "technique T { EnableZWritable = false; pass A { } pass B { CullMode = CullNone; } }");
    EXPECT_EQ(result.errors, 0);
    // Key 1 is ZFunc, 2 is EnableZWritable and 32 is CullMode. The technique adds {2, 0} to the
    // effect's two states, pass A takes the sum unchanged, and pass B replaces key 32 alone,
    // turning its 2 into 0.
    const StateMap inherited = {{1, 2}, {2, 0}, {32, 2}};
    EXPECT_EQ(Contents(result.effect->GetRenderStates()), (StateMap{{1, 2}, {32, 2}}));
    EXPECT_EQ(Contents(Node(*result.effect, 1, 0).GetRenderStates()), inherited);
    EXPECT_EQ(Contents(Node(*result.effect, 1, 1).GetRenderStates()), inherited);
    EXPECT_EQ(Contents(Node(*result.effect, 1, 2).GetRenderStates()), (StateMap{{1, 2}, {2, 0}, {32, 0}}));
}

TEST(EffectParseContext, NodesWithoutStatementsGetNoBlocks) {
    const auto result = CompileSource("technique T { pass P { } }");
    // A node without states has a null block, not an empty one, so readers must test the pointer.
    EXPECT_EQ(result.effect->GetRenderStates(), nullptr);
    EXPECT_EQ(Node(*result.effect, 1, 0).GetRenderStates(), nullptr);
    EXPECT_EQ(Node(*result.effect, 1, 1).GetRenderStates(), nullptr);
    EXPECT_EQ(Node(*result.effect, 1, 1).GetSamplerStatesCount(), 0U);
}

TEST(EffectParseContext, StatesWaitForTheNextHeader) {
    // No technique: the effect never receives its own states; a technique without passes neither.
    EXPECT_EQ(CompileSource("CullMode = CullBack;").effect->GetRenderStates(), nullptr);
    const auto lonely = CompileSource("technique T { CullMode = CullBack; }");
    EXPECT_EQ(Node(*lonely.effect, 1, 0).GetRenderStates(), nullptr);
}

// Applying the effect-wide scope again at a later technique rewrites the states earlier passes set;
// shipped sources and compiled caches hold exactly this.
TEST(EffectParseContext, LaterHeadersOverwriteEarlierNodes) {
    const auto result = CompileSource(
        "CullMode = CullBack;\n"
        "technique A { pass P { CullMode = CullNone; } }\n"
        "technique B { pass Q { } }");
    EXPECT_EQ(result.errors, 0);
    // P set key 32 to 0, but the header of technique B applied the effect-wide 2 over it.
    EXPECT_EQ(Contents(Node(*result.effect, 1, 1).GetRenderStates()), (StateMap{{32, 2}}));
    EXPECT_EQ(Contents(Node(*result.effect, 2, 1).GetRenderStates()), (StateMap{{32, 2}}));
}

TEST(EffectParseContext, SamplerRecordsBelowTheIndexStayEmpty) {
    const auto result = CompileSource("technique T { pass P { SamplerFilter[3]; } }");
    const BaseEffect& pass = Node(*result.effect, 1, 1);
    for (uint32_t sampler = 0; sampler < 3; ++sampler) {
        EXPECT_EQ(pass.GetSamplerStates(sampler), nullptr);
    }
    // The assertion ends the test here on null, because the next lines dereference the record.
    ASSERT_NE(pass.GetSamplerStates(3), nullptr);
    uint32_t mipFilter = 0;
    EXPECT_TRUE(pass.GetSamplerStates(3)->Get(2, &mipFilter));
    EXPECT_EQ(mipFilter, 1U);
}

TEST(EffectParseContext, ShaderBindingsReadTheirFiles) {
    testing::MemoryOpener opener;
    opener.files["lit.vs"] = "void main() {}";
    opener.files["lit.ps"] = "float4 main() : COLOR { return 1; }";
    const auto result = CompileSource(
        "technique T { pass P { VertexShader = \"lit.vs\" vs_3_0 VSMain; PixelShader = \"lit.ps\" ps_3_0 PSMain; } }",
        &opener);
    EXPECT_EQ(result.errors, 0);
    // The cast to Pass holds because (1, 1) names a pass, not a technique. Slot 0 is the vertex
    // shader and slot 1 the pixel shader.
    const auto& pass = static_cast<const Pass&>(Node(*result.effect, 1, 1));
    ASSERT_NE(pass.shaderSources[0], nullptr);
    ASSERT_NE(pass.shaderSources[1], nullptr);
    EXPECT_EQ(pass.shaderSources[0]->text, "void main() {}");
    EXPECT_EQ(pass.shaderSources[0]->name, "lit.vs");
    EXPECT_EQ(pass.shaderSources[0]->fullPath, "lit.vs");
    EXPECT_EQ(pass.shaderSources[0]->profile, "vs_3_0");
    EXPECT_EQ(pass.shaderSources[0]->entryPoint, "VSMain");
    EXPECT_EQ(pass.shaderSources[1]->entryPoint, "PSMain");
    EXPECT_NE(pass.shaderSources[1]->defineMap, nullptr);
    EXPECT_FALSE(pass.shaderSources[1]->fromShaderMap);
}

TEST(EffectParseContext, FailedShaderLoadKeepsTheSource) {
    const auto result = CompileSource("technique T { pass P { PixelShader = \"gone.ps\" ps_3_0 main; } }");
    EXPECT_EQ(result.errors, 1);
    const auto& pass = static_cast<const Pass&>(Node(*result.effect, 1, 1));
    // The source object stays on the pass after the failed read, so its name can still be
    // reported.
    ASSERT_NE(pass.shaderSources[1], nullptr);
    EXPECT_EQ(pass.shaderSources[1]->name, "gone.ps");
    ASSERT_EQ(result.errorLog.size(), 2U);
    EXPECT_EQ(result.errorLog[0], "Failed to open shader file gone.ps");
}

TEST(EffectParseContext, DamagedShaderMapIsRefused) {
    testing::MemoryOpener opener;
    opener.files["lit.smp"] = "not a zip archive";
    const auto result = CompileSource("technique T { pass Base { VertexShader = \"lit.smp\" vs_3_0 main; } }", &opener);
    EXPECT_EQ(result.errors, 1);
    const auto& pass = static_cast<const Pass&>(Node(*result.effect, 1, 1));
    ASSERT_NE(pass.shaderSources[0], nullptr);
    // The shader map mark and the uniform info are set even though the archive could not be read.
    EXPECT_TRUE(pass.shaderSources[0]->fromShaderMap);
    EXPECT_NE(pass.shaderSources[0]->uniformInfo, nullptr);
    // The message may stand anywhere in the log, so every line is compared.
    bool named = false;
    for (const std::string& line : result.errorLog) {
        named = named || line == "Failed to create qrx loader with smp file lit.smp.";
    }
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace zubo::fx
