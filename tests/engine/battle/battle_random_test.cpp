#include "engine/battle/battle_random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace zubo::game {
namespace {

#include "battle_expectations.inc"

// numpy's int32 arithmetic, np.fmod and float32 division stand behind every row.
TEST(BattleRandomTest, SequencesMatchNumpy) {
    const struct {
        int32_t seed;
        const RandomDraw* draws;
    } runs[] = {{0, kDrawsFromSeed0}, {230883, kDrawsFromSeed230883}};
    for (const auto& run : runs) {
        InitRandomSeed(run.seed);
        for (int i = 0; i < kRandomDraws; ++i) {
            // Random and RandomSigned each advance the seed: draw the value, then replay it signed.
            const int32_t before = RandomSeed();
            const float value = Random();
            ASSERT_EQ(RandomSeed(), run.draws[i].seed) << "seed " << run.seed << " draw " << i;
            ASSERT_EQ(std::bit_cast<uint32_t>(value), run.draws[i].valueBits) << "seed " << run.seed << " draw " << i;
            InitRandomSeed(before);
            ASSERT_EQ(RandomSigned(), run.draws[i].signedValue) << "seed " << run.seed << " draw " << i;
        }
    }
}

TEST(BattleRandomTest, EdgeSeeds) {
    InitRandomSeed(0);
    EXPECT_EQ(Random(), 49297.0f / 233280.0f);
    EXPECT_EQ(RandomSeed(), 49297);
    EXPECT_EQ(Random(), static_cast<float>((49297 * 9301 + 49297) % 233280) / 233280.0f);

    // The sum wraps: the remainder, the next seed and the value are negative.
    InitRandomSeed(230883);
    const float wrapped = Random();
    EXPECT_LT(RandomSeed(), 0);
    EXPECT_LT(wrapped, 0.0f);
    InitRandomSeed(230882);
    EXPECT_GE(Random(), 0.0f);
    EXPECT_GE(RandomSeed(), 0);

    // Signed draws of values in [0, 1) stay inside (-65536, 65536); negative values reach further.
    InitRandomSeed(12345);
    bool negative = false;
    for (int i = 0; i < 5000; ++i) {
        const int32_t before = RandomSeed();
        const float value = Random();
        InitRandomSeed(before);
        const int32_t drawn = RandomSigned();
        if (value >= 0.0f) {
            ASSERT_GT(drawn, -65536);
            ASSERT_LT(drawn, 65536);
        } else {
            negative = true;
            ASSERT_LE(drawn, -65536);
        }
    }
    EXPECT_TRUE(negative);
}

}  // namespace
}  // namespace zubo::game
