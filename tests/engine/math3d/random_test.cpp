/*
 * Checks the generator's prime table, its seeding and its draws, comparing states and results
 * exactly with expected sequences. The state is compared directly after seeding and after Next.
 * Changing a table entry, the seeding or the number of steps per draw can therefore break the
 * sequences even where the ranges still hold.
 */
#include "engine/math3d/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace zubo::math3d {
namespace {

#include "math3d_expectations.inc"

// Trial division up to the square root; 2 and 3 pass without entering the loop. For the table's
// largest value, 29671, k stops at 172, so k * k cannot overflow.
bool IsPrime(uint32_t n) {
    if (n < 2) {
        return false;
    }
    for (uint32_t k = 2; k * k <= n; ++k) {
        if (n % k == 0) {
            return false;
        }
    }
    return true;
}

TEST(RandomTest, MixTableIsBlocksOfConsecutivePrimes) {
    const uint32_t firsts[26] = {29581, 607, 73,  10151, 233,  8803,  2,   353,  419,  4621, 547,  3187, 739,
                                 3433,  877, 947, 1019,  1087, 28057, 179, 1229, 1297, 8681, 1453, 2791, 1597};
    const uint32_t* table = Random::kMixTable;
    EXPECT_EQ(std::set<uint32_t>(table, table + 256).size(), 256u);
    EXPECT_EQ(*std::max_element(table, table + 256), 29671u);
    for (int block = 0; block < 26; ++block) {
        const int begin = block * 10;
        // 25 blocks of ten cover 250 entries, which leaves six for the last.
        const int end = block == 25 ? 256 : begin + 10;
        EXPECT_EQ(table[begin], firsts[block]) << block;
        for (int i = begin; i < end; ++i) {
            EXPECT_TRUE(IsPrime(table[i])) << i;
        }
        // Within a block no prime is skipped, except after block 9's first entry.
        for (int i = begin + 1; i < end; ++i) {
            // Block 9 jumps from 4621 at index 90 to 14627 at index 91; starting from 14626 leaves
            // nothing to scan for that step.
            const uint32_t from = (block == 9 && i == begin + 1) ? 14626 : table[i - 1];
            for (uint32_t n = from + 1; n < table[i]; ++n) {
                EXPECT_FALSE(IsPrime(n)) << "block " << block << " skips " << n;
            }
        }
    }
    EXPECT_EQ(table[90 + 1], 14627u);
    EXPECT_EQ(table[99], 14699u);
    EXPECT_EQ(table[255], 1619u);
}

TEST(RandomTest, SeedingAndFirstDraws) {
    Random random;
    random.SetSeed(1);
    // Seed 1 times 0x10001 is 65537.
    EXPECT_EQ(random.state, 65537u);
    random.SetSeed(0x10000);
    EXPECT_EQ(random.state, 0x10000u);  // (0x10000 * 0x10001) mod 2^32
    random.SetSeed(1);
    // An empty range gives its lower bound, but the draw still advances the state.
    EXPECT_EQ(random.GetInt(5, 5), 5u);
    EXPECT_NE(random.state, 65537u);
}

TEST(RandomTest, SequencesForSeeds) {
    for (const RandomCase& c : kRandomCases) {
        Random random;
        random.SetSeed(c.seed);
        // States, integers and floats come from one running sequence, so these three loops must
        // keep their order.
        for (uint32_t expected : c.states) {
            random.Next();
            EXPECT_EQ(random.state, expected) << "seed " << c.seed;
        }
        for (uint32_t expected : c.ints) {
            EXPECT_EQ(random.GetInt(10, 17), expected) << "seed " << c.seed;
        }
        for (float expected : c.floats) {
            EXPECT_EQ(random.GetFloat(-2.5f, 4.0f), expected) << "seed " << c.seed;
        }
    }
}

TEST(RandomTest, RangesOfDraws) {
    Random random;
    random.SetSeed(74568);
    for (int i = 0; i < 10000; ++i) {
        const uint32_t n = random.GetInt(3, 9);
        EXPECT_GE(n, 3u);
        // Integers exclude the upper bound, giving 3 to 8 here, while floats are allowed to reach
        // theirs.
        EXPECT_LT(n, 9u);
        const float f = random.GetFloat(-1.0f, 2.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 2.0f);
    }
}

}  // namespace
}  // namespace zubo::math3d
