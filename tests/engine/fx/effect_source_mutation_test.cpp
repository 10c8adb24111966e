/*
 * Reads the effect fixtures, mutates one per round and compiles the result, timing each compile
 * and counting the failures. Compile errors are expected and do not fail the test: apart from the
 * check that fixtures exist, passing means that each compile returned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "effect_test_support.h"
#include "tests/support/text_mutation.h"
#include "vespra_test_support.h"
#include "zfx_test_support.h"

// The effect sources of the tests, mutated with a fixed seed and compiled: no input may signal,
// trip a sanitizer or outgrow the memory ceiling. ZUBO_FX_MUTATIONS sets the count (a longer run by
// hand prints its figures).
namespace zubo::fx {
namespace {

std::vector<std::string> EffectSources() {
    std::vector<std::string> sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZUBO_EFFECT_SOURCES)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".zfx" || extension == ".fxh")) {
            const std::vector<uint8_t> bytes = Vespra::testing::ReadFileBytes(entry.path().string());
            sources.emplace_back(bytes.begin(), bytes.end());
        }
    }
    // Directory iteration has no fixed order; sorting lets the seeded generator pick the same
    // source in each run. Contents are sorted, not paths, so front() is the smallest text.
    std::sort(sources.begin(), sources.end());
    return sources;
}

// Pieces a mutation inserts: directives, operators and values that reach the preprocessor's corners.
const char* const kPieces[] = {
    "#if ",
    "#elif ",
    "#else\n",
    "#endif\n",
    "\n#define A(x) x x x x\n",
    "\n#define B A(A(A(1)))\n",
    "(",
    ")",
    " / -1",
    " % -1",
    "(-9223372036854775807 - 1)",
    "\n#include \"self.fxh\"\n",
    "\n#include \"lib.fxh\"\n",
    "\n#line 7 \"x\"\n",
    "0x",
    "'",
    "\"",
    "##",
    "#",
    " ? ",
    " : ",
    " << 64",
    "A(",
    "__VA_ARGS__",
    "#undef A\n",
    "{",
    "}",
    ";",
    "technique T {",
    "pass P {",
    "float4 ",
    "<",
    ">",
    "1e999",
    "\\\n",
    "/*",
    "*/",
    "//",
};

std::string Mutate(const std::string& text, std::mt19937& random) {
    return zubo::testing::MutateText(text, random, {.pieces = kPieces});
}

TEST(EffectSourceMutation, SeededMutationsOfTheEffectFixturesCompileWithinBounds) {
    const std::vector<std::string> sources = EffectSources();
    ASSERT_FALSE(sources.empty());
    const char* asked = std::getenv("ZUBO_FX_MUTATIONS");
    // Text that is not a number becomes 0 through atoi, and the loop then runs no round.
    const int count = asked != nullptr ? std::atoi(asked) : 300;
    // One generator serves both the choice of source and its mutation, so a round depends on all
    // rounds before it and cannot be replayed alone from the seed.
    std::mt19937 random(20261218);
    testing::MemoryOpener files;
    // The file includes itself twice, so the inclusions double with each level: 1, 2, 4, 8. Only a
    // bound on the compiler's side can end that.
    files.files["self.fxh"] = "#include \"self.fxh\"\n#include \"self.fxh\"\n";
    files.files["lib.fxh"] = sources.front();
    double slowest = 0;
    std::string slowestText;
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        const std::string text = Mutate(sources[random() % sources.size()], random);
        const auto start = std::chrono::steady_clock::now();
        const testing::ZFXResult result = testing::CompileSource(text, &files);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The slowest text is kept so that a run with the variable set can print it for a closer
        // look.
        if (seconds > slowest) {
            slowest = seconds;
            slowestText = text;
        }
        failed += result.errors != 0 ? 1 : 0;
    }
    std::printf("%d mutated sources from %zu fixtures: %d failed to compile; slowest %.3f s (%zu bytes)\n", count,
                sources.size(), failed, slowest, slowestText.size());
    if (asked != nullptr) {
        std::printf("the slowest: %s\n", ::testing::PrintToString(slowestText).c_str());
    }
}

}  // namespace
}  // namespace zubo::fx
