/*
 * Drives a GestureMgr through its public calls and checks what reaches the gestures it makes and
 * the host behind it. Enabling a type creates its gesture and posts an event to the host; touches,
 * or the left mouse button acting as a touch, then move the gesture through its states, and
 * queries by type read the outcome. The fake host keeps lists of posted events and removed
 * numbers, which stand as evidence of the queue traffic. A type must be enabled before its state
 * is read, and a success has to be read before the next Update.
 */
#include "engine/game/gesture_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/recording_log.h"
#include "engine/game/event_base.h"
#include "engine/game/gesture_base.h"
#include "engine/game/gesture_sweep.h"
#include "engine/game/gesture_taps.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "fake_gesture_host.h"

namespace zubo::game {
namespace {

using testing::FakeGestureHost;
using testing::Touches;

// An event that does nothing and is not ready, so it has no effect of its own. The tests tell two
// of them apart by address alone.
class IdleEvent final : public common::EventBase {
public:
    const char* GetName() override { return "IdleEvent"; }
    bool IsReady() override { return false; }
    void Execute() override {}
    bool IsScript() override { return false; }
    bool Matches(const void*) override { return false; }
};

class GestureMgrTest : public ::testing::Test {
protected:
    // Works only for a type that is enabled at that moment: GetGesture answers null otherwise, and
    // the result is used here without a check.
    GestureBase::State StateOf(int32_t type) { return static_cast<GestureBase*>(manager.GetGesture(type))->GetState(); }

