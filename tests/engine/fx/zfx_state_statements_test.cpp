/*
 * Checks which numbered states each render, sampler and texture statement writes into a pass or
 * technique. Most cases wrap a single statement in one technique and pass through InPass, compile
 * it, and read the pass back through OnlyPass. Invalid values matter as much as valid ones: the
 * tables record both the message logged and what is left in the states afterwards.
 */
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>
#include <vector>

#include "effect_test_support.h"
#include "engine/fx/effect.h"
#include "engine/fx/states.h"
#include "zfx_test_support.h"

namespace zubo::fx {
namespace {

using testing::Contents;
using testing::StateMap;

using testing::CompileSource;

// Needs a technique with a pass inside it. The reference points into the effect, so the compile
// result must outlive it.
const BaseEffect& OnlyPass(const Effect& effect) { return *effect.GetChild(1)->GetChild(1); }

// The text before the statement is 23 characters long, so the statement starts at column 24;
// changing it shifts the columns in the expected messages.
std::string InPass(const std::string& statement) { return "technique T { pass P { " + statement + "; } }"; }

struct RenderCase {
    const char* statement;
    // State number to raw 32-bit value. It is the complete content expected, so a state written in
    // excess fails the case too.
    StateMap states;
    int errors;
    const char* message;
};

TEST(ZFXStateStatements, RenderStatementsSetTheirStates) {
    // Float states are compared by their bit pattern, as the state block stores 32-bit integers.
    const uint32_t one = std::bit_cast<uint32_t>(1.0F);
    const uint32_t two = std::bit_cast<uint32_t>(2.0F);
    // Single values can fill two states: StencilRef = 300 is capped to 255 and goes to both 5 and
    // 13. The stencil tuples are stored out of order: BackStencilOperation = (1, 9, 3) puts the
    // third element in 17 and the first in 18, and the invalid 9 leaves 0 in 19. BlendFactor falls
    // back to 6 and 7 element by element, so (1, 16) gives 1 and 7. State 26 is 1 only when four
    // factors are given.
    const RenderCase cases[] = {
        {"RS_CullMode = CullBack", {{32, 2}}, 0, nullptr},
        {"EnableAlphaBlend = true", {{21, 1}}, 0, nullptr},
        {"RS_ZOffsetScale = 0.5", {{3, std::bit_cast<uint32_t>(0.5F)}}, 0, nullptr},
        {"EnableZTest", {{0, 0}}, 0, nullptr},
        {"ZFunc = 9", {{1, 0}}, 1, "[shader] test.zfx(1:32): Value 9 not valid for renderstate 1"},
        {"RS_ZTest = \"yes\"", {{0, 0}}, 1, "[shader] test.zfx(1:35): Renderstate 0 init failed"},
        {"StencilRef = 300",
         {{5, 255}, {13, 255}},
         1,
         "[shader] test.zfx(1:37): StencilRef value must not greater than 255."},
        {"StencilMask = 15", {{6, 15}, {14, 15}}, 0, nullptr},
        {"StencilWriteMask = 1.0", {}, 1, "[shader] test.zfx(1:43): StencilWriteMask needs one int value"},
        {"StencilMask", {}, 1, "[shader] test.zfx(1:24): StencilMask needs one int value"},
        {"StencilOperation = (StencilKeep, StencilKeep, StencilReplace)", {{9, 2}, {10, 0}, {11, 0}}, 0, nullptr},
        {"BackStencilOperation = (1, 9, 3)",
         {{17, 3}, {18, 1}, {19, 0}},
         1,
         "[shader] test.zfx(1:55): BackStencilOperation invalid value!"},
        {"StencilOperation = (1, 2)",
         {{9, 0}, {10, 0}, {11, 0}},
         1,
         "[shader] test.zfx(1:48): StencilOperation needs three element tuple for failop, zfailop and pass op!"},
        {"BlendFactor = (FactorOne, FactorZero)", {{23, 1}, {24, 0}, {26, 0}}, 0, nullptr},
        {"BlendFactor = (1, 0, 2, 3)", {{23, 1}, {24, 0}, {26, 1}, {27, 2}, {28, 3}}, 0, nullptr},
        {"BlendFactor", {{23, 6}, {24, 7}, {26, 0}}, 0, nullptr},
        {"BlendFactor = (1, 16)",
         {{23, 1}, {24, 7}, {26, 0}},
         1,
         "[shader] test.zfx(1:44): BlendFactor invalid value for color!"},
        {"BlendFactor = (1, 2, 3, 99)",
         {{23, 1}, {24, 2}, {26, 1}, {27, 3}, {28, 7}},
         1,
         "[shader] test.zfx(1:50): BlendFactor invalid value for alpha!"},
        {"BlendFactor = 1", {{23, 6}, {24, 7}, {26, 0}}, 1, nullptr},
        {"BlendOperation = (BlendSub, BlendMax)", {{25, 1}, {29, 4}}, 0, nullptr},
        {"BlendOperation = BlendMin", {{25, 3}}, 0, nullptr},
        {"BlendOperation = (1, 2, 3)",
         {{25, 0}},
         1,
         "[shader] test.zfx(1:49): BlendOperation needs one or two element tuple for BlendOp or plus with "
         "BlendAlphaOp"},
        {"BlendOperation = 8", {{25, 0}}, 1, "[shader] test.zfx(1:41): BlendOperation invalid value for color"},
        {"DepthOffset = (1.0, 2.0)", {{3, one}, {4, two}}, 0, nullptr},
        {"DepthOffset = 1.0",
         {{3, 0}, {4, 0}},
         1,
         "[shader] test.zfx(1:38): DepthOffset needs one or two float tuple for ZOffsetScale and ZOffsetUnit"},
        {"DepthOffset", {{3, 0}, {4, 0}}, 0, nullptr},
        {"AlphaFunc = CmpLess", {}, 0, nullptr},
    };
    for (const RenderCase& test : cases) {
        SCOPED_TRACE(test.statement);
        const auto result = CompileSource(InPass(test.statement));
        EXPECT_EQ(result.errors, test.errors);
        EXPECT_EQ(Contents(OnlyPass(*result.effect).GetRenderStates()), test.states);
        if (test.message != nullptr) {
            ASSERT_FALSE(result.errorLog.empty());
            EXPECT_EQ(result.errorLog[0], test.message);
        }
    }
}

// These statements stand outside any technique. They add nothing to the error count, and the
// logged position is that of the value, not of the statement's name.
TEST(ZFXStateStatements, DeprecatedStatementsWarnOnly) {
    const auto result = CompileSource("AlphaFunc = CmpLess;\nEnableAlphaTest = true;\n");
    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(result.warningLog,
              (std::vector<std::string>{"test.zfx(1:13): AlphaFunc renderstate has been deprecated!",
                                        "test.zfx(2:19): EnableAlphaTest renderstate has been deprecated!"}));
}

struct SamplerCase {
    const char* statement;
    unsigned sampler;
    // States the sampler must hold. An empty map means that no state block may exist for that
    // sampler.
    StateMap states;
    int errors;
    const char* message;
};

TEST(ZFXStateStatements, SamplerStatementsSetTheirSampler) {
    // A SamplerFilter without a value sets states 0 to 2 to 1. An unknown filter creates no block,
    // whereas an invalid value for a single state such as SS_MinFilter is logged and stored as 0.
    // Indices 16 and -1 are both refused; the row for -1 looks at sampler 0 because its field is
    // unsigned.
    const SamplerCase cases[] = {
        {"SamplerFilter[2]", 2, {{0, 1}, {1, 1}, {2, 1}}, 0, nullptr},
        {"SamplerFilter[0] = FILTER_ANISOTROPIC", 0, {{0, 1}, {1, 1}, {2, 1}, {7, 3}}, 0, nullptr},
        {"SamplerFilter[0] = FILTER_BILINEAR", 0, {{0, 1}, {1, 1}, {2, 0}}, 0, nullptr},
        {"SamplerFilter[0] = FILTER_POINT", 0, {{0, 0}, {1, 0}, {2, 0}}, 0, nullptr},
        {"SamplerFilter[0] = FILTER_POINTER", 0, {{0, 0}, {1, 0}, {2, 0}}, 0, nullptr},
        {"SamplerFilter[0] = 5", 0, {}, 1, "[shader] test.zfx(1:43): Unknown SampleFilter 5"},
        {"SamplerFilter[0] = \"x\"", 0, {}, 1, "[shader] test.zfx(1:43): SampleFilter invalid value"},
        {"SS_AddressU[1] = AddressWrap", 1, {{4, 1}}, 0, nullptr},
        {"SamplerMipBias[0] = -1.5", 0, {{3, std::bit_cast<uint32_t>(-1.5F)}}, 0, nullptr},
        {"SS_MinFilter[0] = 4", 0, {{0, 0}}, 1, "[shader] test.zfx(1:42): Value 4 not valid for samplestate 0"},
        {"SS_MinFilter[0] = \"x\"", 0, {{0, 0}}, 1, "[shader] test.zfx(1:42): Samplestate 0 init failed"},
        {"SamplerFilter[16]", 16, {}, 1, "[shader] test.zfx(1:40): Sampler index 16 out of range"},
        {"SS_AddressV[-1] = 1", 0, {}, 1, "[shader] test.zfx(1:42): Sampler index -1 out of range"},
    };
    for (const SamplerCase& test : cases) {
        SCOPED_TRACE(test.statement);
        const auto result = CompileSource(InPass(test.statement));
        EXPECT_EQ(result.errors, test.errors);
        const BaseEffect& pass = OnlyPass(*result.effect);
        const States* block = pass.GetSamplerStates(test.sampler);
        EXPECT_EQ(block != nullptr, !test.states.empty());
        // Unlike the render test, only the listed states are compared; others in the block go
        // unnoticed.
        for (const auto& [state, expected] : test.states) {
            // Starting from the complement makes a Get that reports success without writing fail
            // the comparison below.
            uint32_t value = ~expected;
            EXPECT_TRUE(block != nullptr && block->Get(state, &value)) << state;
            EXPECT_EQ(value, expected) << state;
        }
        // Setting sampler 2 must not create blocks for samplers 0 and 1. The count bounds the
        // loop, since the list may be shorter than the index.
        for (unsigned earlier = 0; earlier < test.sampler && earlier < pass.GetSamplerStatesCount(); ++earlier) {
            EXPECT_EQ(pass.GetSamplerStates(earlier), nullptr);
        }
        if (test.message != nullptr) {
            ASSERT_FALSE(result.errorLog.empty());
            EXPECT_EQ(result.errorLog[0], test.message);
        }
    }
}

TEST(ZFXStateStatements, TextureBindingFindsItsParameter) {
    const auto bound = CompileSource(
        "float4 Tint; texture Diffuse; technique T { pass A { } pass B { SamplerTexture[1] = Diffuse; } }");
    EXPECT_EQ(bound.errors, 0);
    const BaseEffect& pass = *bound.effect->GetChild(1)->GetChild(2);
    // A binding holds the parameter's index counted from 1, with 0 for none. Diffuse is the second
    // parameter, so sampler 1 holds 2 and the skipped sampler 0 holds 0.
    EXPECT_EQ(pass.GetSamplerBindings(), (std::vector<uint32_t>{0, 2}));
    // The binding belongs to pass B alone and must not show up in its sibling.
    EXPECT_TRUE(bound.effect->GetChild(1)->GetChild(1)->GetSamplerBindings().empty());

    const auto wide = CompileSource("texture Diffuse; technique T { pass A { } SamplerTexture[0] = Diffuse; }");
    EXPECT_EQ(wide.errors, 1);  // a technique's statements stand before its passes

    const auto missing = CompileSource(InPass("SamplerTexture[0] = NoSuchParam"));
    EXPECT_EQ(missing.errors, 1);
    // A failed lookup must not leave a slot behind, not even one holding 0.
    EXPECT_TRUE(OnlyPass(*missing.effect).GetSamplerBindings().empty());
    ASSERT_FALSE(missing.errorLog.empty());
    EXPECT_EQ(missing.errorLog[0], "[shader] test.zfx(1:44): Texture binding failed! Can't find param NoSuchParam");
}

TEST(ZFXStateStatements, TechniqueBindingReachesItsPasses) {
    const auto result = CompileSource("texture D; technique T { SamplerTexture[0] = D; pass A { } }");
    EXPECT_EQ(result.errors, 0);
    // The technique node itself holds the binding: D is parameter 1, bound to sampler 0.
    EXPECT_EQ(result.effect->GetChild(1)->GetSamplerBindings(), std::vector<uint32_t>{1});
}

}  // namespace
}  // namespace zubo::fx
