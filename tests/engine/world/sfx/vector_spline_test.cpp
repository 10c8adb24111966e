/*
 * Checks vector and quaternion splines by adding keys, calculating tangents or control points, and
 * sampling the result. Expected vector curves come from the included table, whose rows are turned
 * into splines by one helper, while the edge cases and the two-key tangents are worked out in the
 * tests. Tangents and control points depend on neighbouring keys, so they are calculated after the
 * last key is added.
 */
#include "engine/world/sfx/vector_spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/math3d/quaternion.h"
#include "engine/world/sfx/quaternion_spline.h"
#include "tests/engine/world/sfx/track_test_support.h"

namespace zubo::world {
namespace {

using testing::ExpectVector;

// numpy's tangents by the spline's rules and scipy's CubicHermiteSpline through them, numpy.interp for
// the linear kind (tests/fixtures/sfx/make_spline_expectations.py).
#include "spline_expectations.inc"

// Reads the i-th vector from a flat list of triples: i = 2 takes elements 6, 7 and 8. The list
// must hold at least 3 * (i + 1) floats.
Vector3 At(const std::vector<float>& values, size_t i) { return {values[3 * i], values[3 * i + 1], values[3 * i + 2]}; }

// Builds a spline from one table row. The kind must be one that CreateVectorSpline knows, since it
// returns null for others. Closing comes before the keys, so the rule that both ends are equal
// already holds while they are added.
std::unique_ptr<CVectorSplineBaseData> Filled(const SplineCase& c, int32_t kind) {
    std::unique_ptr<CVectorSplineBaseData> spline = CreateVectorSpline(kind);
    spline->SetClosed(c.closed);
    for (size_t i = 0; i < c.times.size(); ++i) {
        spline->AddKey(c.times[i], At(c.values, i));
    }
    spline->CalcTangents();
    return spline;
}

TEST(VectorSpline, TnsFollowsScipysHermiteCurveThroughItsTangentsAndLineNumpysInterp) {
    for (const SplineCase& c : kSplineCases) {
        SCOPED_TRACE(c.name);
        const auto tns = Filled(c, CVectorSplineBaseData::kTNS);
        // Tangents are checked before samples, so a failure shows whether the tangents or the
        // evaluation went wrong.
        for (size_t i = 0; i < c.times.size(); ++i) {
            ExpectVector(tns->KeyAt(i).tangent, At(c.tangents, i), 1e-5f, "tangent " + std::to_string(i));
        }
        for (size_t i = 0; i < c.at.size(); ++i) {
            Vector3 value;
            ASSERT_TRUE(tns->GetValue(value, c.at[i]));
            ExpectVector(value, At(c.hermite, i), 1e-4f, "at " + std::to_string(c.at[i]));
        }
    }
    // The linear values in the table belong to the first case, so only that case is compared for
    // the line kind.
    const SplineCase& path = kSplineCases[0];
    const auto line = Filled(path, CVectorSplineBaseData::kLine);
    for (size_t i = 0; i < path.at.size(); ++i) {
        Vector3 value;
        ASSERT_TRUE(line->GetValue(value, path.at[i]));
        ExpectVector(value, At(kPathLineValues, i), 1e-5f, "line at " + std::to_string(path.at[i]));
        // The modulo walks through the keys again and again when there are more samples than keys.
        // Filled has called CalcTangents here too, and a line must still have none.
        ExpectVector(line->KeyAt(i % line->GetKeyCount()).tangent, {}, 0.0f, "no tangents");
    }
}

// The edge cases of the splines, one row each.
TEST(VectorSpline, EdgeCases) {
    // Samples are taken at keys or outside their range, so both kinds must give the same answers
    // without calculated tangents.
    for (const int32_t kind : {CVectorSplineBaseData::kLine, CVectorSplineBaseData::kTNS}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<CVectorSplineBaseData> spline = CreateVectorSpline(kind);
        Vector3 value{7, 7, 7};
        EXPECT_FALSE(spline->GetValue(value, 3.0f)) << "no keys";
        EXPECT_EQ(value, Vector3(7, 7, 7)) << "out untouched";
        // FindKey gives -2 without keys, -1 before the first key, and otherwise the index of the
        // last key at or before the time. With keys at 15, 20 and 25, time 22 gives 1.
        EXPECT_EQ(spline->FindKey(1.0f), -2);
        spline->AddKey(10.0f, {1, 2, 3});
        for (const float t : {-5.0f, 10.0f, 99.0f}) {
            ASSERT_TRUE(spline->GetValue(value, t));
            EXPECT_EQ(value, Vector3(1, 2, 3)) << "one key at " << t;
        }
        EXPECT_EQ(spline->FindKey(5.0f), -1);
        spline->AddKey(20.0f, {5, 2, 3});
        spline->AddKey(20.0f, {9, 2, 3});
        EXPECT_EQ(spline->GetKeyCount(), 2u) << "a key of an existing time replaces its value";
        spline->GetValue(value, 30.0f);
        EXPECT_EQ(value, Vector3(9, 2, 3)) << "after the last";
        spline->GetValue(value, 0.0f);
        EXPECT_EQ(value, Vector3(1, 2, 3)) << "before the first";
        EXPECT_EQ(spline->GetEndTime(), 20.0f);
        // Closing copies the first value onto the last; later end keys keep them equal.
        spline->SetClosed(true);
        EXPECT_EQ(spline->KeyAt(1).value, Vector3(1, 2, 3));
        // Time 10 already has a key, so this replaces the first key's value, and the closed spline
        // carries it over to the last key.
        spline->InsertKey(10.0f, {0, 0, 4});
        EXPECT_EQ(spline->KeyAt(1).value, Vector3(0, 0, 4));
        // A key moved past its neighbour takes its sorted place; the end time stays.
        spline->AddKey(15.0f, {2, 2, 2});
        // The arguments are the old time and the new one. Keys at 10, 15 and 20 become 15, 20 and
        // 25, so the moved key goes from index 0 to index 2.
        spline->SetKeyTime(10.0f, 25.0f);
        EXPECT_EQ(spline->KeyAt(0).time, 15.0f);
        EXPECT_EQ(spline->KeyAt(2).time, 25.0f);
        EXPECT_EQ(spline->GetEndTime(), 20.0f);
        EXPECT_EQ(spline->FindKey(22.0f), 1);
        // Keys of one time: the later one's value.
        spline->SetKeyTime(25.0f, 20.0f);
        spline->GetValue(value, 20.0f);
        EXPECT_EQ(value, spline->KeyAt(2).value);
        // Removal needs a key of exactly that time; 16 matches none, so the call reports false.
        EXPECT_TRUE(spline->RemoveKey(15.0f));
        EXPECT_FALSE(spline->RemoveKey(16.0f));
        spline->ScaleTime(2.0f);
        EXPECT_EQ(spline->GetEndTime(), 40.0f);
    }
    // The numbers on either side of the known kinds give null, not a default spline.
    EXPECT_EQ(CreateVectorSpline(2), nullptr);
    EXPECT_EQ(CreateVectorSpline(-1), nullptr);
}

TEST(VectorSpline, TangentsOfTwoKeysAndValuesScaledWithout) {
    CVectorSplineDataTNS spline;
    spline.AddKey(0.0f, {0, 0, 0});
    spline.AddKey(100.0f, {10, 0, 0});
    spline.CalcTangents();
    // T0 from the old T1 (0): 0.5 * 3 * 10 / 100 = 0.15; T1 from the new T0: 0.5 * (0.3 - 0.15) = 0.075,
    // then three passes: each end its natural tangent from the other's.
    Vector3 t0{0.15f, 0, 0}, t1{0.075f, 0, 0};
    // Both new tangents are computed from the old pair before either is stored; updating t0 first
    // would change t1. The pair goes from (0.15, 0.075) to (0.1125, 0.075), then (0.1125,
    // 0.09375), and ends at (0.103125, 0.09375).
    for (int pass = 0; pass < 3; ++pass) {
        const Vector3 n0 = (Vector3{0.3f, 0, 0} - t1) * 0.5f;
        const Vector3 n1 = (Vector3{0.3f, 0, 0} - t0) * 0.5f;
        t0 = n0;
        t1 = n1;
    }
    ExpectVector(spline.KeyAt(0).tangent, t0, 1e-6f, "first");
    ExpectVector(spline.KeyAt(1).tangent, t1, 1e-6f, "last");
    const Vector3 before = spline.KeyAt(1).tangent;
    // Scaling touches the key values only; the tangent keeps the number it had for the unscaled
    // values.
    spline.ScaleValue(2.0f);
    ExpectVector(spline.KeyAt(1).value, {20, 0, 0}, 0.0f, "value scaled");
    ExpectVector(spline.KeyAt(1).tangent, before, 0.0f, "tangent as it was");
    spline.SetClosed(true);
    spline.SetKeyValue(1, {3, 3, 3});
    ExpectVector(spline.KeyAt(0).value, {3, 3, 3}, 0.0f, "closed: both ends");
    // Index 5 is beyond the two keys, so the call has nothing to change and only has to return.
    spline.SetKeyValue(5, {1, 1, 1});
}

// Angle in radians between two rotations. The absolute value makes q and -q equal, so a dot
// product of -1 gives 0. The minimum keeps a product rounded to just above 1 from turning acos
// into NaN.
float Angle(const Quaternion& a, const Quaternion& b) { return 2.0f * std::acos(std::min(1.0f, std::fabs(a.Dot(b)))); }

TEST(QuaternionSpline, SquadMeetsItsKeysAndStaysOnTheShortArcAtUnitLength) {
    // Every other key on the far hemisphere (scipy's Rotation takes q and -q as one rotation).
    const Quaternion keys[] = {{0, 0, 0, 1},
                               {0, -0.38268343f, 0, -0.92387953f},
                               {0.2f, 0.3f, 0.1f, 0.92736185f},
                               {-0.1f, -0.6f, 0, -0.79372539f}};
    const float times[] = {0, 500, 900, 1400};
    CQuaternionSplineData track;
    Quaternion out{9, 9, 9, 9};
    EXPECT_FALSE(track.GetValue(out, 0.0f));
    // Keys are added from last to first, so the track has to sort them by time for the index
    // checks below to hold.
    for (int i = 3; i >= 0; --i) {
        Quaternion q = keys[i];
        q.Normalize();
        track.AddKey(times[i], q);
    }
    track.CalcControlPoints();
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(track.GetValue(out, times[i]));
        // The comparison has to ignore sign, because a stored key may be the negative of the one
        // passed in: the first two keys have a dot product of about -0.92, so one must flip to
        // share a hemisphere.
        EXPECT_NEAR(Angle(out, keys[i]), 0.0f, 1e-3f) << i;
        // Consecutive stored keys lie in one hemisphere.
        if (i > 0) {
            EXPECT_GE(track.KeyAt(i).rotation.Dot(track.KeyAt(i - 1).rotation), 0.0f) << i;
        }
    }
    for (float t = 0.0f; t <= 1400.0f; t += 35.0f) {
        ASSERT_TRUE(track.GetValue(out, t));
        EXPECT_NEAR(out.Dot(out), 1.0f, 1e-5f) << t;
        // Capped at 2 so that k + 1 stays within the four keys when t reaches the last key at
        // 1400.
        const int32_t k = std::min(track.FindKey(t), 2);
        const Quaternion& a = track.KeyAt(static_cast<size_t>(k)).rotation;
        const Quaternion& b = track.KeyAt(static_cast<size_t>(k) + 1).rotation;
        // A sample may be no farther from either end of its span than the ends are from each
        // other, which a path the long way round would break. The 0.05 radians leave room because
        // squad does not follow the direct arc exactly.
        EXPECT_LE(Angle(out, a), Angle(a, b) + 0.05f) << t;
        EXPECT_LE(Angle(out, b), Angle(a, b) + 0.05f) << t;
    }
    ASSERT_TRUE(track.GetValue(out, -10.0f));
    EXPECT_NEAR(Angle(out, keys[0]), 0.0f, 1e-5f);
    ASSERT_TRUE(track.GetValue(out, 5000.0f));
    EXPECT_NEAR(Angle(out, keys[3]), 0.0f, 1e-5f);
    // Moves the first key past those at 500 and 900, so it lands at index 2, ahead of 1400.
    track.SetKeyTime(0.0f, 1000.0f);
    EXPECT_EQ(track.KeyAt(2).time, 1000.0f);
    EXPECT_TRUE(track.RemoveKey(1000.0f));
    EXPECT_FALSE(track.RemoveKey(1000.0f));
}

}  // namespace
}  // namespace zubo::world
