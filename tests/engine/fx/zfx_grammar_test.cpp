/*
 * Compiles short effect sources and checks where parsing stops, how many errors it counts and
 * which parameters survive. The sources run through CompileSource, which preprocesses and parses
 * them as "test.zfx" and returns the effect, the error count and the logged lines. The keyword
 * test looks names up in the table directly instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fx/effect.h"
#include "engine/fx/zfx_keywords.h"
#include "zfx_test_support.h"

namespace zubo::fx {
namespace {

using testing::CompileSource;

struct EndCase {
    const char* source;
    // Parameters declared before the stop; an unfinished one may still count, as b does in the
    // last case but not in the third.
    unsigned params;
    int errors;
    // Null where the first logged line is not compared.
    const char* firstError;
};

// Tokens the parser cannot take end the input where they stand; only an unfinished construct before
// them counts as an error.
TEST(ZFXGrammar, RefusedTokensEndTheInput) {
    const EndCase cases[] = {
        {"float a; struct S;", 1, 0, "[shader] test.zfx(1:10): Unknown Symbol struct"},
        {"float a; 10u float b;", 1, 0, nullptr},
        {"float a; int b = 10u;", 1, 1, "test.zfx(1:18): syntax error"},
        {"float a; 'c'", 1, 0, "[shader] test.zfx(1:10): Unknown Symbol 'c'"},
        {"float a; 5L", 1, 0, nullptr},
        {"float a; return", 1, 0, "[shader] test.zfx(1:10): Unknown Symbol return"},
        {"float a; float b = 1 #", 2, 1, nullptr},
    };
    for (const EndCase& test : cases) {
        SCOPED_TRACE(test.source);
        const auto result = CompileSource(test.source);
        EXPECT_EQ(result.errors, test.errors);
        EXPECT_EQ(result.effect->GetParamCount(), test.params);
        if (test.firstError != nullptr) {
            ASSERT_FALSE(result.errorLog.empty());
            EXPECT_EQ(result.errorLog[0], test.firstError);
        }
    }
}

TEST(ZFXGrammar, LineDirectiveMovesLaterMessages) {
    const auto result = CompileSource("float a;\n#line 40 \"other.zfx\"\nfloat b\nfloat c;");
    EXPECT_EQ(result.errors, 1);
    ASSERT_EQ(result.errorLog.size(), 1U);
    EXPECT_EQ(result.errorLog[0], "other.zfx(41:1): syntax error");
}

TEST(ZFXGrammar, MacrosAndIncludesFeedTheParser) {
    const auto result =
        CompileSource("#define COUNT (2 + 1)\n#if COUNT == 3\nfloat v[COUNT];\n#else\nint v;\n#endif\n");
    EXPECT_EQ(result.errors, 0);
    ASSERT_EQ(result.effect->GetParamCount(), 1U);
    // COUNT is 3, so the float branch is taken: 3 floats of 4 bytes make 12. GetParam counts from
    // 1.
    EXPECT_EQ(result.effect->GetParam(1)->size, 12U);
}

// The stack holds strings, literal lists and annotation sets when the parse stops; LeakSanitizer
// finds any the stop loses.
TEST(ZFXGrammar, SyntaxErrorMidwayLeavesNothingBehind) {
    const auto result = CompileSource(
        "float4 a : SEM < string s = \"text\"; float2 f = (1.0, 2.0); > = ((1.0, 2.0), (3.0, ;\n"
        "technique T { pass P { } }");
    EXPECT_EQ(result.errors, 1);
    EXPECT_EQ(result.effect->GetParamCount(), 0U);
}

TEST(ZFXGrammar, KeywordTableHoldsEveryName) {
    BuildZFXKeywords();
    EXPECT_EQ(ZFXKeywordCount(), 197U);
    EXPECT_EQ(FindZFXKeyword("RS_ZTest"), 15);
    EXPECT_EQ(FindZFXKeyword("RS_FillMode"), 49);
    EXPECT_EQ(FindZFXKeyword("SamplerBorderColor"), 58);
    EXPECT_EQ(FindZFXKeyword("ColorMaskAll"), 90);
    EXPECT_EQ(FindZFXKeyword("StencilWriteMask"), 73);
    // Lookup is case-sensitive, and -1 means no such keyword.
    EXPECT_EQ(FindZFXKeyword("cullmode"), -1);
}

}  // namespace
}  // namespace zubo::fx
