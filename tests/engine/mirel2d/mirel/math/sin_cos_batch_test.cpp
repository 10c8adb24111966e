#include "engine/mirel2d/mirel/math/sin_cos_batch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Distance in ulps, counting across zero (-0 and +0 are the same place).
int64_t UlpsApart(float a, float b) {
    auto order = [](float f) {
        int32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        return bits < 0 ? -static_cast<int64_t>(bits & 0x7fffffff) : static_cast<int64_t>(bits);
    };
    return std::llabs(order(a) - order(b));
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

float BitsToFloat(uint32_t bits) {
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

TEST(MirelSinCosBatchTest, SpecialValuesAgreeWithSincosf) {
    const float inf = std::numeric_limits<float>::infinity();
    const float halfPi = 1.57079632679f;
    struct Case {
        float angle;
        bool exact;  // the bits of sincosf: the sign of zero, tiny angles and the fallback
    };
    const Case cases[] = {
        {0.0f, true},
        {-0.0f, true},
        {std::numeric_limits<float>::denorm_min(), true},
        {-std::numeric_limits<float>::denorm_min(), true},
        {BitsToFloat(0x007fffff), true},  // largest denormal
        {std::numeric_limits<float>::min(), true},
        {1e-20f, true},
        {halfPi, false},
        {-halfPi, false},
        {2 * halfPi, false},
        {3 * halfPi, false},
        {-3 * halfPi, false},
        {4 * halfPi, false},
        {201 * halfPi, false},
        {0.785398163f, false},  // quarter turn halves: the reduction's rounding boundary
        {std::nextafter(0.785398163f, 1.0f), false},
        {-2.35619449f, false},
        {1e4f, false},
        {-1e4f, false},
        {mirel2d::kSinCosBatchLimit, false},
        {std::nextafter(mirel2d::kSinCosBatchLimit, inf), true},  // first angle of the fallback
        {-std::nextafter(mirel2d::kSinCosBatchLimit, inf), true},
        {1e5f, true},
        {-1e5f, true},
        {3e38f, true},
        {inf, true},
        {-inf, true},
        {std::numeric_limits<float>::quiet_NaN(), true},
    };
    for (const Case& c : cases) {
        float sine = 7;
        float cosine = 7;
        mirel2d::sinCosBatch(&c.angle, 1, &sine, &cosine);
        float expectedSine = 0;
        float expectedCosine = 0;
        ::sincosf(c.angle, &expectedSine, &expectedCosine);
        if (std::isnan(c.angle)) {
            EXPECT_TRUE(std::isnan(sine) && std::isnan(cosine));
            continue;
        }
        if (c.exact) {
            EXPECT_TRUE(SameBits(sine, expectedSine)) << c.angle << ": " << sine << " vs " << expectedSine;
            EXPECT_TRUE(SameBits(cosine, expectedCosine)) << c.angle << ": " << cosine << " vs " << expectedCosine;
        } else {
            EXPECT_LE(UlpsApart(sine, expectedSine), 1) << c.angle;
            EXPECT_LE(UlpsApart(cosine, expectedCosine), 1) << c.angle;
        }
    }
}

// Every count's tail, from unaligned addresses, with a NaN and an out-of-range angle among in-range
// ones: each output is what the angle alone gives, and nothing past the count is written.
TEST(MirelSinCosBatchTest, CountsAndTailsMatchOneAtATime) {
    for (int count : {0, 1, 3, 4, 5, 33}) {
        std::vector<float> angles(count + 2);
        for (int i = 0; i < count; ++i) {
            angles[i + 1] = -40.0f + 2.7f * static_cast<float>(i);
        }
        if (count > 4) {
            angles[1 + 2] = std::numeric_limits<float>::quiet_NaN();
            angles[1 + 4] = 1e6f;
        }
        std::vector<float> sines(count + 3, 99.0f);
        std::vector<float> cosines(count + 3, 99.0f);
        mirel2d::sinCosBatch(angles.data() + 1, count, sines.data() + 1, cosines.data() + 1);
        for (int i = 0; i < count; ++i) {
            float sine = 0;
            float cosine = 0;
            mirel2d::sinCosBatch(&angles[i + 1], 1, &sine, &cosine);
            if (std::isnan(angles[i + 1])) {
                EXPECT_TRUE(std::isnan(sines[i + 1]) && std::isnan(cosines[i + 1]));
                continue;
            }
            EXPECT_TRUE(SameBits(sines[i + 1], sine)) << count << " " << i;
            EXPECT_TRUE(SameBits(cosines[i + 1], cosine)) << count << " " << i;
        }
        EXPECT_EQ(sines[0], 99.0f);
        EXPECT_EQ(cosines[0], 99.0f);
        EXPECT_EQ(sines[count + 1], 99.0f) << count;
        EXPECT_EQ(cosines[count + 1], 99.0f) << count;
    }
}

// A dense sample of the floats in [-64 pi, 64 pi] and a sparser one up to the limit: within one ulp of
// sincosf, and where the bits differ ours is the correctly rounded value (long double sinl and cosl), as
// it is for all but 48 of the 5.1 million results that differ over every float of [-64 pi, 64 pi].
TEST(MirelSinCosBatchTest, SweepStaysWithinOneUlpOfSincosf) {
    struct Range {
        float bound;
        uint32_t stride;
    };
    for (const Range range : {Range{64 * 3.14159265f, 2003}, Range{mirel2d::kSinCosBatchLimit, 20011}}) {
        uint32_t boundBits = 0;
        std::memcpy(&boundBits, &range.bound, sizeof boundBits);
        std::vector<float> angles;
        for (uint32_t bits = 0; bits <= boundBits; bits += range.stride) {
            angles.push_back(BitsToFloat(bits));
            angles.push_back(BitsToFloat(bits | 0x80000000u));
        }
        std::vector<float> sines(angles.size());
        std::vector<float> cosines(angles.size());
        mirel2d::sinCosBatch(angles.data(), static_cast<int>(angles.size()), sines.data(), cosines.data());
        size_t identical = 0;
        for (size_t i = 0; i < angles.size(); ++i) {
            float sine = 0;
            float cosine = 0;
            ::sincosf(angles[i], &sine, &cosine);
            ASSERT_LE(UlpsApart(sines[i], sine), 1) << angles[i];
            ASSERT_LE(UlpsApart(cosines[i], cosine), 1) << angles[i];
            const long double x = angles[i];
            if (SameBits(sines[i], sine)) {
                ++identical;
            } else {
                ASSERT_EQ(sines[i], static_cast<float>(sinl(x))) << angles[i];
            }
            if (SameBits(cosines[i], cosine)) {
                ++identical;
            } else {
                ASSERT_EQ(cosines[i], static_cast<float>(cosl(x))) << angles[i];
            }
        }
        EXPECT_GT(static_cast<double>(identical), 0.99 * 2 * static_cast<double>(angles.size()));
    }
}

}  // namespace