    zubo::testing::EngineWideLog log;
    FakeGestureHost host;
    // Built from the host, so the host has to be declared above it: members are constructed in the
    // order of their declaration and destroyed in reverse.
    GestureMgr manager{host};
    IdleEvent first;
    IdleEvent second;
    toolkit::TouchEvent touchEvent{toolkit::TouchEvent::kBegan};
};

TEST_F(GestureMgrTest, EnablingMakesTheGestureOfTheTypeAndPostsItsEvent) {
    manager.EnableGesture(kGestureTaps, &first);
    manager.EnableGesture(kGestureSweep, &second);
    ASSERT_NE(manager.GetGesture(kGestureSweep), nullptr);
    ASSERT_NE(manager.GetGesture(kGestureTaps), nullptr);
    EXPECT_EQ(manager.GetGesture(kGestureSweep)->GetType(), kGestureSweep);
    EXPECT_EQ(manager.GetGesture(kGestureTaps)->GetType(), kGestureTaps);
    // The expected order is that of the two EnableGesture calls, taps before sweep, and the posted
    // events below follow the same order.
    EXPECT_EQ(manager.GetActive(),
              (std::vector<IGesture*>{manager.GetGesture(kGestureTaps), manager.GetGesture(kGestureSweep)}));
    EXPECT_EQ(manager.GetGesture(kGestureTaps)->GetEvent(), &first);
    EXPECT_EQ(host.posted, (std::vector<common::IEvent*>{&first, &second}));
}

TEST_F(GestureMgrTest, EnablingAgainKeepsTheGestureAndHandsItTheNewEvent) {
    manager.EnableGesture(kGestureSweep, &first);
    IGesture* made = manager.GetGesture(kGestureSweep);
    manager.EnableGesture(kGestureSweep, &second);
    // The same pointer means that the gesture was not rebuilt, so a caller that holds it can go on
    // using it after the event is replaced.
    EXPECT_EQ(manager.GetGesture(kGestureSweep), made);
    EXPECT_EQ(manager.GetActive().size(), 1u);
    EXPECT_EQ(made->GetEvent(), &second);
    EXPECT_EQ(host.posted, (std::vector<common::IEvent*>{&first, &second}));
}

TEST_F(GestureMgrTest, UnsupportedTypesAreLoggedAndEnableNothing) {
    for (int32_t type : {1, 2, 4, 7, -1}) {
        manager.EnableGesture(type, &first);
        EXPECT_EQ(manager.GetGesture(type), nullptr) << type;
        std::string expected = "[ERROR] Unsupported gesture type: " + std::to_string(type) + "!";
        EXPECT_TRUE(log.Has(common::kLogLevelError, expected)) << type;
    }
    // Checked after the loop, so one stray gesture or event from any of the five types would show
    // up here.
    EXPECT_TRUE(manager.GetActive().empty());
    EXPECT_TRUE(host.posted.empty());
}

TEST_F(GestureMgrTest, DisablingTakesTheEventOutOfTheQueueAndDropsTheGesture) {
    manager.EnableGesture(kGestureSweep, &first);
    manager.EnableGesture(kGestureTaps, &second);
    manager.DisableGesture(kGestureSweep);
    EXPECT_EQ(manager.GetGesture(kGestureSweep), nullptr);
    EXPECT_EQ(manager.GetActive(), (std::vector<IGesture*>{manager.GetGesture(kGestureTaps)}));
    // The host is asked to remove by number, not by event pointer. The sweep was enabled first,
    // and 1 is the number expected for its event.
    EXPECT_EQ(host.removed, (std::vector<uint32_t>{1}));
    // A type that is already disabled and one that has no gesture are both ignored: the host gets
    // no second removal.
    manager.DisableGesture(kGestureSweep);
    manager.DisableGesture(9);
    EXPECT_EQ(host.removed.size(), 1u);
}

TEST_F(GestureMgrTest, QueriesOfATypeWithoutAGestureAnswerFalse) {
    int32_t value = 0;
    EXPECT_FALSE(manager.IsRecognized(kGestureSweep));
    EXPECT_FALSE(manager.GetParam(kGestureSweep, GestureSweep::kDirection, &value));
    EXPECT_FALSE(manager.SetParam(kGestureTaps, GestureTaps::kRequiredTaps, &value));
    EXPECT_FALSE(manager.IsRecognized(-5));
}

TEST_F(GestureMgrTest, ParametersReachTheGestureOfTheType) {
    manager.EnableGesture(kGestureTaps, &first);
    // With one required tap the series succeeds as soon as the finger is lifted, so no frame has
    // to run before IsRecognized is asked.
    int32_t one = 1;
    EXPECT_TRUE(manager.SetParam(kGestureTaps, GestureTaps::kRequiredTaps, &one));
    EXPECT_FALSE(manager.SetParam(kGestureTaps, common::HashString("bogus"), &one));
    manager.OnTouchesBegan(Touches({{3, 50, 60}}), touchEvent);
    manager.OnTouchesEnded(Touches({{3, 50, 60}}), touchEvent);
    EXPECT_TRUE(manager.IsRecognized(kGestureTaps));
    // This parameter fills two numbers, x and then y, so the buffer needs room for both.
    int32_t point[2] = {};
    EXPECT_TRUE(manager.GetParam(kGestureTaps, GestureTaps::kFirstTapPoint, point));
    EXPECT_EQ(point[0], 50);
    EXPECT_EQ(point[1], 60);
}

TEST_F(GestureMgrTest, TheLeftButtonDrivesTheGesturesAsTouchZero) {
    manager.EnableGesture(kGestureSweep, &first);
    EXPECT_FALSE(manager.OnMouseDown(toolkit::MouseEvent::kLeft, 0, {100, 100}));
    EXPECT_FALSE(manager.OnMouseDrag(toolkit::MouseEvent::kLeft, 0, {200, 100}));
    // The drag covers 200 pixels to the right, beyond the default limit of 144 for a sweep. The
    // answers stay false even so: the manager follows the button without taking the event from
    // others.
    EXPECT_FALSE(manager.OnMouseDrag(toolkit::MouseEvent::kLeft, 0, {300, 100}));
    auto* sweep = static_cast<GestureBase*>(manager.GetGesture(kGestureSweep));
    EXPECT_EQ(sweep->GetTrackOf(0), 0);
    EXPECT_FALSE(manager.OnMouseUp(toolkit::MouseEvent::kLeft, 0, {300, 100}));
    EXPECT_TRUE(manager.IsRecognized(kGestureSweep));
    // Starts at -1 because the expected direction is 0; a GetParam that wrote nothing could not
    // pass unnoticed.
    int32_t direction = -1;
    EXPECT_TRUE(manager.GetParam(kGestureSweep, GestureSweep::kDirection, &direction));
    EXPECT_EQ(direction, 0);
    // A success lasts until the next Update, which puts the gesture back to ready.
    manager.Update();
    EXPECT_FALSE(manager.IsRecognized(kGestureSweep));
}

TEST_F(GestureMgrTest, OtherButtonsAreNoTouches) {
    manager.EnableGesture(kGestureSweep, &first);
    for (int32_t button : {toolkit::MouseEvent::kRight, toolkit::MouseEvent::kMiddle}) {
        // The same path as a valid sweep with the left button, so only the choice of button can
        // keep the gesture from starting.
        manager.OnMouseDown(button, 0, {100, 100});
        manager.OnMouseDrag(button, 0, {300, 100});
        manager.OnMouseUp(button, 0, {300, 100});
    }
    EXPECT_EQ(StateOf(kGestureSweep), GestureBase::kReady);
    EXPECT_EQ(static_cast<GestureBase*>(manager.GetGesture(kGestureSweep))->GetTrackOf(0), -1);
}

TEST_F(GestureMgrTest, EveryActiveGestureHearsTheTouchesAndNoneIsTaken) {
    manager.EnableGesture(kGestureSweep, &first);
    manager.EnableGesture(kGestureTaps, &second);
    EXPECT_FALSE(manager.OnTouchesBegan(Touches({{1, 10, 10}}), touchEvent));
    EXPECT_EQ(StateOf(kGestureSweep), GestureBase::kRecognizing);
    EXPECT_EQ(StateOf(kGestureTaps), GestureBase::kRecognizing);
    EXPECT_FALSE(manager.OnTouchesMoved(Touches({{1, 12, 10}}), touchEvent));
    EXPECT_FALSE(manager.OnTouchesCancelled(Touches({{1, 12, 10}}), touchEvent));
    // Cancelling leads back to ready and not to failed, so both gestures can start afresh with the
    // next touch.
    EXPECT_EQ(StateOf(kGestureSweep), GestureBase::kReady);
    EXPECT_EQ(StateOf(kGestureTaps), GestureBase::kReady);
}

TEST_F(GestureMgrTest, AsALayerItIsTheGestureLayerAndAlwaysLetsEventsThrough) {
    EXPECT_STREQ(manager.GetName(), "gesture");
    // Attaching with false asks for a layer that holds events back, yet the manager stays
    // pass-through whatever value it is given.
    manager.Attach(false);
    EXPECT_TRUE(manager.IsPassThrough());
    EXPECT_FALSE(manager.OnKeyDown(65, 0, 0));
    EXPECT_FALSE(manager.OnMouseWheel(0, {1, 1}, 120));
}

}  // namespace
}  // namespace zubo::game
