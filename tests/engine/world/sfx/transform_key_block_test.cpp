/*
 * Checks the key records that tracks are made of, and the 32-bit and 48-bit quaternion packing,
 * against values computed outside the engine. Most tests run bytes through a ByteCursor into
 * TransformKeyBlock::Read, then compare what the getters, Evaluate or GetKey return. The key count
 * and the compression are not part of those bytes, so they are set on the block before Read.
 * Further tests change a block in place and compare it with a copy, fill one from XML, or read
 * whole tracks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/math3d/euler_angles.h"
#include "engine/utils/byte_cursor.h"
#include "engine/utils/float_to_half.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/sfx/packed_quaternion.h"
#include "engine/world/sfx/track_data.h"
#include "engine/world/sfx/track_reader.h"
#include "engine/world/sfx/transform_key_block.h"
#include "tests/engine/world/sfx/sfx_fixture.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

// struct packs the records; scipy's Slerp and CubicHermiteSpline, numpy.float16 and the encoders'
// formulas give what they must come to (tests/fixtures/sfx/make_key_record_expectations.py).
#include "key_record_expectations.inc"

using testing::ReadAnimExpected;
using testing::ReadAnimFixture;

// Both fields are set before Read because they decide how many bytes it takes; the check for 0
// remaining then proves that size right. The function returns a value, so it has to use EXPECT, as
// a fatal ASSERT needs a void function.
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
    // One word gives four components. The sizes are asserted first because the loop indexes the
    // second list by the length of the first.
    ASSERT_EQ(words32.size() * 4, expected32.size());
    for (size_t i = 0; i < words32.size(); ++i) {
        const Quaternion q = DecodeQuaternion32(words32[i]);
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(q[c], expected32[4 * i + c], 1e-6) << i;
        }
    }
    const auto words48 = ReadAnimExpected<uint16_t>("quat48_words.bin");
    const auto expected48 = ReadAnimExpected<float>("quat48_expected.f32");
    // Three 16-bit words make one quaternion here, so 6 words stand for 8 expected floats.
    ASSERT_EQ(words48.size() / 3 * 4, expected48.size());
    for (size_t i = 0; i < words48.size() / 3; ++i) {
        const Quaternion q = DecodeQuaternion48(words48[3 * i], words48[3 * i + 1], words48[3 * i + 2]);
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(q[c], expected48[4 * i + c], 1e-6) << i;
        }
    }
}

TEST(PackedQuaternion, MidFieldsLeaveTheMissingComponentNearOne) {
    // Three fields of ten bits lie below the two top bits, which name the component that was left
    // out.
    const uint32_t fields = (512u << 20) | (512u << 10) | 512u;
    struct Case {
        uint32_t missing;
        int nearOne;
    };
    for (const Case& c : {Case{3, 3}, Case{0, 0}, Case{1, 1}}) {
        const Quaternion q = DecodeQuaternion32((c.missing << 30) | fields);
        for (int i = 0; i < 4; ++i) {
            // Ten bits have no code for exactly 0: the middle is 511.5, and 512 comes to (2 * 512
            // / 1023 - 1) / sqrt(2) = 0.000691. The left-out component follows from unit length,
            // and three values this small leave it within 1e-5 of 1.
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
        const Vector3 s = block.GetScaleKey(key);
        const float got[3] = {s.x, s.y, s.z};
        for (int c = 0; c < 3; ++c) {
            const float want = expected[3 * key + c];
            // Compares the bits and not the values, so a zero of the wrong sign fails and a NaN
            // can match itself.
            EXPECT_EQ(std::memcmp(&got[c], &want, sizeof want), 0) << got[c] << " vs " << want;
        }
    }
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
        // Room after the four flag bytes for 7 keys of three channels at 16 bytes, the size of a
        // quaternion of floats. A form that needs less leaves the rest unread. The filler 0x3C
        // gives finite numbers both as floats and as halves.
        bytes.resize(4 + 7 * 16 * 3, 0x3C);
        TransformKeyBlock block;
        block.keyCount = 7;
        block.compression = form.compression;
        common::ByteCursor reader(bytes.data(), bytes.size());
        ASSERT_TRUE(block.Read(reader));
        common::ByteCursor skipper(bytes.data(), bytes.size());
        // Skip is static and has no block to ask, so it gets the key count and the compression as
        // arguments.
        ASSERT_TRUE(TransformKeyBlock::Skip(skipper, 7, form.compression));
        EXPECT_EQ(reader.Position(), skipper.Position()) << int(form.compression);
        // The exact length of this form. One byte less must make both calls fail, and the cursor
        // must then stand at 0 again, not where the bytes ran out.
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
    // With three animated channels of plain floats this would be 65535 * 40 bytes, about 2.6 MB,
    // while four bytes follow the flags.
    block.keyCount = 0xFFFF;
    common::ByteCursor cursor(bytes.data(), bytes.size());
    EXPECT_FALSE(block.Read(cursor));
    EXPECT_EQ(block.GetDataSize(), 0u);
}

TransformKeyBlock RecordOf(const std::vector<uint8_t>& bytes, uint16_t keys, uint8_t compression = 0) {
    return ReadBlock(bytes, keys, compression);
}

// One table over the edge cases: one key, fractions by the thresholds, the last key, equal neighbours,
// step at 0.5, Catmull-Rom with five keys (loop or not picks the first neighbour), four keys blending
// linearly, scales linear in every mode but step, constant channels, Euler angles as numbers.
TEST(TransformKeyBlock, EvaluateAgreesWithScipyOnEveryEdgeCase) {
    // Read once and in table order, because the cases name their record by its index.
    std::vector<TransformKeyBlock> records;
    for (const KeyRecord& r : kKeyRecords) {
        records.push_back(RecordOf(r.bytes, r.keys));
    }
    for (const EvaluateCase& c : kEvaluateCases) {
        const TransformKeyBlock& record = records[c.record];
        SCOPED_TRACE(::testing::Message() << kKeyRecords[c.record].name << " key " << c.key << " at " << c.fraction
                                          << " loop " << c.loop << " mode " << c.mode);
        math3d::TransInfo pose;
        record.Evaluate(c.key, c.fraction, pose, c.loop, c.mode);
        EXPECT_EQ(pose.order, record.rotationOrder);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(pose.position[i], c.position[i], 1e-5f);
            EXPECT_NEAR(pose.scale[i], c.scale[i], 1e-5f);
        }
        // With a rotation order set, the rotation holds three angles as plain numbers and w stays
        // 0, so the quaternion checks below do not apply.
        if (record.rotationOrder != 0) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(pose.rotation[i], c.rotation[i], 1e-5f);
            }
            EXPECT_EQ(pose.rotation.w, 0.0f);
            continue;
        }
        // scipy's Slerp takes the shorter arc as the record must; q and -q are one rotation.
        const Quaternion want(c.rotation[0], c.rotation[1], c.rotation[2], c.rotation[3]);
        EXPECT_NEAR(std::fabs(pose.rotation.Dot(want)), 1.0f, 1e-5f);
        // The dot product above can also reach 1 with a result that is not of unit length, so the
        // length is checked on its own.
        EXPECT_NEAR(pose.rotation.Dot(pose.rotation), 1.0f, 1e-5f);
    }
}

TEST(TransformKeyBlock, EveryCompactFormHoldsWhatNumpyHolds) {
    for (const CompactCase& c : kCompactCases) {
        SCOPED_TRACE(static_cast<int>(c.compression));
        // The table gives no key count; it follows from the values held, three for Euler angles or
        // four for a quaternion. 20 quaternion values mean 5 keys.
        const uint16_t keys = static_cast<uint16_t>(c.held.size() / (c.order != 0 ? 3 : 4));
        const TransformKeyBlock record = RecordOf(c.bytes, keys, c.compression);
        EXPECT_EQ(record.RotationsAsHalves(), c.compression != 0x08 && c.order == 0);
        for (uint16_t k = 0; k < keys; ++k) {
            const Quaternion q = record.GetRotationKey(k);
            for (int i = 0; i < (c.order != 0 ? 3 : 4); ++i) {
                EXPECT_NEAR(q[i], c.held[(c.order != 0 ? 3 : 4) * k + i], 1e-6f) << k << " " << i;
            }
        }
    }
}

TEST(PackedQuaternion, EncodersFollowTheFieldFormulasAndDecodeBack) {
    for (const EncoderCase& c : kEncoderCases) {
        // Not const, because the encoders may change the sign of the quaternion they are given.
        Quaternion q(c.q[0], c.q[1], c.q[2], c.q[3]);
        const std::array<uint16_t, 3> words = EncodeQuaternion48(q);
        EXPECT_EQ(words[0], c.packed48[0]);
        EXPECT_EQ(words[1], c.packed48[1]);
        EXPECT_EQ(words[2], c.packed48[2]);
        const uint32_t packed = EncodeQuaternion32(q);
        EXPECT_EQ(packed, c.packed32);
        // Encoding negated the quaternion where its largest component was negative.
        const Quaternion back = DecodeQuaternion32(packed);
        // q already has the sign that was stored, so the dot product is compared without fabs. The
        // tolerance is wide because the fields have ten bits.
        EXPECT_NEAR(back.Dot(q), 1.0f, 4e-3f);
        const Quaternion back48 = DecodeQuaternion48(words[0], words[1], words[2]);
        // Compared with the table's own quaternion, whose sign may be the opposite one, hence the
        // fabs. The finer fields of the 48-bit form allow 1e-6.
        EXPECT_NEAR(std::fabs(back48.Dot(Quaternion(c.q[0], c.q[1], c.q[2], c.q[3]))), 1.0f, 1e-6f);
    }
    // The identity leaves out w and stores three middle fields; y wins a tie with w.
    Quaternion identity;
    // A zero component lies at 511.5 on the scale from 0 to 1023 and is stored as 512. The 3 in
    // the top bits names w.
    EXPECT_EQ(EncodeQuaternion32(identity), (3u << 30) | (512u << 20) | (512u << 10) | 512u);
    Quaternion flipped(0, 0, 0, -1);
    EXPECT_EQ(EncodeQuaternion32(flipped), (3u << 30) | (512u << 20) | (512u << 10) | 512u);
    // The sign change reaches the caller's object, so code that needs the original must keep a
    // copy.
    EXPECT_EQ(flipped.w, 1.0f);
    // Both magnitudes are 0.6, so the choice goes by magnitude and the first of the equals is
    // kept.
    Quaternion tie(0.0f, 0.6f, 0.0f, -0.6f);
    EXPECT_EQ(EncodeQuaternion32(tie) >> 30, 1u);
}

// A channel whose buffer holds fewer values than its flags say reads the identity's, never past it.
TEST(TransformKeyBlock, KeysPastTheStoredValuesReadTheIdentity) {
    const TransformKeyBlock none;
    EXPECT_EQ(none.GetPositionKey(3), Vector3());
    EXPECT_EQ(none.GetRotationKey(3), Quaternion());
    EXPECT_EQ(none.GetScaleKey(3), Vector3(1, 1, 1));
    math3d::TransInfo pose;
    // Evaluating a block without keys must give the defaults as well, even in the mode that looks
    // at neighbouring keys.
    none.Evaluate(0, 0.5f, pose, true, TransformKeyBlock::kCurve);
    EXPECT_EQ(pose.position, Vector3());
    const TransformKeyBlock six = RecordOf(kKeyRecords[0].bytes, kKeyRecords[0].keys);
    // Key 900 is past the six stored ones and is brought back to the last, index 5. The fraction
    // then has no next key to blend with, so the position is exactly that key's.
    six.Evaluate(900, 0.5f, pose, false, TransformKeyBlock::kLinear);
    EXPECT_EQ(pose.position, six.GetPositionKey(5));
}

TEST(TransformKeyBlock, GetKeyTurnsEulerAnglesIntoTheirQuaternion) {
    const TransformKeyBlock euler = RecordOf(kKeyRecords[1].bytes, kKeyRecords[1].keys);
    for (uint16_t k = 0; k < euler.keyCount; ++k) {
        Vector3 position;
        Quaternion rotation;
        // A null output is skipped, so a caller can ask for just the channels it needs.
        euler.GetKey(k, &position, &rotation, nullptr);
        const Quaternion angles = euler.GetRotationKey(k);
        // GetRotationKey hands out the raw angles in x, y and z, while GetKey converts them. The 3
        // has to be the rotation order of this record.
        EXPECT_TRUE(rotation.NearlyEquals(math3d::EulerToQuaternion(angles.x, angles.y, angles.z, 3)));
        EXPECT_EQ(position, euler.GetPositionKey(k));
    }
}

// The reference pose comes out of every key: added back, each key is as it was.
TEST(TransformKeyBlock, RemoveOffsetTakesThePoseOutOfEveryKey) {
    math3d::TransInfo offset;
    offset.position = {1, -2, 0.5f};
    offset.rotation = math3d::EulerToQuaternion(0.3f, 0.2f, -0.1f, 1);
    // The 0 on y is deliberate: scales are divided by the offset's, and this axis cannot be. On x
    // a scale of 3 would become 1.5.
    offset.scale = {2.0f, 0.0f, 0.5f};
    // Record 0 holds quaternions and record 1 Euler angles, which take different ways through the
    // removal.
    for (const int record : {0, 1}) {
        const KeyRecord& r = kKeyRecords[record];
        const TransformKeyBlock before = RecordOf(r.bytes, r.keys);
        TransformKeyBlock after = before;
        ASSERT_TRUE(after.RemoveOffset(offset));
        for (uint16_t k = 0; k < before.keyCount; ++k) {
            EXPECT_TRUE((after.GetPositionKey(k) + offset.position).NearlyEquals(before.GetPositionKey(k)));
            Quaternion was, now;
            // GetKey and not GetRotationKey, so that Euler angles arrive as a quaternion and both
            // records can be compared alike.
            before.GetKey(k, nullptr, &was, nullptr);
            after.GetKey(k, nullptr, &now, nullptr);
            // The offset goes on the left when it is put back, so the removal has to apply its
            // inverse on that side.
            EXPECT_NEAR(std::fabs((offset.rotation * now).Dot(was)), 1.0f, 1e-4f) << record;
            const Vector3 s0 = before.GetScaleKey(k), s1 = after.GetScaleKey(k);
            EXPECT_NEAR(s1.x * 2.0f, s0.x, 1e-5f);
            EXPECT_EQ(s1.y, s0.y) << "an axis of scale 0 is left alone";
            EXPECT_NEAR(s1.z * 0.5f, s0.z, 1e-5f);
        }
    }
    // Halves are a compact form: refused, untouched.
    zubo::testing::EngineWideLog log;
    const CompactCase& halves = kCompactCases[2];
    TransformKeyBlock compact = RecordOf(halves.bytes, 5, halves.compression);
    const Quaternion first = compact.GetRotationKey(0);
    // A refusal must come before the first change, since the caller keeps using the block; the
    // first rotation is checked for that.
    EXPECT_FALSE(compact.RemoveOffset(offset));
    EXPECT_EQ(compact.GetRotationKey(0), first);
}

// Root motion leaves the bone and arrives in the pivot; the two together are the bone as it was.
TEST(TransformKeyBlock, ExtractRootMotionSplitsEveryKey) {
    const KeyRecord& six = kKeyRecords[0];
    // Six floats per key, with the height at index 1 of the six. It rises by 0.25 per key, so key
    // 4 stands at 1.
    std::vector<float> reference(6 * six.keys, 0.0f);
    for (uint16_t k = 0; k < six.keys; ++k) {
        reference[6 * k + 1] = 0.25f * k;
    }
    struct Case {
        uint32_t mask;
        uint32_t mode;
        bool pivotKeyed;
    };
    for (const Case& c : {Case{0, 0, false}, Case{7, 1, true}, Case{2, 2, true}, Case{4, 3, true}, Case{1, 2, false},
                          Case{3, 1, false}}) {
        SCOPED_TRACE(::testing::Message() << "mask " << c.mask << " mode " << c.mode);
        // ExtractRootMotion changes the bone in place, so the comparison needs this untouched
        // copy.
        const TransformKeyBlock before = RecordOf(six.bytes, six.keys);
        TransformKeyBlock bone = before;
        TransformKeyBlock pivot;
        ASSERT_TRUE(bone.ExtractRootMotion(pivot, c.mask, c.mode, c.pivotKeyed, reference));
        EXPECT_EQ(pivot.keyCount, before.keyCount);
        EXPECT_EQ(pivot.GetScaleKey(3), Vector3(1, 1, 1));
        for (uint16_t k = 0; k < before.keyCount; ++k) {
            const Vector3 sum = bone.GetPositionKey(k) + pivot.GetPositionKey(k);
            // Mode 3 also moves the height by the reference: at key 4 that is 0 - 1 = -1, so bone
            // and pivot together lie 1 below the original. The check takes this out again; in the
            // other modes the height term is 0.
            const float height = c.mode == 3 ? reference[1] - reference[6 * k + 1] : 0.0f;
            EXPECT_TRUE((sum - Vector3(0, height, 0)).NearlyEquals(before.GetPositionKey(k))) << k;
            // Which of the two rotations comes first depends on the case, so both products are
            // formed and the better one has to match.
            const Quaternion whole = bone.GetRotationKey(k) * pivot.GetRotationKey(k);
            const Quaternion other = pivot.GetRotationKey(k) * bone.GetRotationKey(k);
            const Quaternion was = before.GetRotationKey(k);
            EXPECT_NEAR(std::max(std::fabs(whole.Dot(was)), std::fabs(other.Dot(was))), 1.0f, 1e-4f) << k;
        }
    }
    // A reference shorter than the keys is refused.
    zubo::testing::EngineWideLog log;
    TransformKeyBlock bone = RecordOf(six.bytes, six.keys);
    TransformKeyBlock pivot;
    // Six floats cover one key, while this record has six keys and needs 36.
    EXPECT_FALSE(bone.ExtractRootMotion(pivot, 0, 3, true, std::span<const float>(reference.data(), 6)));
}

TEST(TransformKeyBlock, MemorySizeCountsPlainFloatsOfEachStoredValue) {
    const TransformKeyBlock constant = RecordOf(kKeyRecords[6].bytes, kKeyRecords[6].keys);
    // One value per channel: 12 bytes of position, 16 of quaternion and 12 of scale.
    EXPECT_EQ(constant.GetMemSize(), sizeof(TransformKeyBlock) + 40);
    const TransformKeyBlock euler = RecordOf(kKeyRecords[4].bytes, kKeyRecords[4].keys);
    // Euler angles count three floats and not four, so it is 12 + 12 + 12.
    EXPECT_EQ(euler.GetMemSize(), sizeof(TransformKeyBlock) + 36);
    const TransformKeyBlock six = RecordOf(kKeyRecords[0].bytes, kKeyRecords[0].keys);
    EXPECT_EQ(six.GetMemSize(), sizeof(TransformKeyBlock) + 6 * 40);
    const CompactCase& halves = kCompactCases[1];
    // Position and scale are constant here and count once. The five rotations count 16 bytes each,
    // although the block holds them in a compact form.
    EXPECT_EQ(RecordOf(halves.bytes, 5, halves.compression).GetMemSize(), sizeof(TransformKeyBlock) + 12 + 5 * 16 + 12);
}

// A text document the test holds while it reads.
struct Document {
    explicit Document(const std::string& text) { EXPECT_TRUE(handle.LoadBuffer(text.data(), text.size())); }
    // The reference points into the handle, so the Document has to outlive its use. It also needs
    // a load that succeeded.
    utils::IXmlDoc& operator*() const { return *handle.Get(); }
    utils::XmlDocHandle handle;
};

TEST(TransformKeyBlock, ReadXmlTakesConstantValuesFromTheElementAndKeysFromItsChildren) {
    const Document doc(
        "<TrackKeys HasPositionKeys=\"true\" HasRotationKeys=\"true\" Scale=\"2,3,4\">"
        "<Key Time=\"0\" Position=\"1,2,3\" Rotation=\"0,0.6,0,0.8\"/>"
        "<Key Time=\"50\"/></TrackKeys>");
    TransformKeyBlock record;
    ASSERT_TRUE(record.ReadXml(*doc));
    EXPECT_EQ(record.keyCount, 2);
    EXPECT_EQ(record.compression, 0);
    EXPECT_EQ(record.GetPositionKey(0), Vector3(1, 2, 3));
    // The second key has no attributes: its position falls back to zero and its rotation to the
    // identity, not to the values of the key before.
    EXPECT_EQ(record.GetPositionKey(1), Vector3());
    EXPECT_EQ(record.GetRotationKey(0), Quaternion(0, 0.6f, 0, 0.8f));
    EXPECT_EQ(record.GetRotationKey(1), Quaternion());
    EXPECT_FALSE(record.scaleAnimated);
    EXPECT_EQ(record.GetScaleKey(1), Vector3(2, 3, 4));

    const Document euler(
        "<TrackKeys HasRotationKeys=\"true\" EulerFlags=\"4\" Position=\"5,5,5\">"
        "<K Euler=\"0.1,0.2,0.3\" Scale=\"9,9,9\"/></TrackKeys>");
    // Reads into the same block as before, so nothing of the first document may stay: the animated
    // position becomes a constant, and the scale 2, 3, 4 must give way to 1.
    ASSERT_TRUE(record.ReadXml(*euler));
    EXPECT_EQ(record.rotationOrder, 4);
    // The three angles are stored as they are written, with w at 0. The child is called K here and
    // Key above, and both count as keys.
    EXPECT_EQ(record.GetRotationKey(0), Quaternion(0.1f, 0.2f, 0.3f, 0.0f));
    EXPECT_EQ(record.GetPositionKey(0), Vector3(5, 5, 5));
    EXPECT_EQ(record.GetScaleKey(0), Vector3(1, 1, 1)) << "a constant scale without its attribute is 1";
}

TEST(TransformKeyBlock, ReadXmlRefusesMoreKeysThanAnIndexNames) {
    std::string text = "<TrackKeys HasPositionKeys=\"true\">";
    // 0x10000 is 65536 children, one more than a 16-bit count can hold.
    for (int i = 0; i < 0x10000; ++i) {
        text += "<K/>";
    }
    text += "</TrackKeys>";
    const Document doc(text);
    zubo::testing::EngineWideLog log;
    TransformKeyBlock record;
    EXPECT_FALSE(record.ReadXml(*doc));
    // 65536 cut to 16 bits would be 0 too, so this check alone proves little; the false result and
    // the message are what show the refusal.
    EXPECT_EQ(record.keyCount, 0);
    EXPECT_TRUE(log.Contains("more than a track can index"));
}

// Every node at the key composed node 0 first, against numpy's products of scipy's matrices.
TEST(TrackData, TransformAtKeyComposesEveryNode) {
    TrackData data;
    common::ByteCursor cursor(kThreeNodeTrack.data(), kThreeNodeTrack.size());
    ASSERT_TRUE(data.Read(cursor));
    ASSERT_EQ(data.nodes.size(), 3u);
    // The table is indexed by key below, so it must have exactly one matrix for each key time.
    ASSERT_EQ(std::size(kCompositionCases), data.keyTimes.count);
    for (uint16_t key = 0; key < data.keyTimes.count; ++key) {
        Matrix m;
        data.GetTransformAtKey(m, key);
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(m.Data()[i], kCompositionCases[key].matrix[i], 2e-5f) << key << " " << i;
        }
    }
}

// Mesh and socket tracks are track data of their own; a track cut short leaves the cursor where it was.
TEST(TrackReader, ReadsSubMeshAndSocketTracks) {
    // Two tracks back to back: the second read works only if the first stops exactly at its own
    // end.
    std::vector<uint8_t> twice = kThreeNodeTrack;
    twice.insert(twice.end(), kThreeNodeTrack.begin(), kThreeNodeTrack.end());
    common::ByteCursor cursor(twice.data(), twice.size());
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<ITrackData> track = TrackReader::Instance().ReadSubMeshTrack(cursor);
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->GetFrameCount(), 4u);
        EXPECT_GT(track->GetMemorySize(), sizeof(TrackData));
    }
    EXPECT_EQ(cursor.Remaining(), 0u);
    // One byte short: the result is null and the cursor is back at 0, although most of the track
    // could be read.
    common::ByteCursor cut(kThreeNodeTrack.data(), kThreeNodeTrack.size() - 1);
    EXPECT_EQ(TrackReader::Instance().ReadSubMeshTrack(cut), nullptr);
    EXPECT_EQ(cut.Position(), 0u);

    const Document keys(
        "<TrackKeys HasPositionKeys=\"true\"><K Position=\"1,0,0\"/><K Position=\"2,0,0\"/></TrackKeys>");
    // The keys carry no times, so these are passed beside them, one for each key. Reading does not
    // use up the document, which serves again below.
    std::unique_ptr<ITrackData> socket = TrackReader::Instance().ReadSocketTrack(*keys, {0.0f, 30.0f}, false);
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->GetFrameCount(), 2u);
    // Times that do not match the keys make no track.
    EXPECT_EQ(TrackReader::Instance().ReadSocketTrack(*keys, {0.0f}, false), nullptr);
}

}  // namespace
}  // namespace zubo::world
