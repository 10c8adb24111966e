/*
 * Checks how an ActionTimeline turns elapsed time into frames and how its ranges, loops, named
 * animations, clones and node bindings behave. Most tests build a one-track action with mover(),
 * attach it with runAction, choose a range with gotoFrameAndPlay and then advance it by hand with
 * step, reading the frame or the node's position afterwards. The step sizes are given explicitly,
 * so the results do not depend on real time. Where float rounding decides the frame, the expected
 * value comes from the included expectations.
 */
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline_node.h"
#include "engine/mirel2d/mirel/editor-support/timeline/transform_frames.h"
#include "tests/engine/mirel2d/mirel/editor-support/timeline/timeline_stage.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "timeline_expectations.inc"

namespace mirelstudio::timeline {
namespace {

using mirel2d::Vec2;

// The length of one frame at speed 1. It is a rounded float, so adding it n times need not land
// exactly on frame n.
constexpr float kInterval = 1.0f / 60.0f;

// An action moving the nodes of tag 1 from (0, 0) at frame 0 to (60, 0) at frame 60.
ActionTimeline* mover(int duration = 60) {
    ActionTimeline* action = ActionTimeline::create();
    action->setDuration(duration);
    Timeline* track = Timeline::create();
    track->setActionTag(1);
    // The x of each key equals its frame index, so between the keys the node's x reads as the
    // current frame: at frame 30 it is 30.
    for (auto [index, x] : {std::pair{0u, 0.0f}, std::pair{60u, 60.0f}}) {
        PositionFrame* frame = PositionFrame::create();
        frame->setFrameIndex(index);
        frame->setPosition(Vec2(x, 0));
        track->addFrame(frame);
    }
    action->addTimeline(track);
    return action;
}

TEST(ActionTimeline, TheClockTurnsIntoFrameNumbersAsFloat32Says) {
    zubo::testing::TimelineStage stage;
    mirel2d::Node* node = stage.node(1);
    ActionTimeline* action = mover();
    node->runAction(action);
    action->gotoFrameAndPlay(0, 60, false);
    action->step(0.1f);
    // Compared exactly, because the rounding is what is under test. A step of 0.1 s is 6 frames on
    // paper, but a time slightly below that cuts to 5.
    EXPECT_EQ(action->getTime(), kTimeAfterATenthStep);
    EXPECT_EQ(action->getCurrentFrame(), kFrameAfterATenthStep);
    EXPECT_FLOAT_EQ(node->getPosition().x, static_cast<float>(kFrameAfterATenthStep));
    action->gotoFrameAndPlay(0, 60, false);
    // The same 0.1 s in six additions, which may round differently from the single step above and
    // so has its own expected frame.
    for (int i = 0; i < 6; ++i) {
        action->step(kInterval);
    }
    EXPECT_EQ(action->getCurrentFrame(), kFrameAfterSixIntervals);
}

TEST(ActionTimeline, NothingAdvancesWithoutDurationOrSpeed) {
    zubo::testing::TimelineStage stage;
    ActionTimeline* still = mover(0);
    stage.node(1)->runAction(still);
    still->gotoFrameAndPlay(0, 60, true);
    still->step(0.5f);
    EXPECT_EQ(still->getCurrentFrame(), 0);
    ActionTimeline* slow = mover();
    stage.node(1)->runAction(slow);
    // With speed 0 the half second is scaled to nothing, so the time stays at 0 although the
    // action has a duration and is playing.
    slow->setTimeSpeed(0);
    slow->gotoFrameAndPlay(0, 60, true);
    slow->step(0.5f);
    EXPECT_EQ(slow->getTime(), 0.0);
    // One argument: to the duration, looping.
    slow->gotoFrameAndPlay(7);
    EXPECT_EQ(slow->getStartFrame(), 7);
    EXPECT_EQ(slow->getEndFrame(), 60);
    EXPECT_TRUE(slow->isPlaying());
}

TEST(ActionTimeline, TheLoopCallsBackAndDropsTheOvershoot) {
    zubo::testing::TimelineStage stage;
    mirel2d::Node* node = stage.node(1);
    ActionTimeline* action = mover();
    node->runAction(action);
    int arrivals = 0;
    action->setLastFrameCallFunc([&arrivals] { ++arrivals; });
    action->gotoFrameAndPlay(0, 30, true);
    // Stops one step short of the end, so that the single step below is the one that crosses it
    // and the callback can be pinned to that step.
    for (int i = 0; i < kStepsBeforeTheLoop; ++i) {
        action->step(kInterval);
    }
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(action->getCurrentFrame(), kStepsBeforeTheLoop);
    // The step crossing the end time calls back and restarts at the start frame.
    action->step(kInterval);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(action->getCurrentFrame(), 0);
    EXPECT_EQ(action->getTime(), 0.0) << "the overshoot is dropped";
    EXPECT_FLOAT_EQ(node->getPosition().x, 0.0f);
    // Without loop it stops at the end frame and stays attached.
    action->gotoFrameAndPlay(0, 30, false);
    // 40 steps are about 0.67 s, well past the 0.5 s that 30 frames take, so the end is reached
    // whatever the rounding. The steps after it must leave the frame at 30.
    for (int i = 0; i < 40; ++i) {
        action->step(kInterval);
    }
    EXPECT_FALSE(action->isPlaying());
    EXPECT_EQ(action->getCurrentFrame(), 30);
    EXPECT_FLOAT_EQ(node->getPosition().x, 30.0f);
    EXPECT_EQ(node->getActionByTag(action->getTag()), action);
}

TEST(ActionTimeline, RangesNamesAndTheirMessages) {
    zubo::testing::TimelineStage stage;
    ActionTimeline* action = mover();
    zubo::testing::CapturedMirelLog log;
    action->gotoFrameAndPlay(10, 20, false);
    action->setCurrentFrame(25);
    // 25 lies outside the range 10 to 20, so the call is refused and the frame stays at the start
    // of the range.
    EXPECT_EQ(action->getCurrentFrame(), 10);
    EXPECT_TRUE(log.Contains("frame index is not between start frame and end frame"));
    action->addAnimationInfo(AnimationInfo("run", 3, 9));
    action->addAnimationInfo(AnimationInfo("run", 4, 5));
    EXPECT_TRUE(log.Contains("Animation (run) already exists."));
    // The second "run", 4 to 5, was refused and not merged or swapped in: the end is still the 9
    // of the first.
    EXPECT_EQ(action->getAnimationInfo("run").getEndIndex(), 9);
    // An unknown name gives an empty info with both indices 0, not an error, so callers that must
    // tell the difference ask hasAnim first.
    const AnimationInfo unknown = action->getAnimationInfo("none");
    EXPECT_EQ(unknown.getName(), "");
    EXPECT_EQ(unknown.getStartIndex(), 0);
    EXPECT_EQ(unknown.getEndIndex(), 0);
    action->play("none", true);
    EXPECT_TRUE(log.Contains("Can't find animation info for none"));
    action->play("run", true);
    EXPECT_EQ(action->getStartFrame(), 3);
    EXPECT_EQ(action->getEndFrame(), 9);
    action->removeAnimationInfo("none");
    EXPECT_TRUE(log.Contains("AnimationInfo (none) not exists."));
    action->removeAnimationInfo("run");
    EXPECT_FALSE(action->hasAnim("run"));
    // Without a target a jump moves nothing; a step works.
    EXPECT_EQ(action->getTimelines().at(0)->getNode(), nullptr);
}

TEST(ActionTimeline, ClonesPlayOnTheirOwn) {
    zubo::testing::TimelineStage stage;
    ActionTimeline* original = mover();
    original->setFileName("a.csb");
    original->setTimeSpeed(2);
    original->addAnimationInfo(AnimationInfo("run", 3, 9));
    original->setLastFrameCallFunc([] {});
    ActionTimeline* copy = original->clone();
    EXPECT_EQ(copy->getFileName(), "");
    EXPECT_EQ(copy->getDuration(), 60);
    EXPECT_EQ(copy->getTimeSpeed(), 2.0f);
    EXPECT_TRUE(copy->hasAnim("run"));
    ASSERT_EQ(copy->getTimelines().size(), 1u);
    // The tracks are copied too. With a shared track, running the copy on another node would take
    // the track away from the original's node.
    EXPECT_NE(copy->getTimelines().at(0), original->getTimelines().at(0));
    mirel2d::Node* a = stage.node(1);
    mirel2d::Node* b = stage.node(1);
    a->runAction(original);
    b->runAction(copy);
    copy->gotoFrameAndPlay(0, 60, false);
    copy->step(0.25f);
    // Twice 0.25 s is frame 29.99..., so 29.
    EXPECT_FLOAT_EQ(b->getPosition().x, 29.0f);
    // Stepping the copy must leave the original's clock and its node where they were.
    EXPECT_EQ(original->getCurrentFrame(), 0);
    EXPECT_EQ(a->getPosition(), Vec2());
}

// Parent before children, children in order: the node visited last keeps the tag's tracks.
TEST(ActionTimeline, TwoNodesWithOneTagGiveTheTracksTheLastVisited) {
    zubo::testing::TimelineStage stage;
    mirel2d::Node* root = stage.node(1);
    mirel2d::Node* first = stage.node(1);
    mirel2d::Node* last = stage.node(1);
    root->addChild(first);
    root->addChild(last);
    ActionTimeline* action = mover();
    // This sets the node's ordinary tag, which the action takes over when run. The track still
    // finds its nodes by the action tag 1 given by the stage, so the two tags do not interfere.
    root->setTag(33);
    root->runAction(action);
    EXPECT_EQ(action->getTag(), 33);
    EXPECT_EQ(action->getTimelines().at(0)->getNode(), last);
    mirelstudio::timeline::ActionTimelineNode* holder = ActionTimelineNode::create(root, action);
    EXPECT_EQ(holder->getRoot(), root);
    // Creating the holder also makes the root its child, so the root should have no other parent
    // at that point.
    EXPECT_EQ(root->getParent(), holder);
}

}  // namespace
}  // namespace mirelstudio::timeline
