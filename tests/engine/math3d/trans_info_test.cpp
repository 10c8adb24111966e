/*
 * Checks pose blending and conversion against tabulated expectations. A row of plain floats
 * becomes a pose through Make, one operation runs on it, mostly in place, and ExpectRecord
 * compares the outcome within a tolerance. The batched blend is held to a stricter rule: its
 * floats must match the single-pose blend bit for bit. The remaining tests cover the refusal of
 * Euler poses, which must leave the target as it was, and round trips through matrices and
 * transforms.
 */
#include "engine/math3d/trans_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/math3d/euler_angles.h"
#include "tests/support/recording_log.h"

namespace zubo::math3d {
namespace {

// The order field decides how r is read: zero means a quaternion in x, y, z, w, anything else
// means Euler angles in the first three words.
struct Record {
    float p[3];
    float r[4];
    float s[3];
    uint8_t order;
};
struct LerpCase {
    Record a, b;
    float factors[3];
    Record expected;
};
// The sign goes to AddSigned unchanged; +1 is the direction that puts a Difference back.
struct AddSignedCase {
    Record a, b;
    int32_t sign;
    Record expected;
};
struct AddCase {
    Record a, b;
    float weight;
    bool postMultiply;
    Record expected;
};
struct DifferenceCase {
    Record from, to;
    Record expected;
};
// The matrix is listed in the element order of Matrix::Data().
struct MatrixCase {
    Record pose;
    float matrix[16];
};

// numpy and scipy's Rotation and Slerp (tests/fixtures/math3d/make_trans_info_expectations.py) stand
// behind these.
#include "trans_info_expectations.inc"

// An absolute bound per number. For quaternions it bounds how far |dot| may lie from 1, which is
// looser than it looks: cos(x) = 1 - 0.0002 gives x of about 0.02 as the half angle, so rotations
// about 0.04 radians apart still pass.
constexpr float kTolerance = 2e-4f;

// Copies the words as they are, without normalizing, so a zero or unnormalized rotation reaches
// the code under test unchanged.
TransInfo Make(const Record& r) {
    TransInfo pose;
    pose.position = {r.p[0], r.p[1], r.p[2]};
    pose.rotation = {r.r[0], r.r[1], r.r[2], r.r[3]};
    pose.scale = {r.s[0], r.s[1], r.s[2]};
    pose.order = r.order;
    return pose;
}

// Quaternions compare as rotations (q and -q are one); Euler angles as numbers.
void ExpectRecord(const TransInfo& got, const Record& expected) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(got.position[i], expected.p[i], kTolerance);
        EXPECT_NEAR(got.scale[i], expected.s[i], kTolerance);
    }
    EXPECT_EQ(got.order, expected.order);
    // Angles a full turn apart count as different here, and the fourth word is not compared.
    if (expected.order != 0) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(got.rotation[i], expected.r[i], kTolerance);
        }
        return;
    }
    const Quaternion want(expected.r[0], expected.r[1], expected.r[2], expected.r[3]);
    // Besides the direction this catches a lost unit length: a result parallel to the expected one
    // but shrunk to 0.99 gives a dot of 0.99 and fails.
    EXPECT_NEAR(std::abs(got.rotation.Dot(want)), 1.0f, kTolerance);
}

TEST(TransInfoBlends, LerpPerChannelFollowsScipySlerpAndEulerAnglesBlendAsNumbers) {
    for (const LerpCase& c : kLerpCases) {
        TransInfo got = Make(c.a);
        got.LerpPerChannel(Make(c.b), c.factors);
        ExpectRecord(got, c.expected);
        // One factor for all three is Lerp.
        if (c.factors[0] == c.factors[1] && c.factors[1] == c.factors[2]) {
            TransInfo same = Make(c.a);
            same.Lerp(Make(c.b), c.factors[0]);
            ExpectRecord(same, c.expected);
        }
    }
}

