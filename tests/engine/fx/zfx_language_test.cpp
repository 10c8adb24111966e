/*
 * Compiles one small source per case and checks what the language makes of it: constant values,
 * error messages, and the names, semantics and annotations kept on parameters, techniques and
 * passes. Most tests are tables whose rows go through CompileSource; parameter bytes are then
 * copied out by Integers or Floats and compared. Parameters, annotations and child nodes are all
 * fetched by indices that start at 1.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "engine/fx/annotation.h"
#include "engine/fx/effect.h"
#include "engine/fx/param.h"
#include "zfx_test_support.h"

namespace zubo::fx {
namespace {

using testing::CompileSource;

// Reads the raw value as 32-bit integers. The size is in bytes, so an int4 of 16 bytes yields 4
// values; the value buffer must hold at least that many bytes.
std::vector<int32_t> Integers(const Param& param) {
    std::vector<int32_t> values(param.size / 4);
    std::memcpy(values.data(), param.value.data(), param.size);
    return values;
}

// Copies the bits without converting them, so it suits only parameters stored as floats.
std::vector<float> Floats(const Param& param) {
    std::vector<float> values(param.size / 4);
    std::memcpy(values.data(), param.value.data(), param.size);
    return values;
}

// Looks for a whole line anywhere in the log; a partial match does not count.
bool Logged(const std::vector<std::string>& log, const std::string& text) {
    for (const std::string& line : log) {
        if (line == text) {
            return true;
        }
    }
    return false;
}

struct IntegerCase {
    const char* source;
    std::vector<int32_t> values;
    int errors;
};

TEST(ZFXLanguage, IntegerParametersHoldTheirConstantExpressions) {
    // The rows pin precedence, truncation and wrapping. In 1 | 2 & 3 the & binds first: 2 & 3 is
    // 2, and 1 | 2 is 3. Division and remainder truncate toward zero, so -7 % 3 is -1. Sums and
    // products wrap at 32 bits: 65536 * 65536 is 2^32 and leaves 0. A float beyond the int range,
    // such as 3.0e9, becomes INT_MIN.
    const IntegerCase cases[] = {
        {"int m = 1 | 2 & 3;", {3}, 0},
        {"int m = 6 ^ 3 | 8;", {13}, 0},
        {"int n = -7 % 3;", {-1}, 0},
        {"int d = 7 / -2;", {-3}, 0},
        {"int p = 2 + 3 * 4 - -1;", {15}, 0},
        {"int q = 10 - 4 - 3;", {3}, 0},
        {"int h = 0x10 + +2;", {18}, 0},
        {"int w = 2147483647 + 1;", {INT_MIN}, 0},
        {"int w = -(-2147483647 - 1);", {INT_MIN}, 0},
        {"int w = 65536 * 65536;", {0}, 0},
        {"int z = 1 / 0;", {0}, 1},
        {"int z = 1 % 0;", {0}, 1},
        {"int z = (-2147483647 - 1) / -1;", {0}, 1},
        {"int z = (-2147483647 - 1) % -1;", {0}, 1},
        {"int2 v = (1.5, 2);", {1, 2}, 0},
        {"int2 v = (-1.5, 1e10);", {-1, INT_MIN}, 0},
        {"int f = 3.0e9;", {INT_MIN}, 0},
        {"bool b = true;", {1}, 0},
        {"int c = CullBack | ColorMaskAll;", {15}, 0},
        {"int e = FILTER_ANISOTROPIC;", {62}, 0},
        {"int4 a = ((1, 2), (3, 4));", {1, 2, 3, 4}, 0},
    };
    for (const IntegerCase& test : cases) {
        SCOPED_TRACE(test.source);
        const auto result = CompileSource(test.source);
        EXPECT_EQ(result.errors, test.errors);
        // A failed division still declares its parameter, with the value 0, so this holds for the
        // error rows too.
        ASSERT_EQ(result.effect->GetParamCount(), 1U);
        EXPECT_EQ(Integers(*result.effect->GetParam(1)), test.values);
    }
}

TEST(ZFXLanguage, DivisionByZeroNamesItsPosition) {
    const auto result = CompileSource("int z = 1 / 0;");
    // Column 13 is the divisor, not the start of the expression.
    EXPECT_TRUE(Logged(result.errorLog,
                       "[shader] test.zfx(1:13): Integer division by zero or overflow in constant expression"));
}

struct FloatCase {
    const char* source;
    std::vector<float> values;
};

TEST(ZFXLanguage, FloatParametersHoldTheirValues) {
    // Exact comparison works because the fractions are sums of powers of two: -(2.0 * 0.25) / 4.0
    // is -0.5 / 4, exactly -0.125. Integers in a list turn into floats, nested lists are flattened
    // in order, and a missing initialiser gives zero.
    const FloatCase cases[] = {
        {"float2 uv = (1, 2);", {1.0F, 2.0F}},
        {"float k = 1.0 + 0.5;", {1.5F}},
        {"float k = -(2.0 * 0.25) / 4.0;", {-0.125F}},
        {"float k = 3;", {3.0F}},
        {"float3 v[2] = ((1,2,3),(4,5,6));", {1, 2, 3, 4, 5, 6}},
        {"float4 t = (1, 2.5, 3, 4);", {1, 2.5F, 3, 4}},
        {"float f;", {0.0F}},
    };
    for (const FloatCase& test : cases) {
        SCOPED_TRACE(test.source);
        const auto result = CompileSource(test.source);
        EXPECT_EQ(result.errors, 0);
        ASSERT_EQ(result.effect->GetParamCount(), 1U);
        EXPECT_EQ(Floats(*result.effect->GetParam(1)), test.values);
    }
}

struct ErrorCase {
    const char* source;
    // Tells whether the faulty declaration stays in the effect: a bad initialiser keeps its
    // parameter, a syntax error before the declaration is complete does not.
    unsigned params;
    const char* message;
};

TEST(ZFXLanguage, FaultyDeclarationsCountOneErrorEach) {
    // The first row offers 3 floats, 12 bytes, to a float4 of 16. An integer literal cannot be
    // added to a float one, so 1 + 0.5 stops at column 15, while 1.0 + 0.5 is accepted elsewhere
    // in these tests. A repeated name is reported, yet the second parameter is still added, giving
    // 2.
    const ErrorCase cases[] = {
        {"float4 c = (1, 2, 3);", 1, "[shader] test.zfx(1:20): Must init c with same buffer size!"},
        {"float k = 1 + 0.5;", 0, "test.zfx(1:15): syntax error"},
        {"texture t = 1;", 1, "[shader] test.zfx(1:13): Can't init texture type t"},
        {"string s = 1;", 1, "[shader] test.zfx(1:12): Must init s with string!"},
        {"float a;\nfloat a;", 2, "[shader] test.zfx(2:7): Duplicate param name a"},
        {"float pass = 1;", 0, "test.zfx(1:7): syntax error"},
        {"float CullMode = 1;", 0, "test.zfx(1:7): syntax error"},
        {"float float4 = 1;", 0, "test.zfx(1:7): syntax error"},
        {"float a\nfloat b;", 1, "test.zfx(2:1): syntax error"},
        {"float4 huge[100000000];", 1, "[shader] test.zfx(1:22): Initialize param huge Failed"},
        {"float4 neg[-1];", 1, "[shader] test.zfx(1:14): Initialize param neg Failed"},
        {"float a < float x = 1; float x = 2; >;", 1, "[shader] test.zfx(1:37): Duplicate annotation param name x"},
        {"technique T { pass P { VertexShader = \"none.vs\" vs_3_0 main; } }", 0,
         "[shader] test.zfx(1:60): Load shader source failed, file none.vs may not exist"},
    };
    for (const ErrorCase& test : cases) {
        SCOPED_TRACE(test.source);
        const auto result = CompileSource(test.source);
        EXPECT_EQ(result.errors, 1);
        EXPECT_EQ(result.effect->GetParamCount(), test.params);
        // The streamed text shows the first logged line on failure; the empty check keeps it from
        // indexing an empty log.
        EXPECT_TRUE(Logged(result.errorLog, test.message)) << (result.errorLog.empty() ? "" : result.errorLog[0]);
    }
}

TEST(ZFXLanguage, EmptyAndCommentOnlySourcesMakeEmptyEffects) {
    for (const char* source : {"", "// nothing\n/* at all */\n"}) {
        const auto result = CompileSource(source);
        EXPECT_EQ(result.errors, 0);
        EXPECT_EQ(result.effect->GetParamCount(), 0U);
        EXPECT_EQ(result.effect->GetChildCount(), 0U);
    }
}

