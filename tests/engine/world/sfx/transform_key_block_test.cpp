#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/utils/byte_cursor.h"
#include "engine/world/sfx/packed_quaternion.h"
#include "engine/world/sfx/transform_key_block.h"
#include "tests/engine/world/sfx/sfx_fixture.h"

namespace zubo::world {
namespace {

using testing::ReadAnimExpected;
using testing::ReadAnimFixture;

// q and -q are one rotation.
void ExpectSameRotation(const Quaternion& actual, const float* expected, float tolerance) {
    const double dot =
        actual.x * expected[0] + actual.y * expected[1] + actual.z * expected[2] + actual.w * expected[3];
    EXPECT_NEAR(std::fabs(dot), 1.0, tolerance);
}

TransformKeyBlock ReadBlock(const std::vector<uint8_t>& bytes, uint16_t keys, uint8_t compression) {
    TransformKeyBlock block;
    block.keyCount = keys;
    block.compression = compression;
    common::ByteCursor cursor(bytes.data(), bytes.size());
    EXPECT_TRUE(block.Read(cursor));
    EXPECT_EQ(cursor.Remaining(), 0u);
    return block;
}

// The words numpy drew, decoded by the reference decoder in tests/fixtures/anim/gis_writer.py.
TEST(PackedQuaternion, AgreesWithTheReferenceDecoder) {
    const auto words32 = ReadAnimExpected<uint32_t>("quat32_words.bin");
    const auto expected32 = ReadAnimExpected<float>("quat32_expected.f32");
    ASSERT_EQ(words32.size() * 4, expected32.size());
    for (size_t i = 0; i < words32.size(); ++i) {
        const Quaternion q = DecodeQuaternion32(words32[i]);
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(q[c], expected32[4 * i + c], 1e-6) << i;
        }
    }
    const auto words48 = ReadAnimExpected<uint16_t>("quat48_words.bin");
    const auto expected48 = ReadAnimExpected<float>("quat48_expected.f32");
    ASSERT_EQ(words48.size() / 3 * 4, expected48.size());
    for (size_t i = 0; i < words48.size() / 3; ++i) {
        const Quaternion q = DecodeQuaternion48(words48[3 * i], words48[3 * i + 1], words48[3 * i + 2]);
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(q[c], expected48[4 * i + c], 1e-6) << i;
        }
    }
}

TEST(PackedQuaternion, MidFieldsLeaveTheMissingComponentNearOne) {
    const uint32_t fields = (512u << 20) | (512u << 10) | 512u;
    struct Case {
        uint32_t missing;
        int nearOne;
    };
    for (const Case& c : {Case{3, 3}, Case{0, 0}, Case{1, 1}}) {
        const Quaternion q = DecodeQuaternion32((c.missing << 30) | fields);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(q[i], i == c.nearOne ? 1.0 : 0.000691, 1e-5) << c.missing << " " << i;
        }
    }
}

// Scales written with struct's 'e' read back as struct reads them.
TEST(TransformKeyBlock, HalfScalesEqualPythonStructE) {
    const auto expected = ReadAnimExpected<float>("half_expected.f32");
    const TransformKeyBlock block = ReadBlock(ReadAnimFixture("half_block.bin"), 4, TransformKeyBlock::kHalfScale);
    ASSERT_TRUE(block.ScalesAsHalves());
    for (uint16_t key = 0; key < 4; ++key) {
        const Vector3 s = block.GetScale(key);
        const float got[3] = {s.x, s.y, s.z};
        for (int c = 0; c < 3; ++c) {
            const float want = expected[3 * key + c];
            EXPECT_EQ(std::memcmp(&got[c], &want, sizeof want), 0) << got[c] << " vs " << want;
        }
    }
}

