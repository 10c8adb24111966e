/*
 * Builds curve animations from key lists written in the tests and checks their values, duration
 * and playback. MakeData serialises the keys into memory and parses them back with
 * CurveData::Read, so the tests go through the archive format as well as the evaluation.
 * MakeAnimation attaches the parsed data to a fresh animation, which the tests then drive through
 * Evaluate or Update. Output arrays are filled with a marker value first, so that a component left
 * unwritten can be told from a computed one.
 */
#include "engine/material/material_curve_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/fx/vespra_archive.h"
#include "tests/engine/material/curve_reference.h"

namespace zubo::render {
namespace {

using material_test::CurveReference;

// The defaults let a test write just {time, value}; type 0 with zero tangents gives a straight
// line to the next key.
struct TestKey {
    float time;
    float value;
    float arrive = 0.0f;
    float leave = 0.0f;
    int32_t type = 0;
};

// Curve data as the shader-map archive holds it: 32-byte keys.
zubo::RefPtr<Vespra::CurveData> MakeData(const std::vector<std::vector<TestKey>>& channels) {
    Vespra::MemoryWriter writer;
    std::string name = "curve";
    // The write order must match what Read expects: name, channel count, then for each channel its
    // key count followed by its keys.
    writer.SerializeString(name);
    uint32_t count = static_cast<uint32_t>(channels.size());
    writer.SerializeInt(count);
    for (const std::vector<TestKey>& keys : channels) {
        uint32_t keyCount = static_cast<uint32_t>(keys.size());
        writer.SerializeInt(keyCount);
        for (const TestKey& key : keys) {
            // The five fields fill bytes 0 to 19; zero-filling keeps bytes 20 to 31 defined.
            uint8_t bytes[32] = {};
            std::memcpy(bytes, &key.time, 4);
            std::memcpy(bytes + 4, &key.value, 4);
            std::memcpy(bytes + 8, &key.arrive, 4);
            std::memcpy(bytes + 12, &key.leave, 4);
            std::memcpy(bytes + 16, &key.type, 4);
            writer.Serialize(bytes, sizeof(bytes));
        }
    }
    Vespra::MemoryReader reader(writer.Bytes().data(), writer.Bytes().size());
    zubo::RefPtr<Vespra::CurveData> data = new Vespra::CurveData();
    // A non-fatal check, because gtest's ASSERT macros need a function returning void.
    EXPECT_TRUE(data->Read(reader));
    return data;
}

zubo::RefPtr<Vespra::CurveAnimation> MakeAnimation(const std::vector<std::vector<TestKey>>& channels) {
    zubo::RefPtr<Vespra::CurveAnimation> animation = MaterialCurveAnimation::Make();
    animation->data = MakeData(channels);
    return animation;
}

// The reference's curve: linear, Bezier by types 41 and -1, in-elastic and in-out-bounce segments.
TEST(MaterialCurveAnimationTest, OneChannelFollowsTheNumpyReferenceAndFillsAllFour) {
    const auto lines = CurveReference("channel");
    ASSERT_FALSE(lines.empty());
    // The lines are walked twice, since all keys must be known before the curve can be built and
    // sampled.
    std::vector<TestKey> keys;
    for (const auto& words : lines) {
        if (words[0] == "key") {
            keys.push_back({std::stof(words[1]), std::stof(words[2]), std::stof(words[3]), std::stof(words[4]),
                            std::stoi(words[5])});
        }
    }
    // Pins the size of the reference output, so that a shortened one fails here; the count of 21
    // samples below does the same.
    ASSERT_EQ(keys.size(), 6u);
    const zubo::RefPtr<Vespra::CurveAnimation> animation = MakeAnimation({keys});
    size_t evaluated = 0;
    for (const auto& words : lines) {
        if (words[0] != "at") {
            continue;
        }
        const float time = std::stof(words[1]);
        const double expected = std::stod(words[2]);
        float value[4] = {-7, -7, -7, -7};
        animation->Evaluate(time, value);
        for (float component : value) {
            // The tolerance is absolute near zero and relative for large values: an expected 9
            // allows 2e-6 * 10 = 2e-5.
            EXPECT_NEAR(component, expected, 2e-6 * (1 + std::fabs(expected))) << "time " << time;
        }
        ++evaluated;
    }
    EXPECT_EQ(evaluated, 21u);
    EXPECT_FLOAT_EQ(animation->GetDuration(), 4.0f);
}

TEST(MaterialCurveAnimationTest, ClampsBeforeTheFirstAndAfterTheLastKey) {
    const zubo::RefPtr<Vespra::CurveAnimation> animation =
        MakeAnimation({{{1.0f, 2.0f, 0, 0, 0}, {2.0f, 4.0f, 0, 0, 0}},
                       {{0.5f, -1.0f, 0, 0, 0}, {3.0f, 1.5f, 0, 0, 0}, {4.0f, 0.5f, 0, 0, 0}}});
    struct Case {
        float time;
        float first;
        float second;
    };
    // At time 1.0 the first channel is at its first key, while the second is 0.5 past its own, on
    // a slope of 2.5 / 2.5 = 1: -1 + 0.5 = -0.5.
    const Case cases[] = {
        {-100.0f, 2.0f, -1.0f}, {0.0f, 2.0f, -1.0f}, {0.5f, 2.0f, -1.0f}, {1.0f, 2.0f, -0.5f}, {1.5f, 3.0f, 0.0f},
        {2.0f, 4.0f, 0.5f},     {3.5f, 4.0f, 1.0f},  {4.0f, 4.0f, 0.5f},  {1e30f, 4.0f, 0.5f},
    };
    for (const Case& c : cases) {
        float value[4] = {7, 7, 7, 7};
        animation->Evaluate(c.time, value);
        EXPECT_FLOAT_EQ(value[0], c.first) << c.time;
        EXPECT_FLOAT_EQ(value[1], c.second) << c.time;
        // Channels the data lacks stay as they were.
        EXPECT_EQ(value[2], 7.0f);
        EXPECT_EQ(value[3], 7.0f);
    }
    // Duration is a span, not an end time: the channels cover 2 - 1 = 1 and 4 - 0.5 = 3.5.
    EXPECT_FLOAT_EQ(animation->GetDuration(), 3.5f);
}

TEST(MaterialCurveAnimationTest, DurationIsTheLongestChannel) {
    struct Case {
        std::vector<std::vector<TestKey>> channels;
        float duration;
    };
    // -1 means that no channel has a key, while a single key spans 0. In the fourth case the spans
    // are 0.25, none and 1.5.
    const Case cases[] = {
        {{}, -1.0f},
        {{{}}, -1.0f},
        {{{{2.0f, 1.0f}}}, 0.0f},
        {{{{1.0f, 0.0f}, {1.25f, 0.0f}}, {}, {{-1.0f, 0.0f}, {0.5f, 1.0f}}}, 1.5f},
        // Every channel counts, even a fifth that Evaluate leaves out.
        {{{{0.0f, 0.0f}, {9.0f, 0.0f}}, {{0.0f, 0.0f}}, {{0.0f, 0.0f}}, {{0.0f, 0.0f}}, {{0.0f, 0.0f}, {20.0f, 0.0f}}},
         20.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeAnimation(c.channels)->GetDuration(), c.duration);
    }
    // Here no data object was attached, and the answers must match those for data without keys.
    zubo::RefPtr<Vespra::CurveAnimation> empty = MaterialCurveAnimation::Make();
    EXPECT_EQ(empty->GetDuration(), -1.0f);
    float value[4] = {3, 3, 3, 3};
    empty->Evaluate(1.0f, value);
    EXPECT_EQ(value[0], 3.0f);
}

TEST(MaterialCurveAnimationTest, KeysWithoutValuesOrOrderGiveNoValueAndNoFault) {
    const zubo::RefPtr<Vespra::CurveAnimation> noKeys = MakeAnimation({{}});
    float value[4] = {3, 3, 3, 3};
    noKeys->Evaluate(1.0f, value);
    EXPECT_EQ(value[0], 3.0f);
    EXPECT_EQ(value[3], 3.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Out of order, repeated and NaN times: the segment starts at the last key not after the
    // time, so its length is never 0.
    const zubo::RefPtr<Vespra::CurveAnimation> damaged =
        MakeAnimation({{{2.0f, 1.0f}, {1.0f, 5.0f}, {1.0f, 6.0f}, {nan, 9.0f}, {3.0f, 2.0f}}});
    for (float time : {0.0f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, nan}) {
        // The array is not reset between times, so a finite result and no write at all both pass.
        damaged->Evaluate(time, value);
        EXPECT_FALSE(std::isnan(value[0])) << time;
    }
    const zubo::RefPtr<Vespra::CurveAnimation> unordered = MakeAnimation({{{2.0f, 1.0f}, {1.0f, 5.0f}, {3.0f, 2.0f}}});
    // The last key not after 2.5 is the second one (time 1, value 5) and the next is (3, 2): 5 - 3
    // * (1.5 / 2) = 2.75.
    unordered->Evaluate(2.5f, value);
    EXPECT_FLOAT_EQ(value[0], 2.75f);
}

TEST(MaterialCurveAnimationTest, PlaysThroughTheSharedUpdate) {
    const zubo::RefPtr<Vespra::CurveAnimation> animation = MakeAnimation({{{0.0f, 0.0f}, {2.0f, 4.0f}}});
    animation->flags = Vespra::CurveAnimation::kPlaying;
    animation->Update(0.5f);
    animation->Update(0.5f);
    // The curve rises by 2 per unit of time, so 1.0 is its value at 0.5, the argument of both
    // calls, and not at their sum, where it would be 2.0.
    EXPECT_FLOAT_EQ(animation->value[0], 1.0f);
    EXPECT_FLOAT_EQ(animation->value[3], 1.0f);
}

}  // namespace
}  // namespace zubo::render
