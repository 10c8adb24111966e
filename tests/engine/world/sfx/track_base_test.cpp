/*
 * Checks what tracks of different kinds have in common: the clock, the offset carried over a loop,
 * the masks, attached frames of reference and the answers given where there are no keys. The
 * helpers build tracks of one second through the factory, and TrackPtr holds the reference that
 * comes with each. Advance moves the clock on by a step while Update places the track at a time;
 * both leave the composed result in GetCurrentTransform. Where a frame's output matters, the frame
 * is updated by hand before the track that carries it.
 */
#include "engine/world/sfx/track_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/math3d/euler_angles.h"
#include "engine/world/sfx/track_factory.h"
#include "engine/world/sfx/track_params.h"
#include "tests/engine/world/sfx/track_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::ExpectVector;
using testing::TrackPtr;

// A line from (0, 0, 0) to (10, 0, 0) over a second (held at its end) on a clock that loops or not.
TrackPtr Line(bool loop = true) {
    TranslateTrackParams line;
    line.start = {0, 0, 0};
    line.end = {10, 0, 0};
    line.duration = 1000.0f;
    // The motion itself does not repeat, so a wrap seen by a test comes from SetLoop alone.
    line.cycle = TrackMotion::kOnce;
    TrackPtr track(TrackFactory::Instance().CreateTrackWithParams(&line, TrackBase::kTranslate));
    track->SetLoop(loop);
    track->Play();
    return track;
}

TrackPtr Turning() {
    RotateTrackParams turn;
    turn.duration = 1000.0f;
    return TrackPtr(TrackFactory::Instance().CreateTrackWithParams(&turn, TrackBase::kRotate));
}

// The scale runs from 2 to 4 and so is never 1, which lets a test tell this track's scale from
// none. At 500 of its 1000 ms it is 3.
TrackPtr Growing() {
    ScaleTrackParams grow;
    grow.start = {2, 2, 2};
    grow.end = {4, 4, 4};
    grow.duration = 1000.0f;
    return TrackPtr(TrackFactory::Instance().CreateTrackWithParams(&grow, TrackBase::kScale));
}

