/*
 * Checks the motion tracks of effects from the bottom up: the mapping of time to a value, the
 * basis and Bezier helpers, then whole tracks made by the factory. The larger tables were worked
 * out with numpy and scipy and come from an include; the other cases can be followed by hand.
 * Tracks are built either from an effect description, whose length is in seconds, or from a
 * parameters record, whose duration is in milliseconds. Update then sets a track to an absolute
 * time in milliseconds, while Advance moves its clock by a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/math3d/vector3.h"
#include "engine/utils/log_front.h"
#include "engine/world/sfx/sfx_track_data.h"
#include "engine/world/sfx/track_base.h"
#include "engine/world/sfx/track_circle.h"
#include "engine/world/sfx/track_curve_boxed.h"
#include "engine/world/sfx/track_factory.h"
#include "engine/world/sfx/track_math.h"
#include "engine/world/sfx/track_motion.h"
#include "engine/world/sfx/track_params.h"
#include "engine/world/sfx/track_scale.h"
#include "tests/engine/world/sfx/track_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using math3d::Matrix3;
#include "track_expectations.inc"

using testing::ExpectVector;
using testing::TrackPtr;

// Takes the nine expected numbers row by row: element 5 is row 1, column 2.
void ExpectRows(const Matrix3& m, const float* rows, float tolerance, const std::string& what) {
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(m.m[i / 3][i % 3], rows[i], tolerance) << what << " element " << i;
}

// numpy stands behind every mode and cycle, the Part's examples among them.
TEST(TrackMotion, ModesAndCyclesAgreeWithNumpy) {
    for (const MotionCase& c : kMotionCases) {
        TrackMotion motion;
        motion.Init(c.start, c.end, c.duration, c.speed, c.mode, c.cycle);
        // The period is checked before the values, since a wrong one would shift every time after
        // the first cycle.
        EXPECT_FLOAT_EQ(motion.period, c.period);
        for (size_t i = 0; i < std::size(kMotionTimes); ++i) {
            EXPECT_NEAR(motion.ValueAt(kMotionTimes[i]), c.values[i], 1e-4f + std::fabs(c.values[i]) * 1e-5f)
                << c.start << ".." << c.end << " over " << c.duration << " mode " << c.mode << " cycle " << int(c.cycle)
                << " at " << kMotionTimes[i];
        }
    }
}

// The value runs from 0 to 10 in 1000 ms. In mode 1, cycle 0 wraps 1200 to 200, so 2; cycle 1
// turns back, so 1400 counts as 600 and gives 6; cycle 2 holds 10 from the end on. Mode 3 goes out
// and back within one period. Mode 2 starts from rest, so half the time covers a quarter of the
// way, 2.5.
TEST(TrackMotion, ThePartsExamples) {
    struct Case {
        uint32_t mode;
        uint8_t cycle;
        float t;
        float value;
    };
    const Case cases[] = {
        {1, 0, 500, 5},   {1, 0, 1200, 2},  {1, 1, 1000, 10}, {1, 1, 1400, 6}, {1, 2, 1000, 10},
        {1, 2, 3000, 10}, {3, 0, 0, 0},     {3, 0, 500, 10},  {3, 0, 1000, 0}, {2, 2, 500, 2.5},
        {2, 2, 1000, 10}, {2, 2, 4000, 10}, {2, 0, 1000, 0},
    };
    for (const Case& c : cases) {
        TrackMotion motion;
        motion.Init(0, 10, 1000, 0, c.mode, c.cycle);
        // The cycle is a one-byte type that would print as a character, hence the int.
        EXPECT_NEAR(motion.ValueAt(c.t), c.value, 1e-4f) << c.mode << "/" << int(c.cycle) << " at " << c.t;
    }
    TrackMotion accelerated;
    accelerated.Init(0, 10, 1000, 0, TrackMotion::kAccelerated, TrackMotion::kOnce);
    // From rest the way is half the acceleration times the time squared, so 2 * 10 / (1000 * 1000)
    // = 0.00002 per square millisecond.
    EXPECT_FLOAT_EQ(accelerated.acceleration, 0.00002f);
}

// With neither a duration nor a speed there is nothing to divide by: each time maps to 0, the
// value stays at the start, and the speed must not become infinite.
TEST(TrackMotion, NoPeriodMapsToZero) {
    TrackMotion motion;
    motion.Init(1, 3, 0, 0, TrackMotion::kLinear, TrackMotion::kLoop);
    EXPECT_EQ(motion.MapTime(500), 0.0f);
    EXPECT_EQ(motion.ValueAt(500), 1.0f);
    EXPECT_TRUE(std::isfinite(motion.speed));
}

TEST(TrackMath, BasisBuildersAgreeWithNumpy) {
    for (const BasisCase& c : kBasisCases) {
        ExpectRows(math3d::Matrix3FromDirection(c.forward, c.hint), c.rows, 1e-5f, "basis");
    }
    for (const DirectionCase& c : kDirectionCases) {
        ExpectRows(math3d::MakeRotationFromDirection(c.direction, c.roll), c.rows, 1e-5f, "direction");
    }
}

TEST(TrackMath, BezierPointsAgreeWithScipy) {
    for (const BezierCase& c : kBezierCases) {
        for (size_t i = 0; i < c.at.size(); ++i) {
            // The expected points lie flat, three numbers each: the point for i = 2 is at 6, 7 and
            // 8.
            const Vector3 expected{c.expected[3 * i], c.expected[3 * i + 1], c.expected[3 * i + 2]};
            ExpectVector(math3d::BezierPoint(c.points[0], c.points[1], c.points[2], c.points[3], c.at[i]), expected,
                         1e-5f, "bezier");
        }
    }
}

// Short form for the descriptions below. An empty list gives a curve without keys.
math3d::Curve CurveOf(const std::vector<std::pair<float, float>>& keys) {
    math3d::Curve curve;
    for (const auto& [time, value] : keys)
        curve.AddKey(time, value);
    return curve;
}

// The circle cases carry an ellipse's second radius when they have one.
std::unique_ptr<SfxTrackCircleData> DescribeCircle(const CircleCase& c) {
    std::unique_ptr<SfxTrackCircleData> described;
    // An empty list of second radii marks a plain circle; anything else makes an ellipse.
    if (c.second.empty()) {
        described = std::make_unique<SfxTrackCircleData>();
    } else {
        auto ellipse = std::make_unique<SfxTrackEllipseData>();
        ellipse->secondRadius = CurveOf(c.second);
        // The pointer narrows to the circle's type, but the object stays an ellipse. The fields
        // both share are filled in below through that pointer.
        described = std::move(ellipse);
    }
    described->axesDir = c.axis;
    described->startAngle = c.start;
    described->endAngle = c.end;
    described->timeLen = c.seconds;
    described->cycleType = c.cycle;
    described->radius = CurveOf(c.radius);
    return described;
}

TEST(MotionTracks, CirclesAndEllipsesAgreeWithScipyRotations) {
    for (const CircleCase& c : kCircleCases) {
        const auto described = DescribeCircle(c);
        // The type is handed over beside the description and must fit it, so it is chosen by the
        // same test that DescribeCircle uses.
        const uint32_t type = c.second.empty() ? SfxTrackBaseData::kCircle : SfxTrackBaseData::kEllipse;
        TrackPtr track(CreateEffectTrack(type, *described));
        ASSERT_NE(track, nullptr);
        for (size_t i = 0; i < c.times.size(); ++i) {
            // Takes the absolute time, so a step does not depend on the ones before it.
            track->Update(c.times[i]);
            const std::string what = (c.second.empty() ? "circle at " : "ellipse at ") + std::to_string(c.times[i]);
            ExpectVector(track->GetPosition(), {c.positions[3 * i], c.positions[3 * i + 1], c.positions[3 * i + 2]},
                         1e-4f, what);
            // Nine numbers for each time, three rows of three.
            ExpectRows(track->GetRotation(), &c.rotations[9 * i], 1e-4f, what);
        }
    }
}

TEST(MotionTracks, TheCircleOfThePart) {
    SfxTrackCircleData described;
    described.radius.AddKey(0, 2);
    described.timeLen = 1;
    TrackPtr track(CreateEffectTrack(SfxTrackBaseData::kCircle, described));
    ASSERT_NE(track, nullptr);
    // The cast is unchecked and relies on kCircle making a TrackCircle.
    auto* circle = static_cast<TrackCircle*>(track.get());
    track->Update(0);
    // Angle 0 lies on the negative x side, so a radius of 2 gives -2 and not 2.
    ExpectVector(track->GetPosition(), {-2, 0, 0}, 1e-6f, "angle 0");
    EXPECT_EQ(circle->GetAngle(), 0.0f);
    Vector3 axis;
    track->GetKindVector(axis);
    // The description sets no axis, so this is the default one, straight up.
    ExpectVector(axis, {0, 1, 0}, 0, "axis");
}

// The curves are read by the fraction of the cycle, from 0 to 1, and not by seconds.
TEST(MotionTracks, ScaleCurvesAndTheirFloor) {
    SfxTrackScaleData described;
    described.timeLen = 2;
    described.cycleType = SfxTrackBaseData::kLoop;
    described.xScale = CurveOf({{0, 1}, {1, 3}});
    described.yScale = CurveOf({{0, 0}, {1, 0}});
    TrackPtr track(CreateEffectTrack(SfxTrackBaseData::kScale, described));
    ASSERT_NE(track, nullptr);
    track->Update(500);
    // At 500 of 2000 ms x is 1 + 2 * 0.25 = 1.5. A single axis at 0 stays 0, and z, which has no
    // keys, stays at 1.
    ExpectVector(track->GetScale(), {1.5f, 0, 1}, 1e-6f, "a quarter of the cycle");
    EXPECT_FALSE(track->IsStatic());

    // With all three axes at 0 the floor steps in, and each axis gets the smallest scale instead.
    SfxTrackScaleData zero;
    zero.timeLen = 1;
    zero.xScale = CurveOf({{0, 0}});
    zero.yScale = zero.xScale;
    zero.zScale = zero.xScale;
    TrackPtr flat(CreateEffectTrack(SfxTrackBaseData::kScale, zero));
    flat->Update(300);
    const float floor = TrackScale::kSmallestScale;
    ExpectVector(flat->GetScale(), {floor, floor, floor}, 0, "every axis at 0");
    // One key on each axis never changes the scale, so the track counts as static although it has
    // a length.
    EXPECT_TRUE(flat->IsStatic());

    // Ping-pong doubles the clock and runs the curves there and back.
    SfxTrackScaleData bounce = described;
    bounce.cycleType = SfxTrackBaseData::kPingPong;
    TrackPtr back(CreateEffectTrack(SfxTrackBaseData::kScale, bounce));
    // There and back is twice the 2000 ms of the description.
    EXPECT_EQ(back->GetDuration(), 4000.0f);
    back->Update(3000);
    // 3000 ms is halfway back, so x is 1 + 2 * 0.5 = 2.
    EXPECT_NEAR(back->GetScale().x, 2.0f, 1e-6f);
}

// The descriptions leave their length at 0, so the fraction of the cycle would be a division by
// zero. Each track must show its start at any time instead.
TEST(MotionTracks, ZeroLengthsShowTheStartState) {
    SfxTrackLineData line;
    line.startPos = {1, 2, 3};
    line.endPos = {4, 6, 3};
    TrackPtr lineTrack(CreateEffectTrack(SfxTrackBaseData::kLine, line));
    lineTrack->Update(700);
    ExpectVector(lineTrack->GetPosition(), line.startPos, 0, "line");
    EXPECT_TRUE(lineTrack->IsStatic());

    SfxTrackCircleData circle;
    circle.radius.AddKey(0, 3);
    TrackPtr circleTrack(CreateEffectTrack(SfxTrackBaseData::kCircle, circle));
    circleTrack->Update(700);
    ExpectVector(circleTrack->GetPosition(), {-3, 0, 0}, 1e-6f, "circle");

    SfxTrackEllipseData ellipse;
    TrackPtr ellipseTrack(CreateEffectTrack(SfxTrackBaseData::kEllipse, ellipse));
    ellipseTrack->Update(700);
    // Radius curves without keys give 0, which leaves the track at the centre.
    ExpectVector(ellipseTrack->GetPosition(), {0, 0, 0}, 0, "ellipse without radii");

    SfxTrackScaleData scale;
    scale.xScale.AddKey(0, 4);
    TrackPtr scaleTrack(CreateEffectTrack(SfxTrackBaseData::kScale, scale));
    scaleTrack->Update(700);
    // The x curve holds 4, yet the scale stays at 1: without a length the curves are not applied.
    ExpectVector(scaleTrack->GetScale(), {1, 1, 1}, 0, "scale without a length");
    // Position and scale are read from all four tracks, since an infinity or NaN could sit in the
    // part that a track's own check above did not look at.
    for (TrackBase* track : {lineTrack.get(), circleTrack.get(), ellipseTrack.get(), scaleTrack.get()}) {
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(std::isfinite(track->GetPosition()[i]) && std::isfinite(track->GetScale()[i]));
    }
}

TEST(MotionTracks, LinesMoveAndFaceAlongTheirPath) {
    SfxTrackLineData line;
    line.startPos = {1, 2, 3};
    line.endPos = {1, 2, 7};
    line.timeLen = 2;
    line.cycleType = SfxTrackBaseData::kOnce;
    line.rotByTan = true;
    TrackPtr track(CreateEffectTrack(SfxTrackBaseData::kLine, line));
    track->Update(500);
    // A quarter of the way from z = 3 to z = 7 is 4.
    ExpectVector(track->GetPosition(), {1, 2, 4}, 1e-5f, "a quarter");
    // The path runs along z, the way an unturned track faces, so facing along it needs no
    // rotation.
    EXPECT_TRUE(track->GetRotation().IsIdentity());
    EXPECT_FALSE(track->GetClock().Looping());
    track->Update(2000);
    // At exactly its full length a track that runs once stands at the end; wrapping would put it
    // back at the start.
    ExpectVector(track->GetPosition(), {1, 2, 7}, 1e-5f, "the end");
}

TEST(MotionTracks, DirectionsAndRotations) {
    // Stands before the first track is made, because the messages checked below are written during
    // its creation.
    zubo::testing::EngineWideLog log;
    SfxTrackDirectionData zero;
    // A zero vector has no direction. The track takes (0, 0, 1) in its place, warns, and so ends
    // up without rotation.
    zero.forward = {0, 0, 0};
    TrackPtr still(CreateEffectTrack(SfxTrackBaseData::kFixPoint, zero));
    ASSERT_NE(still, nullptr);
    EXPECT_TRUE(log.Contains(
        "track.forward(0, 0, 0) having been rejust to (0, 0, 1), which would occur wrong artifact, check it!"));
    EXPECT_TRUE(still->GetRotation().IsIdentity());
    EXPECT_TRUE(still->IsStatic());
    // A track refuses a record of another kind by returning false, and logs it.
    EXPECT_FALSE(still->SetParams(TranslateTrackParams{}));
    EXPECT_TRUE(log.Contains(" TrackDirection::Init"));

    SfxTrackRotateData rotate;
    rotate.timeLen = 2;
    // Deliberately not of length 1: the expected rows are those of a pure turn, so the axis's
    // length must not leak into them.
    rotate.axesDir = {2, 0, 0};
    rotate.startAngle = 0;
    rotate.endAngle = 90;
    TrackPtr turning(CreateEffectTrack(SfxTrackBaseData::kRotate, rotate));
    turning->Update(1000);
    const float half = std::sqrt(0.5f);
    // Halfway through 90 degrees the sine and cosine are both the root of one half. The minus sign
    // stands in the last row, which fixes the sense of the turn.
    const float rows[9] = {1, 0, 0, 0, half, half, 0, -half, half};
    ExpectRows(turning->GetRotation(), rows, 1e-5f, "45 degrees about x");
    EXPECT_FALSE(turning->IsStatic());

    // Left at its defaults the description has nothing to turn, so the clock does not even run.
    SfxTrackRotateData stopped;
    TrackPtr fixed(CreateEffectTrack(SfxTrackBaseData::kRotate, stopped));
    EXPECT_TRUE(fixed->IsStatic());
    EXPECT_FALSE(fixed->GetClock().Playing());
}

TEST(MotionTracks, ParametersRecords) {
    RotateTrackParams rotate;
    rotate.duration = 1000;
    TrackPtr turning(TrackFactory::Instance().CreateTrackWithParams(&rotate, TrackBase::kRotate));
    EXPECT_EQ(turning->GetDuration(), 1000.0f);
    // The record leaves the cycle at its default, which loops; the next record asks for a single
    // run.
    EXPECT_TRUE(turning->GetClock().Looping());
    EXPECT_FALSE(turning->SetParams(ScaleTrackParams{}));

    TranslateTrackParams translate;
    translate.duration = 1000;
    translate.cycle = TrackMotion::kOnce;
    TrackPtr moving(TrackFactory::Instance().CreateTrackWithParams(&translate, TrackBase::kTranslate));
    EXPECT_FALSE(moving->GetClock().Looping());
    moving->Update(250);
    // The record gives no end points, so this fixes the defaults too: 2.5 after a quarter means a
    // way of 10 along x.
    ExpectVector(moving->GetPosition(), {2.5f, 0, 0}, 1e-5f, "translate");
    // This track is fed by parameters records and turns down an effect description.
    EXPECT_FALSE(moving->InitFromSfxData(SfxTrackLineData{}, 1));

    ScaleTrackParams scale;
    scale.end = {3, 1, 1};
    scale.duration = 1000;
    TrackPtr growing(TrackFactory::Instance().CreateTrackWithParams(&scale, TrackBase::kScale));
    growing->Update(500);
    // Halfway from the default scale of 1 to 3 on x; y and z end where they began.
    ExpectVector(growing->GetScale(), {2, 1, 1}, 1e-5f, "vector scale");

    ScaleTrackParams still;
    TrackPtr unchanged(TrackFactory::Instance().CreateTrackWithParams(&still, TrackBase::kScale));
    EXPECT_TRUE(unchanged->IsStatic());
}

// Advance returns whether the track moved: false for a frame of no length and while paused.
TEST(MotionTracks, AdvancingMovesTheClockByTheFrame) {
    TranslateTrackParams translate;
    translate.duration = 1000;
    TrackPtr track(TrackFactory::Instance().CreateTrackWithParams(&translate, TrackBase::kTranslate));
    // The clock is started by hand before the first frame.
    track->Play();
    EXPECT_TRUE(track->Advance(100));
    EXPECT_DOUBLE_EQ(track->GetTime(), 100.0);
    track->SetSpeed(2);
    EXPECT_TRUE(track->Advance(100));
    // The speed scales the frames that follow, not the time already run: 100 + 2 * 100 = 300 ms,
    // which is 3 of the default 10 units.
    ExpectVector(track->GetPosition(), {3, 0, 0}, 1e-5f, "300 ms in");
    EXPECT_FALSE(track->Advance(0));
    track->Pause();
    EXPECT_FALSE(track->Advance(100));
}

// The walk through the box is checked by its limits and its speed, not by exact points.
TEST(MotionTracks, TheBoxedCurveWandersInsideItsBoxAtItsSpeed) {
    TrackPtr idle(TrackFactory::Instance().CreateTrackOfType(TrackBase::kCurveBoxed));
    idle->Update(5000);
    ExpectVector(idle->GetPosition(), {0, 0, 0}, 0, "without a set-up");
    EXPECT_TRUE(idle->IsStatic());

    TrackPtr track(TrackFactory::Instance().CreateTrackOfType(TrackBase::kCurveBoxed));
    auto* boxed = static_cast<TrackCurveBoxed*>(track.get());
    CurveBoxedSetUp setUp;
    setUp.halfExtents = {2, 1, 3};
    setUp.speed = 1.5f;
    setUp.step = 0.1f;
    setUp.points[0] = {0, 0, 0};
    setUp.points[1] = {1, 0.5f, 0};
    setUp.points[2] = {1, 0.5f, 2};
    setUp.points[3] = {-1, -0.5f, 2};
    // A set-up without speed is refused.
    EXPECT_FALSE(boxed->SetUp(CurveBoxedSetUp{.speed = 0}));
    ASSERT_TRUE(boxed->SetUp(setUp));
    EXPECT_FALSE(track->IsStatic());
    // Taken before the first update, so the first frame's way counts as well.
    Vector3 previous = track->GetPosition();
    float travelled = 0;
    // 600 frames of 50 ms make the 30 seconds used in the limits below.
    for (int frame = 1; frame <= 600; ++frame) {
        track->Update(frame * 50.0f);
        const Vector3 now = track->GetPosition();
        // Sums straight lines between samples, which can never be longer than the curve itself.
        travelled += (now - previous).Length();
        previous = now;
        // A segment's second point may stand a quarter of a tangent outside; the rest are drawn inside.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_LE(std::fabs(now[axis]), setUp.halfExtents[axis] * 1.5f) << "frame " << frame;
    }
    // Along chords at 1.5 units a second for 30 seconds; cutting corners between samples only shortens it.
    EXPECT_LE(travelled, 1.5f * 30.0f + 1e-2f);
    // The full way is 45 units. Demanding more than 40.5 catches a track that stalls or runs slow,
    // which the upper limit alone would let through.
    EXPECT_GT(travelled, 1.5f * 30.0f * 0.9f);
}

}  // namespace
}  // namespace zubo::world
