/*
 * Plays hand-built movements on ArmatureAnimation and checks which events are raised, in what
 * order, and how speed, lists and bad calls are handled. Each test registers its data under a name
 * first, because Armature::create() finds it by that name, then plays and steps time with run() or
 * a direct update. Listeners append to the shared events vector, so its order is the order in
 * which they were called. Data registered by one test is dropped with the fixture's scope.
 */
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone.h"
#include "tests/engine/mirel2d/mirel/editor-support/armature/runtime/armature_builder.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace mirelstudio {
namespace {

using zubo::testing::ArmatureScope;
using zubo::testing::CapturedMirelLog;
using zubo::testing::Key;
using zubo::testing::kFrame;
using zubo::testing::makeMovement;
using zubo::testing::makeTrack;
using zubo::testing::registerArmature;

class ArmatureAnimationTest : public ::testing::Test {
protected:
    // Records every event as "kind:name" in arrival order.
    void listen(Armature* armature) {
        // Both callbacks capture the fixture, so the armature must not be updated after the
        // fixture is gone.
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& id) {
                // The table is indexed by the enum's value and so must keep the enum's order.
                static const char* kinds[] = {"start", "complete", "loop"};
                events.push_back(std::string(kinds[type]) + ":" + id);
            });
        armature->getAnimation()->setFrameEventCallFunc(
            [this](Bone*, const std::string& name, int, int) { events.push_back("frame:" + name); });
    }
    // Steps one frame at a time, so that a test can say in which frame an event falls; a single
    // long update would merge them.
    void run(Armature* armature, int frames) {
        for (int i = 0; i < frames; ++i) {
            armature->update(kFrame);
        }
    }

    // Its destructor drops the data manager and the frame cache, so names registered here do not
    // reach the next test.
    ArmatureScope scope;
    std::vector<std::string> events;
};

TEST_F(ArmatureAnimationTest, AMovementOfNoLengthCompletesOnce) {
    registerArmature("still", {{"body"}}, {makeMovement("pose", 0, false, 0, {makeTrack("body", {{0}})})});
    Armature* armature = Armature::create("still");
    ASSERT_NE(armature, nullptr);
    listen(armature);
    armature->getAnimation()->play("pose");
    // Five updates rather than one, to show that the completion is not raised again. No start
    // event is expected either, and afterwards no movement is current.
    run(armature, 5);
    EXPECT_EQ(events, std::vector<std::string>{"complete:pose"});
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "");
}

// A blend-in of 5 frames, then a loop every 20 frames: one start, then a loop completion each pass.
TEST_F(ArmatureAnimationTest, LoopingMovementStartsOnceAndCompletesEachPass) {
    registerArmature("walker", {{"body"}},
                     {makeMovement("walk", 20, true, 5, {makeTrack("body", {{0}, {20, 10}})}, 20)});
    Armature* armature = Armature::create("walker");
    listen(armature);
    // The -1 leaves the movement's own blend-in of 5 frames in force, as the counts below show.
    armature->getAnimation()->play("walk", -1, 1);
    // Four updates are still inside the blend, the fifth ends it and raises the start. The 60
    // after that make three passes of 20 and so three loop events.
    run(armature, 4);
    EXPECT_TRUE(events.empty());
    run(armature, 1);
    EXPECT_EQ(events, std::vector<std::string>{"start:walk"});
    run(armature, 60);
    EXPECT_EQ(events, (std::vector<std::string>{"start:walk", "loop:walk", "loop:walk", "loop:walk"}));
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "walk");
}

TEST_F(ArmatureAnimationTest, ListsPlayInOrderAndRepeatWhenLooping) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        registerArmature("lister", {{"body"}},
                         {makeMovement("a", 3, false, 0, {makeTrack("body", {{0}, {3}})}),
                          makeMovement("b", 3, false, 0, {makeTrack("body", {{0}, {3}})})});
        Armature* armature = Armature::create("lister");
        events.clear();
        // This listener keeps bare names of completions alone, so start events cannot disturb the
        // order compared below.
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& id) {
                if (type == COMPLETE) {
                    events.push_back(id);
                }
            });
        armature->getAnimation()->playWithNames({"a", "b"}, -1, loop);
        run(armature, 40);
        if (loop) {
            // Two movements of 3 frames come round several times in 40 updates. The exact number
            // is not the point, so just the first four are compared, and the fatal check keeps
            // begin() + 4 inside the vector.
            ASSERT_GE(events.size(), 4u);
            EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4),
                      (std::vector<std::string>{"a", "b", "a", "b"}));
        } else {
            EXPECT_EQ(events, (std::vector<std::string>{"a", "b"}));
        }
    }
}

