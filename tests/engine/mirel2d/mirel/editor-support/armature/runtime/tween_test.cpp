#include "engine/mirel2d/mirel/editor-support/armature/runtime/tween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_animation.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone.h"
#include "tests/engine/mirel2d/mirel/editor-support/armature/runtime/armature_builder.h"

namespace mirelstudio {
namespace {

using zubo::testing::ArmatureScope;
using zubo::testing::Key;
using zubo::testing::kFrame;
using zubo::testing::makeMovement;
using zubo::testing::makeTrack;
using zubo::testing::registerArmature;

class ArmatureTweenTest : public ::testing::Test {
protected:
    Armature* make(std::initializer_list<MovementData*> movements) {
        registerArmature("t", {{"body"}}, movements);
        Armature* armature = Armature::create("t");
        EXPECT_NE(armature, nullptr);
        return armature;
    }
    static float x(Armature* armature) { return armature->getBone("body")->getTweenData()->x; }

    ArmatureScope scope;
};

// The blend-in eases out by a sine whatever the easing: 2 of 4 frames apply sin(pi/4).
TEST_F(ArmatureTweenTest, BlendInEasesOutByASine) {
    Armature* armature = make({makeMovement("rest", 10, true, 0, {makeTrack("body", {{0, 100}, {10, 100}})}),
                               makeMovement("go", 10, true, 4, {makeTrack("body", {{0, 0, 0, 0, "", 4}, {10, 0}})})});
    armature->getAnimation()->play("rest");
    armature->update(kFrame);
    EXPECT_FLOAT_EQ(x(armature), 100);
    armature->getAnimation()->play("go");
    armature->update(kFrame);
    armature->update(kFrame);
    EXPECT_NEAR(x(armature), 100 - 100 * std::sin(M_PI / 4), 1e-3);
}

// A looping track with a delay of a quarter starts its first pass three quarters in.
TEST_F(ArmatureTweenTest, ADelayedLoopEntersPartWay) {
    Armature* armature = make({makeMovement("go", 40, true, 2, {makeTrack("body", {{0}, {40, 40}}, 0.25f)}, 40)});
    armature->getAnimation()->play("go");
    Tween* tween = armature->getBone("body")->getTween();
    armature->update(kFrame);
    EXPECT_EQ(tween->loopType, ANIMATION_TO_LOOP_FRONT);
    armature->update(kFrame);
    EXPECT_EQ(tween->loopType, ANIMATION_LOOP_FRONT);
    EXPECT_FLOAT_EQ(tween->currentFrame, 30);
    EXPECT_FLOAT_EQ(tween->getCurrentPercent(), 0.75f);
}

// Past the last key frame its pose is held and no easing applies; a hidden next frame holds the
// shown one's pose for the whole span.
TEST_F(ArmatureTweenTest, HoldsTheLastAndTheShownFrame) {
    Armature* armature = make(
        {makeMovement("end", 31, false, 0, {makeTrack("body", {{0, 0, 0, 0, "", 4}, {10, 50, 0, 0, "", 4}, {20, 80}})}),
         makeMovement("hide", 20, false, 0, {makeTrack("body", {{0, 10}, {10, 90, 0, -1}, {20, 90}})})});
    ArmatureAnimation* player = armature->getAnimation();
    player->play("end");
    player->gotoAndPlay(25);
    armature->update(0);
    EXPECT_FLOAT_EQ(x(armature), 80);
    armature->update(kFrame);
    EXPECT_FLOAT_EQ(x(armature), 80);

    player->play("hide");
    player->gotoAndPlay(5);
    armature->update(0);
    EXPECT_FLOAT_EQ(x(armature), 10);
}

// Seeking on a track of one frame has no second frame to divide by: the percent is 0.
TEST_F(ArmatureTweenTest, SeekingAOneFrameTrackStaysFinite) {
    Armature* armature = make({makeMovement("one", 1, false, 0, {makeTrack("body", {{0, 5}})})});
    armature->getAnimation()->play("one");
    Tween* tween = armature->getBone("body")->getTween();
    tween->gotoAndPlay(0);
    EXPECT_EQ(tween->getCurrentPercent(), 0);
    EXPECT_EQ(tween->currentFrame, 0);
    armature->getAnimation()->gotoAndPlay(0);
    EXPECT_TRUE(std::isfinite(tween->getCurrentPercent()));
    EXPECT_TRUE(std::isfinite(x(armature)));
}

// A track without frames plays nothing, and a second init keeps the tween whole.
TEST_F(ArmatureTweenTest, AnEmptyTrackPlaysNothing) {
    Armature* armature = make({makeMovement("one", 1, false, 0, {makeTrack("body", {{0, 5}})})});
    Tween* tween = armature->getBone("body")->getTween();
    EXPECT_TRUE(tween->init(armature->getBone("body")));
    MovementBoneData* empty = MovementBoneData::create();
    tween->play(empty, 0, 0, 0, 0);
    tween->play(nullptr, 0, 0, 0, 0);
    armature->getAnimation()->play("one");
    EXPECT_TRUE(std::isfinite(x(armature)));
}

// Key frames out of order stop the search after one lap instead of stepping for ever.
TEST_F(ArmatureTweenTest, FramesOutOfOrderEndTheSearch) {
    Armature* armature = make({makeMovement("mixed", 30, true, 0, {makeTrack("body", {{20, 1}, {5, 2}, {12, 3}})})});
    armature->getAnimation()->play("mixed");
    for (int i = 0; i < 90; ++i) {
        armature->update(kFrame);
    }
    EXPECT_TRUE(std::isfinite(x(armature)));
}

// A custom curve needs eight parameters: a shorter list is passed as none (linear).
TEST_F(ArmatureTweenTest, ShortCurveParametersAreNotRead) {
    MovementBoneData* track = makeTrack("body", {{0, 0, 0, 0, "", -1}, {10, 100}});
    FrameData* first = track->getFrameData(0);
    first->easingParamCount = 2;
    first->easingParams.reset(new float[2]{0.9f, 0.1f});
    Armature* armature = make({makeMovement("curve", 11, true, 0, {track}, 11)});
    armature->getAnimation()->play("curve");
    for (int i = 0; i < 6; ++i) {
        armature->update(kFrame);
    }
    EXPECT_TRUE(std::isfinite(x(armature)));
}

// A tween a script keeps outlives its bone: every call on it then changes nothing and reads nothing
// of the bone or its frame; a tween for no bone is refused.
TEST_F(ArmatureTweenTest, ATweenKeptPastItsBoneDoesNothing) {
    Armature* armature = make({makeMovement("go", 10, true, 0, {makeTrack("body", {{0, 0}, {10, 50}})})});
    armature->getAnimation()->play("go");
    armature->update(kFrame);
    Tween* tween = armature->getBone("body")->getTween();
    tween->retain();
    MovementBoneData* track =
        armature->getAnimation()->getAnimationData()->getMovement("go")->getMovementBoneData("body");
    track->retain();
    armature->retain();
    armature->removeBone(armature->getBone("body"), true);
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();

    tween->play(track, 0, 10, 1, 0);
    tween->gotoAndPlay(3);
    tween->update(kFrame);
    tween->handleProgress();
    tween->applyTweenTransform(0.5f);
    tween->enterKeyFrame(track->getFrameData(0));
    tween->gotoAndPause(1);
    EXPECT_EQ(tween->getAnimation(), armature->getAnimation());
    EXPECT_FALSE(tween->init(nullptr));
    EXPECT_EQ(Tween::create(nullptr), nullptr);
    track->release();
    tween->release();
    armature->release();
}

}  // namespace
}  // namespace mirelstudio
