#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/battle/battle_random.h"
#include "engine/battle/state_digest.h"
#include "scenarios/battle_scenarios.h"
#include "tests/support/command_output.h"

namespace zubo::game {
namespace {

std::string KeptText() {
    std::string text;
    for (const auto& kept : zubo::testing::KeptBattleDigests()) {
        text += kept.name + " " + kept.digest + "\n";
    }
    return text;
}

// The scenarios give the kept digests here, in the test's own build, and again when run twice.
TEST(DeterminismTest, ScenariosGiveTheKeptDigestsInProcess) {
    for (int run = 0; run < 2; ++run) {
        std::string text;
        for (const auto& digest : zubo::testing::RunBattleScenarios()) {
            text += digest.name + " " + digest.digest + "\n";
        }
        EXPECT_EQ(text, KeptText()) << "run " << run;
    }
}

// A second process, the program built at -O2, prints the same digests.
TEST(DeterminismTest, SecondProcessGivesTheKeptDigests) {
    EXPECT_EQ(zubo::testing::CommandOutput(ZUBO_BATTLE_DIGEST_PROGRAM), KeptText());
}

// The battlefield sets its own floating-point environment: its scenarios give the kept digests
// when the caller set flush-to-zero and denormals-are-zero.
TEST(DeterminismTest, BattlefieldScenariosIgnoreTheCallersFlushModes) {
    const unsigned int saved = _mm_getcsr();
    _mm_setcsr(saved | 0x8040);
    const std::vector<zubo::testing::ScenarioDigest> digests = zubo::testing::RunBattleScenarios();
    const unsigned int during = _mm_getcsr();
    _mm_setcsr(saved);
    EXPECT_EQ(during & ~0x3fu, (saved | 0x8040) & ~0x3fu);  // exception flags aside
    size_t compared = 0;
    for (const auto& kept : zubo::testing::KeptBattleDigests()) {
        if (kept.name.rfind("field.", 0) != 0) {
            continue;
        }
        for (const auto& digest : digests) {
            if (digest.name == kept.name) {
                EXPECT_EQ(digest.digest, kept.digest) << kept.name;
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 2u);
}

TEST(DeterminismTest, DigestReadsValuesNotObjects) {
    const auto hex = [](auto feed) {
        StateDigest digest;
        feed(digest);
        return digest.Finish();
    };
    // Little-endian bytes whatever the value's type.
    EXPECT_EQ(hex([](StateDigest& d) { d.AddU32(0x04030201); }), hex([](StateDigest& d) {
                  d.AddBytes(std::array<uint8_t, 4>{1, 2, 3, 4});
              }));
    EXPECT_EQ(hex([](StateDigest& d) { d.AddFloat(1.0f); }), hex([](StateDigest& d) { d.AddU32(0x3f800000); }));
    // Every NaN counts alike; the two zeros do not.
    EXPECT_EQ(hex([](StateDigest& d) { d.AddDouble(std::nan("1")); }),
              hex([](StateDigest& d) { d.AddDouble(-std::nan("2")); }));
    EXPECT_NE(hex([](StateDigest& d) { d.AddFloat(0.0f); }), hex([](StateDigest& d) { d.AddFloat(-0.0f); }));
    // MD5 of nothing.
    EXPECT_EQ(hex([](StateDigest&) {}), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
}  // namespace zubo::game