// Frame events of one update come before its movement events, in the order the tweens ran; a long
// step raises every event it passes, in order.
TEST_F(ArmatureAnimationTest, FrameEventsInOrderBeforeMovementEvents) {
    registerArmature(
        "evented", {{"body"}},
        {makeMovement("go", 21, true, 1,
                      {makeTrack("body", {{0, 0, 0, 0, "a"}, {5, 0, 0, 0, "b"}, {10, 0, 0, 0, "c"}, {15}, {20}})},
                      21)});
    Armature* armature = Armature::create("evented");
    listen(armature);
    armature->getAnimation()->play("go");
    // This update ends the one-frame blend: the key at 0 raises "a", and the start event follows
    // it.
    run(armature, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"frame:a", "start:go"}));
    events.clear();
    // One step of 17 frames passes the keys at 5 and 10 but stays short of the 21-frame pass, so
    // both frame events arrive and no loop event does.
    armature->update(17 * kFrame);
    EXPECT_EQ(events, (std::vector<std::string>{"frame:b", "frame:c"}));
}

TEST_F(ArmatureAnimationTest, AListenersJumpRaisesNoEvents) {
    registerArmature(
        "jumper", {{"body"}},
        {makeMovement("go", 20, true, 0, {makeTrack("body", {{0, 0, 0, 0, "a"}, {10, 0, 0, 0, "b"}, {20}})}, 20)});
    Armature* armature = Armature::create("jumper");
    ArmatureAnimation* player = armature->getAnimation();
    int heard = 0;
    player->setFrameEventCallFunc([&](Bone*, const std::string&, int, int) {
        ++heard;
        // The jump from inside the callback goes over the key at 10. If it raised that key's
        // event, the listener would be entered again and heard would pass 1.
        player->gotoAndPlay(15);
    });
    player->play("go");
    run(armature, 3);
    EXPECT_EQ(heard, 1);
    // The flag must be down again after the jump, or later frame events would be lost as well.
    EXPECT_FALSE(player->isIgnoringFrameEvents());
}

TEST_F(ArmatureAnimationTest, SpeedScalesMultiplyTheMovementsOwn) {
    registerArmature("slow", {{"body"}}, {makeMovement("go", 10, true, 0, {makeTrack("body", {{0}, {10}})}, 0, 0.5f)});
    Armature* armature = Armature::create("slow");
    ArmatureAnimation* player = armature->getAnimation();
    player->play("go");
    // The movement's own scale is 0.5, so the process scale becomes 2 * 0.5 = 1, while
    // getSpeedScale() still gives the caller's 2. Set after play(), it must also reach the tweens
    // already running.
    player->setSpeedScale(2);
    EXPECT_FLOAT_EQ(player->getSpeedScale(), 2);
    EXPECT_FLOAT_EQ(player->getProcessScale(), 1);
    EXPECT_FLOAT_EQ(armature->getBone("body")->getTween()->getProcessScale(), 1);
}

TEST_F(ArmatureAnimationTest, CallerErrorsAreRefused) {
    registerArmature("strict", {{"body"}}, {makeMovement("go", 10, true, 0, {makeTrack("body", {{0}, {10}})})});
    Armature* armature = Armature::create("strict");
    ArmatureAnimation* player = armature->getAnimation();
    // Made before the first refused call, so that its message is captured.
    CapturedMirelLog log;
    // No movement yet: the frame cannot be sought.
    player->gotoAndPlay(3);
    EXPECT_TRUE(log.Contains("Please ensure you have played a movement, and the frameIndex is in the range."));
    player->play("go");
    // An unknown name keeps the current movement.
    player->play("fly");
    EXPECT_TRUE(log.Contains("fly"));
    EXPECT_EQ(player->getCurrentMovementID(), "go");
    // The one movement has index 0, so 1 is already out of range.
    EXPECT_THROW(player->playWithIndex(1), std::out_of_range);
    // One bad index refuses the whole list: 0 is valid, 7 is not, and "go" stays current.
    EXPECT_THROW(player->playWithIndexes({0, 7}), std::out_of_range);
    EXPECT_EQ(player->getCurrentMovementID(), "go");
    // An empty list, looping or not, plays nothing and leaves the movement.
    player->playWithNames({}, -1, true);
    // Updates follow because a list could also take effect later, when the player advances.
    run(armature, 2);
    EXPECT_EQ(player->getCurrentMovementID(), "go");
    // Frame 10 equals the movement's duration and is refused, which gives the second message; the
    // first came from the seek before any movement was played.
    player->gotoAndPlay(10);
    EXPECT_EQ(log.Count("Please ensure"), 2u);
    EXPECT_EQ(player->getMovementCount(), 1);
}

}  // namespace
}  // namespace mirelstudio