// The same bits as one pose at a time: the batch is the pose blend's fast path, and a changed
// rounding would move the drawn bones.
void ExpectSameBits(const TransInfo& got, const TransInfo& want) {
    // Comparing the bits lets a NaN match the same NaN and tells 0.0 from -0.0, neither of which a
    // float comparison does. The order field is not part of it.
    const float g[10] = {got.position.x, got.position.y, got.position.z, got.rotation.x, got.rotation.y,
                         got.rotation.z, got.rotation.w, got.scale.x,    got.scale.y,    got.scale.z};
    const float w[10] = {want.position.x, want.position.y, want.position.z, want.rotation.x, want.rotation.y,
                         want.rotation.z, want.rotation.w, want.scale.x,    want.scale.y,    want.scale.z};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(std::bit_cast<uint32_t>(g[i]), std::bit_cast<uint32_t>(w[i])) << "word " << i;
    }
}

TEST(TransInfoBlends, BatchedLerpPerChannelGivesTheBitsOfOnePoseAtATime) {
    // The scipy cases, then poses past a run of 64 and not a multiple of four: arcs, near and equal
    // rotations, opposite hemispheres, zero and NaN factors, Euler poses and zero quaternions.
    std::vector<TransInfo> from;
    std::vector<TransInfo> to;
    std::vector<std::array<float, 3>> factors;
    for (const LerpCase& c : kLerpCases) {
        from.push_back(Make(c.a));
        to.push_back(Make(c.b));
        factors.push_back({c.factors[0], c.factors[1], c.factors[2]});
    }
    // The fixed seed repeats the same poses from run to run. The distribution's algorithm is left
    // to the standard library, so another toolchain may draw other poses; the test allows that
    // because both sides are computed from the same inputs.
    std::mt19937 random(273);
    std::uniform_real_distribution<float> any(-1.0f, 1.0f);
    auto unit = [&] {
        Quaternion q(any(random), any(random), any(random), any(random));
        q.Normalize();
        return q;
    };
    for (int i = 0; i < 150; ++i) {
        TransInfo a;
        TransInfo b;
        a.position = {any(random), any(random), any(random)};
        // Every seventh pair shares its position, so the position channel also meets equal ends.
        b.position = i % 7 == 0 ? a.position : Vector3{any(random), any(random), any(random)};
        a.scale = {1.0f + any(random), 1.0f, 1.0f};
        b.scale = {1.0f, 1.0f + any(random), 1.0f};
        a.rotation = unit();
        // In turn: equal, negated, almost equal and zero rotations, then two rounds out of six
        // with independent ones.
        switch (i % 6) {
            case 0:
                b.rotation = a.rotation;
                break;
            case 1:
                b.rotation = Quaternion(-a.rotation.x, -a.rotation.y, -a.rotation.z, -a.rotation.w);
                break;
            case 2:
                b.rotation = Quaternion(a.rotation.x + 1e-6f, a.rotation.y, a.rotation.z, a.rotation.w);
                break;
            case 3:
                a.rotation = b.rotation = Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
                break;
            default:
                b.rotation = unit();
                break;
        }
        // Only the order changes, so the quaternion words drawn above are now read as angles. That
        // is enough here, where agreement matters and not the meaning of the pose.
        if (i % 11 == 0) {
            a.order = b.order = 3;
        }
        // Outside the special rounds t lies between 0 and 1. Round 13 gives the factors {0, 0, 1},
        // round 17 gives three NaNs, and round 51 gives {NaN, NaN, 0}, so special values also meet
        // ordinary ones within one pose.
        const float t = i % 13 == 0 ? 0.0f : (i % 17 == 0 ? NAN : (any(random) + 1.0f) * 0.5f);
        factors.push_back({i % 5 == 0 ? 0.0f : t, t, i % 3 == 0 ? 0.0f : 1.0f - t});
        from.push_back(a);
        to.push_back(b);
    }
    // The batch call writes over its first argument, so from must stay untouched for the
    // single-pose runs below.
    std::vector<TransInfo> batch = from;
    // The batch call takes contiguous rows of float[3]. A vector cannot push_back raw arrays, so
    // the factors are gathered as std::array and copied over here.
    const std::unique_ptr<float[][3]> rows(new float[factors.size()][3]);
    for (size_t i = 0; i < factors.size(); ++i) {
        std::copy(factors[i].begin(), factors[i].end(), rows[i]);
    }
    TransInfo::LerpPerChannel(batch.data(), to.data(), rows.get(), batch.size());
    for (size_t i = 0; i < from.size(); ++i) {
        SCOPED_TRACE(i);
        TransInfo one = from[i];
        one.LerpPerChannel(to[i], factors[i].data());
        ExpectSameBits(batch[i], one);
        // The tabulated cases were pushed first and in table order, so index i still names the
        // same row.
        if (i < std::size(kLerpCases)) {
            ExpectRecord(batch[i], kLerpCases[i].expected);
        }
    }
}

