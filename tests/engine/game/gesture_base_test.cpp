/*
 * Checks the touch bookkeeping that gestures have in common: which track number a touch gets,
 * which points that track holds and how many touches are down. Fixed touch lists go into a
 * GestureSweep as began, moved, ended or cancelled, and the getters are read afterwards. No frames
 * are run, so the results come from the touch calls alone. Touch ids and track numbers are
 * separate things, and several cases use ids that differ from the track to keep the two apart.
 */
#include "engine/game/gesture_base.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/game/gesture_sweep.h"
#include "fake_gesture_host.h"

namespace zubo::game {
namespace {

using testing::FakeGestureHost;
using testing::Touches;
using Points = std::vector<std::pair<int32_t, int32_t>>;

// Copies the track into plain number pairs, so that a whole track can be compared in one
// EXPECT_EQ.
Points Track(const GestureBase& gesture, size_t track) {
    Points points;
    for (const toolkit::Point& point : gesture.GetTrack(track))
        points.emplace_back(point.x, point.y);
    return points;
}

// The bookkeeping every gesture shares, seen through the sweep.
class GestureBaseTest : public ::testing::Test {
protected:
    FakeGestureHost host;
    GestureSweep gesture{host};
};

TEST_F(GestureBaseTest, ATrackKeepsOnlyWhereTheStrokeBeganAndWhereItIsNow) {
    gesture.OnTouchesBegan(Touches({{0, 10, 10}}));
    gesture.OnTouchesMoved(Touches({{0, 20, 10}}));
    gesture.OnTouchesMoved(Touches({{0, 30, 10}}));
    gesture.OnTouchesMoved(Touches({{0, 40, 12}}));
    // Four positions went in and two come out: the later moves overwrite the second point instead
    // of adding to the track.
    EXPECT_EQ(Track(gesture, 0), (Points{{10, 10}, {40, 12}}));
}

TEST_F(GestureBaseTest, ANewTouchTakesTheTrackNumberedByTheTouchesDownWhenItIsFree) {
    gesture.OnTouchesBegan(Touches({{5, 10, 10}}));
    gesture.OnTouchesBegan(Touches({{6, 20, 20}}));
    gesture.OnTouchesEnded(Touches({{6, 20, 20}}));
    // Touch 5 is still down, so the count is one and track 1 is the first choice. Touch 6 has left
    // it, and its point (20, 20) must not linger there.
    gesture.OnTouchesBegan(Touches({{7, 30, 30}}));
    EXPECT_EQ(gesture.GetTrackOf(5), 0);
    EXPECT_EQ(gesture.GetTrackOf(7), 1);
    EXPECT_EQ(Track(gesture, 1), (Points{{30, 30}}));
}

TEST_F(GestureBaseTest, ANewTouchNeverTakesTheTrackOfALiveOne) {
    gesture.OnTouchesBegan(Touches({{5, 10, 10}}));
    gesture.OnTouchesBegan(Touches({{6, 20, 20}}));
    gesture.OnTouchesEnded(Touches({{5, 10, 10}}));
    // One touch is down, but track 1 still belongs to touch 6.
    gesture.OnTouchesBegan(Touches({{7, 30, 30}}));
    EXPECT_EQ(gesture.GetTrackOf(6), 1);
    EXPECT_EQ(gesture.GetTrackOf(7), 0);
    EXPECT_EQ(Track(gesture, 1), (Points{{20, 20}}));
    EXPECT_EQ(Track(gesture, 0), (Points{{30, 30}}));
}

TEST_F(GestureBaseTest, TouchesBeyondTheTenthAreNotFollowed) {
    toolkit::TouchList ten;
    for (int32_t id = 0; id < 10; ++id) {
        auto touches = Touches({{id, id * 10, 0}});
        ten.push_back(touches.front());
    }
    gesture.OnTouchesBegan(ten);
    ASSERT_EQ(gesture.GetTouchesDown(), 10u);
    gesture.OnTouchesBegan(Touches({{10, 999, 999}, {11, 998, 998}}));
    EXPECT_EQ(gesture.GetTouchesDown(), 10u);
    EXPECT_EQ(gesture.GetMaxTouches(), 10);
    EXPECT_EQ(gesture.GetTrackOf(10), -1);
    for (size_t track = 0; track < GestureBase::kMaxTracks; ++track)
        EXPECT_EQ(Track(gesture, track), (Points{{static_cast<int32_t>(track) * 10, 0}}));
    // Once one is up, the next takes its track.
    gesture.OnTouchesEnded(Touches({{4, 40, 0}}));
    // Nine touches are down and track 9 still belongs to touch 9, so the new touch falls back to
    // the free track 4.
    gesture.OnTouchesBegan(Touches({{12, 7, 7}}));
    EXPECT_EQ(gesture.GetTrackOf(12), 4);
}

TEST_F(GestureBaseTest, CancelledTouchesLeaveNoTrace) {
    gesture.OnTouchesBegan(Touches({{0, 10, 10}, {1, 20, 20}}));
    gesture.OnTouchesCancelled(Touches({{0, 10, 10}, {1, 20, 20}}));
    EXPECT_EQ(gesture.GetTouchesDown(), 0u);
    EXPECT_TRUE(gesture.GetTrack(0).empty());
    EXPECT_TRUE(gesture.GetTrack(1).empty());
}

TEST_F(GestureBaseTest, StateNamesAreTheLoggedOnes) {
    EXPECT_STREQ(GestureBase::StateName(GestureBase::kReady), "Ready");
    EXPECT_STREQ(GestureBase::StateName(GestureBase::kRecognizing), "Recognizing");
    EXPECT_STREQ(GestureBase::StateName(GestureBase::kFailed), "Failed");
    EXPECT_STREQ(GestureBase::StateName(GestureBase::kSuccess), "Success");
}

}  // namespace
}  // namespace zubo::game
