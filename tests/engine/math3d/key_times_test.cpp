/*
 * Exercises a list of key times that ends in one extra entry, a sentinel at twice the last key's
 * time. The sentinel closes the segment after the last key, so a time past that key still falls in
 * a segment. Segment searches start from a hint and run forward or backward, and the nearest-key
 * lookup must not return the sentinel. The later tests refill one list repeatedly to check its
 * storage and its empty state.
 */
#include "engine/math3d/key_times.h"

#include <gtest/gtest.h>

namespace zubo::math3d {
namespace {

// Keys 0, 250, 500, 750 and 1000.
struct Uniform5 : KeyTimes {
    // Five keys span four gaps, so the spacing is 1000 / 4 = 250.
    Uniform5() { SetUniform(5, 1000); }
};

TEST(KeyTimesTest, UniformKeysAndSentinel) {
    const Uniform5 keys;
    EXPECT_EQ(keys.count, 5u);
    EXPECT_EQ(keys.duration, 1000.0);
    const float expected[6] = {0, 250, 500, 750, 1000, 2000};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(keys.times[i], expected[i]) << i;
    }
    // 16 fixed bytes plus 4 for each of the six floats, sentinel included.
    EXPECT_EQ(keys.GetDataSize(), 40u);
}

TEST(KeyTimesTest, UniformWithFewerThanTwoKeys) {
    KeyTimes one;
    one.SetUniform(1, 500);
    EXPECT_EQ(one.times[0], 0.0f);
    // Doubling a last key at 0 would give a segment of no length, so the sentinel is 1000 here,
    // whatever duration was passed.
    EXPECT_EQ(one.times[1], 1000.0f);
    KeyTimes none;
    none.SetUniform(0, 500);
    EXPECT_EQ(none.count, 0u);
    EXPECT_EQ(none.times[0], 1000.0f);
}

TEST(KeyTimesTest, FindSegment) {
    const Uniform5 keys;
    // An expected fraction of -1 means the output was left unwritten because the time is negative
    // or beyond the sentinel. Segment 0 is returned then too, so the fraction is what tells 2500
    // apart from 0. Inside a segment it is the share covered: 600 gives (600 - 500) / 250 = 0.4,
    // and 1999 gives 999 / 1000 in the last one.
    struct Case {
        float t;
        uint16_t hint;
        uint16_t segment;
        float fraction;
    };
    const Case cases[] = {
        {600, 0, 2, 0.4f}, {1000, 0, 4, 0.0f}, {2500, 0, 0, -1},     {0, 0, 0, 0.0f},   {600, 3, 2, 0.4f},
        {600, 4, 2, 0.4f}, {-5, 2, 0, -1},     {1999, 1, 4, 0.999f}, {250, 1, 1, 0.0f},
    };
    for (const Case& c : cases) {
        float fraction = -1;
        EXPECT_EQ(keys.FindSegment(c.t, c.hint, &fraction), c.segment) << c.t << " from " << c.hint;
        EXPECT_FLOAT_EQ(fraction, c.fraction) << c.t;
        fraction = -1;
        // Both directions must agree wherever the hint lies, before or after the segment sought.
        EXPECT_EQ(keys.FindSegmentBackward(c.t, c.hint, &fraction), c.segment) << c.t << " back from " << c.hint;
        EXPECT_FLOAT_EQ(fraction, c.fraction) << c.t;
    }
    EXPECT_EQ(keys.FindSegment(600, 0, nullptr), 2u);
    // Hints that are no segment give 0.
    for (uint16_t hint : {uint16_t(5), uint16_t(100), KeyTimes::kNone}) {
        float fraction = -1;
        EXPECT_EQ(keys.FindSegment(600, hint, &fraction), 0u);
        EXPECT_EQ(keys.FindSegmentBackward(600, hint, &fraction), 0u);
        EXPECT_EQ(fraction, -1.0f);
    }
    const KeyTimes empty;
    EXPECT_EQ(empty.FindSegment(0, 0, nullptr), 0u);
    EXPECT_EQ(empty.FindNearestKey(0), KeyTimes::kNone);
    // With no array allocated there is no sentinel to count either.
    EXPECT_EQ(empty.GetDataSize(), 16u);
}

TEST(KeyTimesTest, FindNearestKey) {
    const Uniform5 keys;
    struct Case {
        float t;
        uint16_t key;
    };
    // 125 lies halfway between keys 0 and 1, and the tie goes to the earlier one.
    const Case cases[] = {
        {125, 0},
        {126, 1},
        {250, 1},
        {0, 0},
        {999, 4},
        {1000, 4},
        // Past the last key the segment ends at the sentinel, which is no key.
        {1600, 4},
        {1999, 4},
        {-1, KeyTimes::kNone},
        {2000, KeyTimes::kNone},
        {3000, KeyTimes::kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keys.FindNearestKey(c.t), c.key) << c.t;
    }
}

TEST(KeyTimesTest, SetFromIntegersAndTimes) {
    KeyTimes keys;
    const uint32_t ints[] = {7, 10, 20};
    keys.SetFromIntegers(ints, 3);
    // The first integer, 7, is not used: key 0 is placed at time 0. SetTimes below keeps its first
    // value, 5.
    EXPECT_EQ(keys.times[0], 0.0f);
    EXPECT_EQ(keys.times[1], 10.0f);
    EXPECT_EQ(keys.times[2], 20.0f);
    EXPECT_EQ(keys.times[3], 40.0f);
    EXPECT_EQ(keys.duration, 20.0);

    const float floats[] = {5, 6};
    keys.SetTimes(floats, 2);
    EXPECT_EQ(keys.count, 2u);
    EXPECT_EQ(keys.times[0], 5.0f);
    EXPECT_EQ(keys.times[2], 12.0f);
    EXPECT_EQ(keys.duration, 6.0);

    // Growing replaces the array; shrinking reuses it.
    const float* before = keys.times.get();
    const float one[] = {3};
    keys.SetTimes(one, 1);
    // The old pointer may be compared because two floats, one key and its sentinel, fit in the
    // array already held.
    EXPECT_EQ(keys.times.get(), before);
    const float many[] = {0, 1, 2, 3, 4, 5, 6, 7};
    keys.SetTimes(many, 8);
    EXPECT_EQ(keys.count, 8u);
    EXPECT_EQ(keys.times[8], 14.0f);

    // No keys: an empty list with only its sentinel.
    keys.SetFromIntegers(nullptr, 0);
    EXPECT_EQ(keys.count, 0u);
    EXPECT_EQ(keys.duration, 0.0);
    EXPECT_EQ(keys.FindNearestKey(0), KeyTimes::kNone);
    keys.SetTimes(nullptr, 0);
    EXPECT_EQ(keys.count, 0u);
}

TEST(KeyTimesTest, AllocateAndClear) {
    KeyTimes keys;
    keys.Allocate(3);
    EXPECT_EQ(keys.count, 3u);
    // Three keys and the sentinel: 16 + 4 * 4.
    EXPECT_EQ(keys.GetDataSize(), 32u);
    keys.Clear();
    EXPECT_EQ(keys.count, 0u);
    EXPECT_EQ(keys.times, nullptr);
    EXPECT_EQ(keys.GetDataSize(), 16u);
}

}  // namespace
}  // namespace zubo::math3d