TEST(TransInfoBlends, AddSignedTurnsByTheOtherFirstInHamiltonOrder) {
    for (const AddSignedCase& c : kAddSignedCases) {
        SCOPED_TRACE(c.sign);
        TransInfo got = Make(c.a);
        got.AddSigned(Make(c.b), c.sign);
        ExpectRecord(got, c.expected);
    }
}

TEST(TransInfoBlends, TransInfoAddFollowsScipySlerpFromTheIdentity) {
    for (const AddCase& c : kAddCases) {
        SCOPED_TRACE(c.weight);
        TransInfo got = Make(c.a);
        // The sum goes into the first argument; the return value tells a blend that was done from
        // one that was refused.
        EXPECT_TRUE(TransInfoAdd(got, Make(c.b), c.weight, c.postMultiply));
        ExpectRecord(got, c.expected);
    }
}

TEST(TransInfoBlends, DifferenceIsWhatAddSignedPutsBack) {
    for (const DifferenceCase& c : kDifferenceCases) {
        TransInfo difference;
        TransInfo::Difference(Make(c.from), Make(c.to), difference);
        ExpectRecord(difference, c.expected);
        // Uses the difference just computed, not the tabulated one, so the two functions are
        // checked against each other. Only the rotation is compared on the way back.
        TransInfo rebuilt = Make(c.from);
        rebuilt.AddSigned(difference, 1);
        const TransInfo to = Make(c.to);
        EXPECT_NEAR(std::abs(rebuilt.rotation.Dot(to.rotation)), 1.0f, kTolerance);
    }
}

TEST(TransInfoBlends, EulerPosesAreRefusedByTheQuaternionBlends) {
    const AddSignedCase& c = kAddSignedCases[0];
    // One Euler operand is enough for a refusal: the first round marks the target, the second the
    // pose being added.
    for (int which = 0; which < 2; ++which) {
        TransInfo a = Make(c.a);
        TransInfo b = Make(c.b);
        (which == 0 ? a : b).order = 2;
        const TransInfo before = a;
        a.AddSigned(b, 1);
        EXPECT_EQ(a.position, before.position);
        EXPECT_EQ(a.rotation, before.rotation);
        zubo::testing::EngineWideLog log;
        EXPECT_FALSE(TransInfoAdd(a, b, 0.5f, false));
        EXPECT_TRUE(log.Contains("TransInfo uses euler angles and function 'TransInfoAdd' does not support this now."));
        EXPECT_EQ(a.position, before.position);
        EXPECT_EQ(a.scale, before.scale);
        EXPECT_EQ(a.rotation, before.rotation);
    }
    TransInfo from = Make(c.a);
    TransInfo out;
    // A recognisable value in the output shows that a refused Difference writes nothing to it.
    out.position = {1, 2, 3};
    TransInfo to = Make(c.b);
    to.order = 1;
    TransInfo::Difference(from, to, out);
    EXPECT_EQ(out.position, Vector3(1, 2, 3));
}