// The start-to-end offset carries over at each wrap by the translation axes of the mask alone.
TEST(TrackBase, TheLoopOffsetCarriesOverByTheAccumulateMask) {
    struct Case {
        uint16_t mask;
        Vector3 offset;
        float xAfterTheWrap;
    };
    // Eleven steps of 100 make 1100 on a loop of 1000, so the clock stands at 100 after one wrap
    // and the line itself gives x = 1. With 0x1000 the offset of 10 is added, for 11. The line
    // does not move along the axis of 0x2000, and 0x0007 holds no translation axis, so both stay
    // at 1.
    const Case cases[] = {
        {0x1000, {10, 0, 0}, 11.0f},
        {0x2000, {0, 0, 0}, 1.0f},
        {0x0007, {0, 0, 0}, 1.0f},
        {0x0000, {0, 0, 0}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        TrackPtr track = Line();
        track->SetAccumulateMask(c.mask);
        ExpectVector(track->GetLoopOffset().translation, c.offset, 1e-4f, "offset");
        EXPECT_TRUE(track->GetLoopOffset().rotation.IsIdentity());
        EXPECT_EQ(track->GetTime(), 0.0f) << "the clock is back where it was";
        for (int frame = 0; frame < 11; ++frame) {
            track->Advance(100.0f);
        }
        EXPECT_NEAR(track->GetTime(), 100.0f, 1e-3f);
        EXPECT_NEAR(track->GetCurrentTransform().translation.x, c.xAfterTheWrap, 1e-3f);
    }
}

TEST(TrackBase, ReversingInvertsTheLoopOffset) {
    TrackPtr track = Line();
    track->SetAccumulateMask(0x1000);
    track->SetReverse(true);
    EXPECT_TRUE(track->IsReverse());
    ExpectVector(track->GetLoopOffset().translation, {-10, 0, 0}, 1e-4f, "reversed");
    // Setting the direction the track already has must leave the offset alone; a second inversion
    // would bring +10 back.
    track->SetReverse(true);
    ExpectVector(track->GetLoopOffset().translation, {-10, 0, 0}, 1e-4f, "no change, no inversion");
}

// The output jumps to the given parts and the motion goes on from there.
TEST(TrackBase, SetPrsReanchorsTheOutput) {
    TrackPtr track = Line();
    // The pointer from Growing() goes at the end of this statement. The reference that AttachTrack
    // takes keeps the frame alive after it.
    track->AttachTrack(Growing().get(), false);
    track->Update(500.0f);
    const math3d::Transform before = track->GetCurrentTransform();
    const Vector3 there{3, 4, 5};
    // A null part means that the present one stays, so scale and rotation are compared with the
    // copy taken before the call.
    track->SetPRS(&there, nullptr, nullptr);
    ExpectVector(track->GetCurrentTransform().translation, there, 1e-4f, "at once");
    ExpectVector(track->GetCurrentTransform().scale, before.scale, 1e-5f, "scale kept");
    EXPECT_TRUE(track->GetCurrentTransform().rotation == before.rotation);
    track->Advance(100.0f);
    // The line covers 10 in 1000 ms, so a step of 100 adds 1 to x from the new place: 3 becomes 4.
    ExpectVector(track->GetCurrentTransform().translation, {4, 4, 5}, 1e-3f, "and on");

    math3d::Transform placed;
    placed.translation = {-1, 0, 0};
    track->SetTransform(placed);
    ExpectVector(track->GetCurrentTransform().translation, {-1, 0, 0}, 1e-4f, "transform");
}

TEST(TrackBase, TheComponentMaskKeepsRotationAndScaleOnly) {
    TrackPtr turning = Turning();
    TrackPtr growing = Growing();
    struct Case {
        uint32_t mask;
        bool scaled;
        bool turned;
    };
    // The value 2 in the mask lets the rotation through and the value 4 the scale: 7 keeps both, 3
    // drops the scale, 5 the rotation and 1 the two of them.
    for (const Case& c : {Case{7, true, true}, Case{3, false, true}, Case{5, true, false}, Case{1, false, false}}) {
        SCOPED_TRACE(c.mask);
        TrackPtr track = Line();
        track->AttachTrack(growing.get(), false);
        // The turn comes from the track's own local transform and the scale from the attached
        // frame, so the mask is seen to work on the composed output.
        track->SetLocalTransform([] {
            math3d::Transform turn;
            math3d::Matrix3 r;
            math3d::RotationY3(r, 0.5f);
            turn.SetRotation(r);
            return turn;
        }());
        track->SetComponentMask(c.mask);
        track->Update(250.0f);
        growing->Update(500.0f);
        // Updated again now that the frame stands at its middle, where its scale of 3 cannot pass
        // for 1.
        track->Update(250.0f);
        EXPECT_EQ(track->GetCurrentTransform().scale == Vector3(1, 1, 1), !c.scaled);
        EXPECT_EQ(track->GetCurrentTransform().rotation.IsIdentity(), !c.turned);
        // The position is never masked.
        EXPECT_GT(track->GetCurrentTransform().translation.Length(), 2.0f);
    }
}

// Attaching puts the other track's output first; the same track again is let go and taken again.
TEST(TrackBase, AttachedTracksAreTheFrameOfReference) {
    TrackPtr track = Line();
    TrackPtr frame = Growing();
    frame->Update(500.0f);
    EXPECT_TRUE(track->AttachTrack(frame.get(), false));
    // One reference is the TrackPtr's and one the attachment's.
    EXPECT_EQ(frame->GetRefCount(), 2);
    EXPECT_TRUE(track->AttachTrack(frame.get(), false));
    EXPECT_EQ(frame->GetRefCount(), 2);
    track->Update(500.0f);
    // The frame's scale first, then the line's position.
    ExpectVector(track->GetCurrentTransform().translation, {5, 0, 0}, 1e-4f, "moved");
    // The frame scales by 3 at its middle, yet the position stays 5 and not 15, because it is
    // added after that scale.
    ExpectVector(track->GetCurrentTransform().scale, {3, 3, 3}, 1e-4f, "scaled");
    EXPECT_EQ(track->GetAttachedTrack(false), frame.get());

    // Deep down: the frame takes the next one, and a detach deep lets that go first.
    TrackPtr deeper = Turning();
    // The flag makes the calls go to the end of the chain: track carries frame, which now carries
    // deeper. Without it they look at the first link.
    EXPECT_TRUE(track->AttachTrack(deeper.get(), true));
    EXPECT_EQ(frame->GetAttachedTrack(false), deeper.get());
    EXPECT_EQ(track->GetAttachedTrack(true), deeper.get());
    EXPECT_TRUE(track->DetachTrack(true));
    EXPECT_EQ(deeper->GetRefCount(), 1);
    EXPECT_EQ(frame->GetAttachedTrack(false), nullptr);
    EXPECT_TRUE(track->DetachTrack(false));
    EXPECT_FALSE(track->DetachTrack(false)) << "nothing left to detach";
    EXPECT_EQ(frame->GetRefCount(), 1);

    // No track, the track itself and a track that carries this one are refused.
    zubo::testing::EngineWideLog log;
    EXPECT_FALSE(track->AttachTrack(nullptr, false));
    EXPECT_FALSE(track->AttachTrack(track.get(), false));
    EXPECT_FALSE(log.Contains("do not use track instance")) << "only a shared track is logged";
    // The second reference is what makes the refusal log. It is given back below, so that the
    // TrackPtr's own is the last again.
    track->AddRef();
    EXPECT_FALSE(track->AttachTrack(track.get(), false));
    EXPECT_TRUE(log.Contains("do not use track instance for multiple target! ref count: 2"));
    track->Release();
    // With frame carrying track, the opposite attachment would close a ring, and a walk along the
    // chain would find no end.
    EXPECT_TRUE(frame->AttachTrack(track.get(), false));
    EXPECT_FALSE(track->AttachTrack(frame.get(), false));
    EXPECT_TRUE(frame->DetachTrack(false));
}

TEST(TrackBase, TheClockOperations) {
    TrackPtr track = Line(false);
    track->SetSpeed(2.0f);
    zubo::testing::EngineWideLog log;
    track->SetSpeed(std::numeric_limits<float>::quiet_NaN());
    track->SetSpeed(std::numeric_limits<float>::infinity());
    EXPECT_EQ(track->GetSpeed(), 2.0f) << "a speed that is no number is refused";
    track->SetRange(200.0f, 600.0f);
    float start = 0, end = 0;
    track->GetRange(start, end);
    EXPECT_EQ(start, 200.0f);
    EXPECT_EQ(end, 600.0f);
    // At speed 2 a step of 100 moves the clock by 200, so even from 0 the end at 600 is three
    // steps away. The limit of five keeps a clock that does not finish from hanging the test.
    for (int frame = 0; frame < 5 && !track->IsFinished(); ++frame) {
        track->Advance(100.0f);
    }
    EXPECT_TRUE(track->IsFinished());
    EXPECT_FALSE(track->IsPlaying());
    EXPECT_TRUE(track->Play());
    track->Pause();
    EXPECT_FALSE(track->IsPlaying());
    EXPECT_FALSE(track->Advance(100.0f));
}

TEST(TrackBase, NamesAndTheQueriesOfKindsWithoutKeys) {
    TrackPtr track = Line();
    // A longer name is cut to kMaxName characters, not refused.
    track->SetName(std::string(300, 'n').c_str());
    EXPECT_EQ(std::string(track->GetName()), std::string(ITrack::kMaxName, 'n'));
    // Without keys an index or a spline type is -1, counts and times are 0, and adding or moving a
    // key is refused.
    EXPECT_EQ(track->GetKeyIndex(10.0f), -1);
    EXPECT_EQ(track->GetSplineType(), -1);
    EXPECT_EQ(track->GetKeyCount(), 0);
    uint16_t index = 0;
    EXPECT_FALSE(track->AddKey(5.0f, index));
    EXPECT_FALSE(track->SetKeyTime(0, 5.0f));
    EXPECT_EQ(track->GetKeyTime(0), 0.0f);
    EXPECT_TRUE(track->IsEmpty() == (track->GetDuration() == 0.0f));
    Matrix local;
    math3d::Transform placed;
    placed.translation = {0, 7, 0};
    track->SetLocalTransform(placed);
    track->Update(500.0f);
    // With the flag set the local transform is left out. Otherwise y would be 7 here.
    track->GetTransform(local, true);
    ExpectVector(local.GetTranslation(), {5, 0, 0}, 1e-4f, "without the local transform");
}

}  // namespace
}  // namespace zubo::world
