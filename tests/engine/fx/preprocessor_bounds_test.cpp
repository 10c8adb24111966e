#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "effect_test_support.h"
#include "engine/fx/define_map.h"
#include "engine/fx/shader_preprocessor.h"
#include "tests/engine/fx/capturing_log_sink.h"
#include "tests/support/temp_path.h"
#include "zfx_test_support.h"

// Crafted effect sources: each ends with an error at a bounded cost instead of ending the process,
// exhausting its stack or memory, or never finishing.
namespace zubo::fx {
namespace {

struct Outcome {
    ShaderPreprocessor::Pull last = ShaderPreprocessor::Pull::End;
    bool refused = false;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // The words the source gave.
    std::string words;
};

Outcome Preprocess(const std::string& text, IncludeOpener* opener = nullptr) {
    fx::testing::MemoryOpener none;
    DefineMap defines;
    fx::testing::CapturingLogSink log;
    ShaderPreprocessor preprocessor(text.c_str(), text.size(), "fx\\crafted.zfx", &defines, true,
                                    opener != nullptr ? opener : &none);
    PreprocessedToken token;
    Outcome outcome;
    while ((outcome.last = preprocessor.Next(token)) == ShaderPreprocessor::Pull::Token) {
        if (token.text == "yes" || token.text == "no") {
            outcome.words += token.text;
        }
    }
    outcome.refused = preprocessor.IsRefused();
    outcome.errors = log.Errors();
    outcome.warnings = log.Warnings();
    return outcome;
}

bool AnyHolds(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string Repeated(const std::string& part, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += part;
    }
    return text;
}

TEST(PreprocessorBounds, ConditionsThatNoMachineComputesRefuseTheSource) {
    const struct {
        const char* what;
        std::string source;
        const char* error;
    } cases[] = {
        {"quotient", "#if (-9223372036854775807 - 1) / -1\n#endif\nint a;\n", "the lowest integer divided by -1"},
        {"remainder", "#if (-9223372036854775807 - 1) % -1\n#endif\n", "the lowest integer divided by -1"},
        {"through macros",
         "#define LOW (-9223372036854775807 - 1)\n#define M1 (0 - 1)\n#if 1\n#elif LOW / M1\n#endif\n", nullptr},
        {"in an elif", "#define LOW (-9223372036854775807 - 1)\n#if 0\n#elif LOW % (2 - 3)\n#endif\n",
         "the lowest integer divided by -1"},
        {"parentheses", "#if " + Repeated("(", 10000) + "1" + Repeated(")", 10000) + "\n#endif\n",
         "condition nested deeper than 256 levels"},
        {"unary operators", "#if " + Repeated("- ", 2000) + "1\n#endif\n", "condition nested deeper than 256 levels"},
        {"conditional operators", "#if " + Repeated("1 ? ", 2000) + "1" + Repeated(" : 0", 2000) + "\n#endif\n",
         "condition nested deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = Preprocess(c.source);
        if (c.error == nullptr) {
            // An #elif after a taken branch is never valued.
            EXPECT_FALSE(outcome.refused);
            EXPECT_EQ(outcome.last, ShaderPreprocessor::Pull::End);
            continue;
        }
        EXPECT_TRUE(outcome.refused);
        EXPECT_EQ(outcome.last, ShaderPreprocessor::Pull::Failed);
        EXPECT_TRUE(AnyHolds(outcome.errors, c.error)) << ::testing::PrintToString(outcome.errors);
    }
}

TEST(PreprocessorBounds, ConditionsValueAsTheCPreprocessorDoes) {
    const struct {
        const char* condition;
        bool value;
        const char* warning;
    } cases[] = {
        {"0 && (1 / 0)", false, nullptr},
        {"1 || (1 % 0)", true, nullptr},
        {"1 ? 2 : 1 / 0", true, nullptr},
        {"(2 + 3 * 4 == 14) && (-7 / 2 == -3) && (-7 % 2 == -1)", true, nullptr},
        {"-1 < 0u", false, nullptr},
        {"(1 << 62) * 4 == 0", true, "integer overflow"},
        {"-1 * (-9223372036854775807 - 1) < 0", true, "integer overflow"},
        {"1 / 0", false, "division by zero"},
        {"'A' == 65 && 0x10 == 16 && 010 == 8", true, nullptr},
        {"~0 == -1 && !0 && (5 & 3) == 1 && (5 | 3) == 7 && (5 ^ 3) == 6 && (-16 >> 2) == -4", true, nullptr},
        {"1 not_eq 2 and 3", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        const Outcome outcome = Preprocess(std::string("#if ") + c.condition + "\nyes\n#else\nno\n#endif\n");
        EXPECT_FALSE(outcome.refused);
        EXPECT_TRUE(outcome.errors.empty()) << ::testing::PrintToString(outcome.errors);
        if (c.warning != nullptr) {
            EXPECT_TRUE(AnyHolds(outcome.warnings, c.warning)) << ::testing::PrintToString(outcome.warnings);
        } else {
            EXPECT_TRUE(outcome.warnings.empty()) << ::testing::PrintToString(outcome.warnings);
        }
        EXPECT_EQ(outcome.words, c.value ? "yes" : "no");
    }
}

TEST(PreprocessorBounds, AFileIncludingItselfTwiceStopsWithinTheBudget) {
    fx::testing::MemoryOpener files;
    files.files["self.fxh"] = "#include \"self.fxh\"\n#include \"self.fxh\"\n";
    const Outcome outcome = Preprocess("#include \"self.fxh\"\nint a;\n", &files);
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(outcome.last, ShaderPreprocessor::Pull::Failed);
    EXPECT_TRUE(AnyHolds(outcome.errors, "tokens per byte of source")) << ::testing::PrintToString(outcome.errors);
    // About a thousand tokens of work per byte of the two files, a thousand tokens' work per open.
    EXPECT_LT(files.opens.load(), 1024 * 70);
}

// Each open costs as much of the budget as a thousand tokens: a longer text including a short file
// that includes itself stops after few opens, as a short one does.
TEST(PreprocessorBounds, EachOpenOfAFileCostsAThousandTokensOfTheBudget) {
    fx::testing::MemoryOpener files;
    files.files["self.fxh"] = "#include \"self.fxh\"\n#include \"self.fxh\"\n";
    const std::string source = "#include \"self.fxh\"\n" + Repeated("int a;\n", 40);
    const Outcome outcome = Preprocess(source, &files);
    EXPECT_TRUE(outcome.refused);
    EXPECT_TRUE(AnyHolds(outcome.errors, "tokens per byte of source")) << ::testing::PrintToString(outcome.errors);
    // The budget: a thousand tokens for each of the 340 bytes of the two files.
    EXPECT_LE(files.opens.load(), 340);
}

TEST(PreprocessorBounds, MacroExpansionStopsWithinTheBudget) {
    // Each macro expands to eight of the one before: the last would make 8^13 tokens.
    std::string chained = "#define M0 x x x x x x x x\n";
    for (int i = 1; i <= 12; ++i) {
        const std::string previous = "M" + std::to_string(i - 1) + " ";
        chained += "#define M" + std::to_string(i) + " " + Repeated(previous, 8) + "\n";
    }
    // One parameter used 64 times: each call copies its argument 64 times before any hook sees it.
    const std::string copying = "#define F(a) " + Repeated("a ", 64) + "\nF(F(F(F(F(1)))))\n";
    for (const std::string& source : {chained + "M12\n", copying}) {
        const Outcome outcome = Preprocess(source);
        EXPECT_TRUE(outcome.refused);
        EXPECT_EQ(outcome.last, ShaderPreprocessor::Pull::Failed);
        EXPECT_TRUE(AnyHolds(outcome.errors, "tokens per byte of source")) << ::testing::PrintToString(outcome.errors);
    }
}

TEST(PreprocessorBounds, AnIncludeThatNamesAFolderIsMissing) {
    // The opener of the tests finds every name: "." is the working folder, and "inner" a folder
    // beside the including file, which is where the preprocessor looks from.
    const std::string folder = zubo::testing::TempPath("include-folders");
    std::filesystem::create_directories(folder + "/inner");
    fx::testing::MemoryOpener files;
    files.files[folder + "/a.fxh"] = "#include \"inner\"\nyes\n";
    for (const std::string& source : {std::string("#include \".\"\nyes\n"), "#include \"" + folder + "/a.fxh\"\n"}) {
        const Outcome outcome = Preprocess(source, &files);
        EXPECT_FALSE(outcome.refused);
        EXPECT_EQ(outcome.last, ShaderPreprocessor::Pull::End);
        EXPECT_EQ(outcome.words, "yes");
        EXPECT_EQ(outcome.warnings.size(), 1u) << ::testing::PrintToString(outcome.warnings);
    }
}

// Directives Wave cannot read inside blocks it skips end the source with an error, never the process.
TEST(PreprocessorBounds, IllFormedDirectivesInSkippedBlocksEndTheSource) {
    for (const std::string source : {"#ifdef FOG\n#include \"\nno\n", "#if 0\n#include \"\n#endif\nyes\n",
                                     "#ifdef FOG\n#elif\n#endif\nyes\n", "#if 0\n#else garbage(\n#endif\nyes\n"}) {
        const Outcome outcome = Preprocess(source);
        EXPECT_NE(outcome.last, ShaderPreprocessor::Pull::Token) << source;
        EXPECT_EQ(outcome.words.find("no"), std::string::npos) << source;
    }
}

// Wave parses a directive into a tree whose memory grows with the square of its tokens: directives
// other than #define are held to 4096 bytes before Wave sees the file.
TEST(PreprocessorBounds, LongDirectivesAreRefusedBeforeWaveParsesThem) {
    const std::string longSum = Repeated("1+", 4000) + "1";
    fx::testing::MemoryOpener files;
    files.files["long.fxh"] = "yes\n#if " + longSum + "\n#endif\n";
    const struct {
        const char* what;
        std::string source;
        const char* error;
    } cases[] = {
        {"a condition", "#if " + longSum + "\nno\n#endif\n", "a directive of 8005 bytes is longer than 4096"},
        {"continued lines", "#if 1 \\\n" + Repeated("+ 1 \\\n", 1000) + "\nno\n#endif\n",
         "a directive of 6008 bytes is longer than 4096"},
        {"in a skipped block", "#if 0\n#elif " + longSum + "\n#endif\nno\n", "longer than 4096"},
        {"another directive", "#pragma " + Repeated("x ", 3000) + "\nno\n", "a directive of 6008 bytes"},
        {"nested as written", "#if " + Repeated("(", 3000) + "1" + Repeated(")", 3000) + "\n#endif\n",
         "condition nested deeper than 256 levels"},
        {"in an included file", "#include \"long.fxh\"\nno\n", "long.fxh(2:1): a directive of 8005 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = Preprocess(c.source, &files);
        EXPECT_TRUE(outcome.refused);
        EXPECT_EQ(outcome.last, ShaderPreprocessor::Pull::Failed);
        EXPECT_EQ(outcome.words, "");
        EXPECT_TRUE(AnyHolds(outcome.errors, c.error)) << ::testing::PrintToString(outcome.errors);
    }
    // Long definitions, long code lines, comments and a condition of exactly the limit are read.
    const std::string atLimit = "#if " + Repeated("1+", 2045) + "1\nyes\n#endif\n";
    ASSERT_EQ(atLimit.find('\n'), 4095u);
    for (const std::string& source :
         {"#define SUM " + longSum + "\nyes\n", "int a = " + longSum + ";\nyes\n", "/*\n#if " + longSum + "\n*/\nyes\n",
          "// #pragma " + Repeated("x ", 3000) + "\nyes\n", atLimit}) {
        const Outcome outcome = Preprocess(source);
        EXPECT_FALSE(outcome.refused) << source.substr(0, 40);
        EXPECT_EQ(outcome.last, ShaderPreprocessor::Pull::End) << source.substr(0, 40);
        EXPECT_EQ(outcome.words, "yes") << source.substr(0, 40);
    }
}

// Wave recurses once for each macro expansion begun inside another: the nesting is bounded well
// below what an engine thread's stack holds, whether written or made by expansion.
TEST(PreprocessorBounds, DeeplyNestedMacroExpansionsAreRefused) {
    const std::string identity = "#define A(x) x\n";
    std::string chain = "#define O0 no\n";
    for (int i = 1; i <= 200; ++i) {
        chain += "#define O" + std::to_string(i) + " O" + std::to_string(i - 1) + "\n";
    }
    // Each wraps the next in four calls, which Wave expands inside the innermost one's argument.
    std::string wrapping = identity + "#define W0 no\n";
    for (int i = 1; i <= 30; ++i) {
        wrapping += "#define W" + std::to_string(i) + " A(A(A(A(W" + std::to_string(i - 1) + "))))\n";
    }
    for (const std::string& source : {
             identity + Repeated("A(", 5000) + "no" + Repeated(")", 5000) + "\n",
             chain + "O200\n",
             wrapping + "W30\n",
         }) {
        const Outcome outcome = Preprocess(source);
        EXPECT_TRUE(outcome.refused);
        EXPECT_EQ(outcome.last, ShaderPreprocessor::Pull::Failed);
        EXPECT_EQ(outcome.words, "");
        EXPECT_TRUE(AnyHolds(outcome.errors, "macro expansions nested deeper than 128 levels"))
            << ::testing::PrintToString(outcome.errors);
    }
    // Nesting up to the limit expands, on a thread of its own as on the loader's.
    Outcome within;
    std::thread([&] {
        within = Preprocess(identity + Repeated("A(", 127) + "yes" + Repeated(")", 127) + "\n" + chain + "O120 yes\n");
    }).join();
    EXPECT_FALSE(within.refused);
    EXPECT_EQ(within.last, ShaderPreprocessor::Pull::End);
    EXPECT_EQ(within.words, "yesnoyes");
}

TEST(PreprocessorBounds, ARefusedSourceFailsItsCompile) {
    const testing::ZFXResult result =
        testing::CompileSource("float4 Tint = (1.0, 1.0, 1.0, 1.0);\n#if (-9223372036854775807 - 1) / -1\n#endif\n");
    EXPECT_GE(result.errors, 1);
    EXPECT_TRUE(AnyHolds(result.errorLog, "the lowest integer divided by -1"));
}

}  // namespace
}  // namespace zubo::fx