TEST(TransInfoBlends, LerpEdgeCases) {
    TransInfo from, to;
    to.position = {1, 2, 3};
    // Halfway to this scale would be 1.000025, but the ends count as equal, so the start value
    // must come through exactly.
    to.scale = {1.00005f, 1, 1};
    // NaN fails every ordered comparison, so a test such as t <= 0 would not stop it; it needs to
    // be covered on its own.
    for (const float t : {0.0f, std::nanf("")}) {
        TransInfo unchanged = from;
        unchanged.Lerp(to, t);
        EXPECT_EQ(unchanged.position, from.position) << "weight " << t << " changes nothing";
    }
    TransInfo near = from;
    near.Lerp(to, 0.5f);
    EXPECT_EQ(near.position, (Vector3{0.5f, 1.0f, 1.5f}));
    EXPECT_EQ(near.scale, from.scale) << "equal within the tolerance";

    // The same rotation with the other sign stays put: the shorter arc, not a full turn.
    const Record& r = kAddSignedCases[1].a;
    TransInfo q = Make(r);
    TransInfo minusQ = q;
    // A plain blend of q and -q at one half would be the zero quaternion. The two checks below
    // demand the original rotation and unit length instead.
    minusQ.rotation = q.rotation * -1.0f;
    TransInfo half = q;
    half.Lerp(minusQ, 0.5f);
    EXPECT_NEAR(std::abs(half.rotation.Dot(q.rotation)), 1.0f, 1e-5f);
    EXPECT_NEAR(half.rotation.Dot(half.rotation), 1.0f, 1e-5f);
}

// Each axis row is scaled only past 0.001 from 1; Euler poses turn by their order.
TEST(TransInfoConversions, ToMatrixFollowsTheOrderAndTheScaleTolerance) {
    for (const MatrixCase& c : kMatrixCases) {
        // The cast makes the order print as a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(static_cast<int>(c.pose.order));
        const Matrix m = Make(c.pose).ToMatrix();
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(m.Data()[i], c.matrix[i], 1e-5f) << i;
        }
        Transform t;
        Make(c.pose).ToTransform(t);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(t.translation[i], c.pose.p[i]);
            EXPECT_EQ(t.scale[i], c.pose.s[i]);
        }
        EXPECT_TRUE(t.HasRotation());
    }
}

TEST(TransInfoConversions, FromMatrixKeepsThePosesOrderAndWritesTheFourthWord) {
    for (const MatrixCase& c : kMatrixCases) {
        const TransInfo pose = Make(c.pose);
        TransInfo back;
        // The order has to be set before FromMatrix, which keeps it and writes the rotation in
        // that form.
        back.order = pose.order;
        // A value no result should hold, so that a fourth word left unwritten for an Euler pose
        // shows up below.
        back.rotation.w = 5.0f;
        back.FromMatrix(pose.ToMatrix());
        // Matrices are compared, not rotation words, because q and -q, or different angle triples,
        // can describe one rotation.
        EXPECT_TRUE(back.ToMatrix().NearlyEquals(pose.ToMatrix()));
        if (pose.IsEuler()) {
            EXPECT_EQ(back.rotation.w, 0.0f);
        }
    }
    // b relative to a, composed with a again, is b.
    Transform a, b;
    Make(kMatrixCases[1].pose).ToTransform(a);
    Make(kMatrixCases[0].pose).ToTransform(b);
    TransInfo relative;
    relative.FromRelativeTransform(a, b);
    Transform composed;
    relative.ToTransform(composed);
    // The relative placement stands on the left and so acts first, followed by a.
    composed *= a;
    EXPECT_TRUE(composed.ToMatrix().NearlyEquals(b.ToMatrix()));
}

}  // namespace
}  // namespace zubo::math3d