TEST(ZFXLanguage, DeclarationsKeepSemanticAnnotationAndString) {
    const auto result = CompileSource(
        "float4 Tint : COLOR0 < float UIMax = 1; string Widget = \"slider\"; texture T = 1; > = (1.0, 0.5, 0.25, "
        "1.0);\n"
        "string Name = \"lit\";\n"
        "float Empty <>;\n"
        "matrix4 World;\n");
    EXPECT_EQ(result.errors, 0);
    ASSERT_EQ(result.effect->GetParamCount(), 4U);
    const Param& tint = *result.effect->GetParam(1);
    EXPECT_EQ(tint.semantic, "COLOR0");
    EXPECT_EQ(Floats(tint), (std::vector<float>{1.0F, 0.5F, 0.25F, 1.0F}));
    ASSERT_NE(tint.annotation, nullptr);
    // The texture inside the annotation accepts "= 1" without an error, unlike a texture parameter
    // at the top level, and counts as the third entry.
    ASSERT_EQ(tint.annotation->GetCount(), 3U);
    EXPECT_EQ(Floats(*tint.annotation->Get(1)), std::vector<float>{1.0F});
    EXPECT_EQ(tint.annotation->Get(2)->text, "slider");
    EXPECT_EQ(tint.annotation->Get(3)->kind, ParamKind::Sampler);
    EXPECT_EQ(result.effect->GetParam(2)->text, "lit");
    // Empty brackets leave no annotation object at all.
    EXPECT_EQ(result.effect->GetParam(3)->annotation, nullptr);
    // A matrix4 is 16 floats of 4 bytes.
    EXPECT_EQ(result.effect->GetParam(4)->size, 64U);
}

TEST(ZFXLanguage, TechniquesAndPassesTakeNamesAndAnnotations) {
    const auto result = CompileSource(
        "technique Main < string Kind = \"opaque\"; > { pass Z < string RenderStage = \"PRE_Z\"; > { } pass { } }\n"
        "technique { }");
    EXPECT_EQ(result.errors, 0);
    ASSERT_EQ(result.effect->GetChildCount(), 2U);
    const BaseEffect& main = *result.effect->GetChild(1);
    EXPECT_EQ(main.GetName(), "Main");
    EXPECT_EQ(main.FindAnnotation("Kind"), 1U);
    ASSERT_EQ(main.GetChildCount(), 2U);
    EXPECT_EQ(main.GetChild(1)->GetName(), "Z");
    EXPECT_TRUE(result.effect->IsPreZPass(1, 1));
    // A pass without a name is still a child, with an empty name.
    EXPECT_EQ(main.GetChild(2)->GetName(), "");
    EXPECT_EQ(result.effect->GetChild(2)->GetChildCount(), 0U);
    EXPECT_EQ(result.effect->GetSourcePath(), "test.zfx");
}

}  // namespace
}  // namespace zubo::fx