TEST(TransformKeyBlock, SamplingAgreesWithSlerpAndNumpy) {
    const TransformKeyBlock block = ReadBlock(ReadAnimFixture("sample_block.bin"), 6, 0);
    const auto queries = ReadAnimExpected<float>("sample_queries.f32");
    const auto slerps = ReadAnimExpected<float>("sample_slerp.f32");
    struct Mode {
        uint32_t mode;
        const char* file;
    };
    for (const Mode& mode :
         {Mode{TransformKeyBlock::kLinear, "sample_linear.f32"}, Mode{TransformKeyBlock::kCurve, "sample_curve.f32"},
          Mode{TransformKeyBlock::kStep, "sample_step.f32"}}) {
        const auto positions = ReadAnimExpected<float>(mode.file);
        for (size_t i = 0; i < queries.size() / 2; ++i) {
            Vector3 position;
            Quaternion rotation;
            Vector3 scale;
            block.Sample(static_cast<uint16_t>(queries[2 * i]), queries[2 * i + 1], false, mode.mode, position,
                         rotation, scale);
            EXPECT_NEAR(position.x, positions[3 * i], 1e-4) << mode.file << " " << i;
            EXPECT_NEAR(position.y, positions[3 * i + 1], 1e-4) << mode.file << " " << i;
            EXPECT_NEAR(position.z, positions[3 * i + 2], 1e-4) << mode.file << " " << i;
            if (mode.mode != TransformKeyBlock::kStep) {
                ExpectSameRotation(rotation, &slerps[4 * i], 1e-4);
            }
        }
    }
}

TEST(TransformKeyBlock, TheLastKeyWrapsOnlyWhenLooping) {
    const TransformKeyBlock block = ReadBlock(ReadAnimFixture("sample_block.bin"), 6, 0);
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    block.Sample(5, 0.5f, false, TransformKeyBlock::kLinear, position, rotation, scale);
    EXPECT_TRUE(position == block.GetPosition(5));
    block.Sample(5, 1.0f, true, TransformKeyBlock::kLinear, position, rotation, scale);
    EXPECT_NEAR(position.x, block.GetPosition(0).x, 1e-5);
}

// Skipping steps over exactly what reading consumes, for every stored form; a block cut short
// is refused by both and moves nothing.
TEST(TransformKeyBlock, SkipMatchesReadAndCutBlocksAreRefused) {
    struct Form {
        uint8_t flags[4];
        uint8_t compression;
    };
    const Form forms[] = {{{1, 1, 1, 0}, 0},    {{1, 1, 1, 0}, 2},    {{0, 1, 1, 0}, 4},  {{1, 1, 0, 0}, 8},
                          {{1, 1, 0, 0}, 0x10}, {{0, 0, 0, 0}, 0x10}, {{1, 1, 1, 1}, 2},  {{1, 1, 1, 1}, 0},
                          {{0, 0, 0, 0}, 6},    {{1, 1, 1, 0}, 0x1E}, {{0, 1, 0, 0}, 0xA}};
    for (const Form& form : forms) {
        std::vector<uint8_t> bytes(form.flags, form.flags + 4);
        bytes.resize(4 + 7 * 16 * 3, 0x3C);
        TransformKeyBlock block;
        block.keyCount = 7;
        block.compression = form.compression;
        common::ByteCursor reader(bytes.data(), bytes.size());
        ASSERT_TRUE(block.Read(reader));
        common::ByteCursor skipper(bytes.data(), bytes.size());
        ASSERT_TRUE(TransformKeyBlock::Skip(skipper, 7, form.compression));
        EXPECT_EQ(reader.Position(), skipper.Position()) << int(form.compression);
        const size_t used = reader.Position();
        common::ByteCursor cut(bytes.data(), used - 1);
        EXPECT_FALSE(block.Read(cut));
        EXPECT_EQ(cut.Position(), 0u);
        common::ByteCursor cutSkip(bytes.data(), used - 1);
        EXPECT_FALSE(TransformKeyBlock::Skip(cutSkip, 7, form.compression));
        EXPECT_EQ(cutSkip.Position(), 0u);
    }
}

// A block claiming 65535 keys over a few bytes allocates nothing.
TEST(TransformKeyBlock, HugeCountsOverSmallInputAreRefusedBeforeAllocating) {
    const std::vector<uint8_t> bytes = {1, 1, 1, 0, 0, 0, 0, 0};
    TransformKeyBlock block;
    block.keyCount = 0xFFFF;
    common::ByteCursor cursor(bytes.data(), bytes.size());
    EXPECT_FALSE(block.Read(cursor));
    EXPECT_EQ(block.GetDataSize(), 0u);
}

}  // namespace
}  // namespace zubo::world
