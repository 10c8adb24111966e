/*
 * Applies PRS's in-place operations to table cases and compares position, rotation and scale with
 * the expected record. Make turns the plain arrays of a case into a PRS, the operation changes it,
 * and ExpectRecord judges the outcome. The last test sets flag on one operand and expects the
 * receiver to keep its values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/math3d/prs.h"

namespace zubo::math3d {
namespace {

struct Record {
    float p[3];
    float r[4];
    float s[3];
};
struct LerpCase {
    Record a, b;
    float factors[3];
    Record expected;
};
struct CombineCase {
    Record a, b;
    int32_t sign;
    Record expected;
};
struct AccumulateCase {
    Record a, b;
    float weight;
    bool leftOrder;
    Record expected;
};

// numpy and scipy's Rotation and Slerp (tests/fixtures/math3d/make_prs_expectations.py) stand
// behind these.
#include "prs_expectations.inc"

// An absolute bound, not scaled by the size of the value compared.
constexpr float kTolerance = 2e-4f;

// Leaves flag as default construction gives it; the test that needs it set does so itself.
PRS Make(const Record& r) {
    PRS prs;
    prs.position = {r.p[0], r.p[1], r.p[2]};
    prs.rotation = {r.r[0], r.r[1], r.r[2], r.r[3]};
    prs.scale = {r.s[0], r.s[1], r.s[2]};
    return prs;
}

// Rotations compare as rotations: q and -q are the same one.
void ExpectRecord(const PRS& got, const Record& expected) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(got.position[i], expected.p[i], kTolerance);
        EXPECT_NEAR(got.scale[i], expected.s[i], kTolerance);
    }
    const Quaternion want(expected.r[0], expected.r[1], expected.r[2], expected.r[3]);
    // For unit quaternions the dot is the cosine of half the angle between the rotations, so 2e-4
    // below 1 allows about 0.04 radians.
    EXPECT_NEAR(std::abs(got.rotation.Dot(want)), 1.0f, kTolerance);
}

TEST(PrsOperations, LerpPerComponentFollowsScipySlerp) {
    for (const LerpCase& c : kLerpCases) {
        PRS got = Make(c.a);
        got.LerpPerComponent(Make(c.b), c.factors[0], c.factors[1], c.factors[2]);
        ExpectRecord(got, c.expected);
    }
}

TEST(PrsOperations, CombineFollowsScipyComposition) {
    for (const CombineCase& c : kCombineCases) {
        // ExpectRecord's failure messages do not say which case ran, so the trace adds the sign.
        SCOPED_TRACE(c.sign);
        PRS got = Make(c.a);
        got.Combine(Make(c.b), c.sign);
        ExpectRecord(got, c.expected);
    }
}

TEST(PrsOperations, AccumulateWeightedFollowsScipySlerpFromIdentity) {
    for (const AccumulateCase& c : kAccumulateCases) {
        SCOPED_TRACE(c.weight);
        PRS got = Make(c.a);
        EXPECT_TRUE(got.AccumulateWeighted(Make(c.b), c.weight, c.leftOrder));
        ExpectRecord(got, c.expected);
    }
}

TEST(PrsOperations, AngleRecordsAreLeftAlone) {
    const CombineCase& c = kCombineCases[0];
    // The flag goes on the receiver first, then on the argument: either one alone must stop both
    // operations.
    for (int which = 0; which < 2; ++which) {
        PRS a = Make(c.a);
        PRS b = Make(c.b);
        (which == 0 ? a : b).flag = 1;
        const PRS before = a;
        a.Combine(b, 1);
        EXPECT_EQ(a.position, before.position);
        EXPECT_EQ(a.rotation, before.rotation);
        // A refused record is reported as false, where the table cases above expect true.
        EXPECT_FALSE(a.AccumulateWeighted(b, 0.5f, false));
        EXPECT_EQ(a.position, before.position);
        // The copy was taken ahead of Combine, so this also notices a scale changed by that call.
        EXPECT_EQ(a.scale, before.scale);
        EXPECT_EQ(a.rotation, before.rotation);
    }
}

}  // namespace
}  // namespace zubo::math3d
