/*
 * A press on one half of a stepper starts a repeating timer, and the tests drive that timer by
 * hand to see on which calls the value changes. The helpers advance the director's scheduler by
 * one exact delay or interval at a time, so each gives at most one repeat call. A press doesn't
 * step by itself: steps come from the timer and from a release inside the control. Leaving,
 * cancelling or releasing stops the timer. Bounds, wrapping and label colours are covered
 * alongside.
 */
#include "engine/mirel2d/mirel/extension/control_stepper.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/mirel2d/mirel/label/label.h"
#include "tests/engine/mirel2d/mirel/extension/control_fixture.h"

namespace mirel2d::extension {
namespace {

// The labels shade between the first two greys depending on whether their side can still step; the
// third tints a side's sprite while it is held.
const Color3B kEnabledLabel(55, 55, 55);
const Color3B kDisabledLabel(147, 147, 147);
const Color3B kPressed(166, 166, 166);

// The default range runs from 0 to 100 in steps of 1, starting at 0, and the expected values below
// are counted from that.
class MirelControlStepperTest : public zubo::testing::ControlTest {
protected:
    // Two 40 x 30 sides from (100, 100): minus x 100..140, plus x 140..180.
    ControlStepper* stepper() {
        ControlStepper* made = ControlStepper::create(sprite(40, 30), sprite(40, 30));
        made->setAnchorPoint(Vec2());
        made->setPosition(100, 100);
        window.scene->root->addChild(made);
        heard.listen(made);
        return made;
    }
    // The repeat's timer starts on the frame after the press; then the clock runs to its first
    // call. Answers whether that call stepped.
    bool firstCall(ControlStepper* made) {
        // This frame only starts the timer's clock. Without it, the long step that follows would
        // be taken as the start and no call would come.
        step(kDt);
        return stepsOver(made, ControlStepper::kRepeatDelay);
    }
    bool nextCall(ControlStepper* made) { return stepsOver(made, ControlStepper::kRepeatInterval); }
    // A step is seen as a change of value, so a call held at a bound would count as no step. Use
    // it with values away from the bounds.
    bool stepsOver(ControlStepper* made, float seconds) {
        const double before = made->getValue();
        step(seconds);
        return made->getValue() != before;
    }
};

// Two 40-wide sides make 80, and the plus side is centred at 40 + 20 = 60. The labels are children
// of their sides, so the minus label's (20, 15) is the middle of a 40 x 30 sprite.
TEST_F(MirelControlStepperTest, SetsItsSidesAndLabelsUp) {
    ControlStepper* made = stepper();
    EXPECT_EQ(made->getContentSize(), Size(80, 30));
    EXPECT_EQ(made->getPlusSprite()->getPosition(), Vec2(60, 15));
    EXPECT_EQ(made->getMinusLabel()->getString(), "-");
    EXPECT_EQ(made->getPlusLabel()->getString(), "+");
    EXPECT_EQ(made->getMinusLabel()->getPosition(), Vec2(20, 15));
    EXPECT_EQ(made->getMinusLabel()->getParent(), made->getMinusSprite());
    EXPECT_EQ(made->getMinusLabel()->getColor(), kDisabledLabel) << "the value starts at the minimum";
    EXPECT_EQ(made->getPlusLabel()->getColor(), kEnabledLabel);
    EXPECT_EQ(ControlStepper::create(sprite(1, 1), nullptr), nullptr);
}

// The first stepper shows that no step comes before the delay has passed. The second counts calls
// from a fresh press, since the first one's clock is already part of the way along.
TEST_F(MirelControlStepperTest, HoldingPlusRepeatsSlowlyThenOnEveryCall) {
    ControlStepper* made = stepper();
    heard.events.clear();
    ASSERT_TRUE(window.began(1, 160, 115));
    EXPECT_EQ(made->getTouchedPart(), ControlStepper::Part::PLUS);
    EXPECT_EQ(made->getPlusSprite()->getColor(), kPressed);
    step(kDt);
    EXPECT_FALSE(stepsOver(made, 0.44f)) << "nothing before 0.45 s";
    window.cancelled(1, 160, 115);
    // Both steppers stand in the same place, so the first has to leave the scene or it could take
    // the second touch.
    made->removeFromParent();

    made = stepper();
    heard.events.clear();
    ASSERT_TRUE(window.began(2, 160, 115));
    // Steps on calls 1, 4, 7 and 10, then on every call from 13.
    std::vector<bool> stepped = {firstCall(made)};
    for (int call = 2; call <= 16; ++call) {
        stepped.push_back(nextCall(made));
    }
    EXPECT_EQ(stepped, (std::vector<bool>{true, false, false, true, false, false, true, false, false, true, false,
                                          false, true, true, true, true}));
    // Steps fall on calls 1, 4, 7, 10, 13, 14, 15 and 16, which makes eight. Had the press stepped
    // too, this would be 9.
    EXPECT_DOUBLE_EQ(made->getValue(), 8.0);
    EXPECT_EQ(heard.events.size(), 8u) << "continuous: every repeated step tells";
    EXPECT_FALSE(stepsOver(made, 0.14f)) << "no call before 0.15 s";
    // A quick tap therefore still gives one step, because the release makes it even if the timer
    // never called.
    window.ended(2, 160, 115);
    EXPECT_DOUBLE_EQ(made->getValue(), 9.0) << "the release steps once more";
    EXPECT_EQ(made->getPlusSprite()->getColor(), Color3B::WHITE);
    EXPECT_FALSE(stepsOver(made, 2.0f)) << "and stops the repeat";
}

// The value still moves on calls 1 and 4, giving 2, and the release makes it 3. Listeners hear
// nothing until then and get the final value in one event.
TEST_F(MirelControlStepperTest, WithContinuousOffOnlyTheReleaseTells) {
    ControlStepper* made = stepper();
    made->setContinuous(false);
    heard.events.clear();
    ASSERT_TRUE(window.began(1, 160, 115));
    EXPECT_TRUE(firstCall(made));
    for (int call = 2; call <= 4; ++call) {
        nextCall(made);
    }
    EXPECT_TRUE(heard.events.empty());
    window.ended(1, 160, 115);
    EXPECT_DOUBLE_EQ(made->getValue(), 3.0);
    EXPECT_EQ(heard.events, std::vector<uint32_t>{Control::VALUE_CHANGED});
}

TEST_F(MirelControlStepperTest, BoundsWrapsAndTheLabelsShade) {
    ControlStepper* made = stepper();
    made->setValue(100);
    EXPECT_EQ(made->getPlusLabel()->getColor(), kDisabledLabel);
    EXPECT_EQ(made->getMinusLabel()->getColor(), kEnabledLabel);
    // The touch is accepted although no side is picked up, so the control still gets its release.
    // That release asks for 101 and is held to 100.
    ASSERT_TRUE(window.began(1, 160, 115));
    EXPECT_EQ(made->getTouchedPart(), ControlStepper::Part::NONE) << "nothing above the maximum";
    EXPECT_EQ(made->getPlusSprite()->getColor(), Color3B::WHITE);
    window.ended(1, 160, 115);
    EXPECT_DOUBLE_EQ(made->getValue(), 100.0);
    made->setValue(101);
    EXPECT_DOUBLE_EQ(made->getValue(), 100.0);

    made->setWraps(true);
    EXPECT_EQ(made->getPlusLabel()->getColor(), kEnabledLabel);
    // Wrapping jumps to the opposite bound and doesn't carry the excess over: 101 becomes 0, not
    // 1. Since a step is then possible at either end, neither label needs the disabled shade.
    made->setValue(101);
    EXPECT_DOUBLE_EQ(made->getValue(), 0.0);
    made->setValue(-1);
    EXPECT_DOUBLE_EQ(made->getValue(), 100.0);

    made->setWraps(false);
    made->setValue(0);
    heard.events.clear();
    ASSERT_TRUE(window.began(2, 120, 115));
    EXPECT_EQ(made->getTouchedPart(), ControlStepper::Part::NONE);
    window.ended(2, 120, 115);
    EXPECT_DOUBLE_EQ(made->getValue(), 0.0);
    // The release inside the minus side asks for -1, which is held to 0. An event is not proof
    // that the value changed.
    EXPECT_EQ(heard.events, std::vector<uint32_t>{Control::VALUE_CHANGED}) << "the clamped value is set again";
}

// From 50, calls 1 and 4 give 48. Moving to x 300 leaves the sides, which end at 180, and stops
// the timer. Coming back starts a new slow phase with two more steps, to 46.
TEST_F(MirelControlStepperTest, LeavingStopsTheRepeatAndComingBackStartsItSlowly) {
    ControlStepper* made = stepper();
    made->setValue(50);
    ASSERT_TRUE(window.began(1, 120, 115));
    EXPECT_EQ(made->getTouchedPart(), ControlStepper::Part::MINUS);
    EXPECT_TRUE(firstCall(made));
    EXPECT_FALSE(nextCall(made));
    EXPECT_FALSE(nextCall(made));
    EXPECT_TRUE(nextCall(made));
    window.moved(1, 300, 115);
    EXPECT_EQ(made->getTouchedPart(), ControlStepper::Part::NONE);
    EXPECT_EQ(made->getMinusSprite()->getColor(), Color3B::WHITE);
    EXPECT_FALSE(stepsOver(made, 2.0f));
    window.moved(1, 120, 115);
    EXPECT_TRUE(firstCall(made)) << "the slow phase again";
    EXPECT_FALSE(nextCall(made));
    EXPECT_FALSE(nextCall(made));
    EXPECT_TRUE(nextCall(made));
    // The last move was inside, so the place of the release itself decides that no step is made.
    window.ended(1, 300, 115);
    EXPECT_DOUBLE_EQ(made->getValue(), 46.0) << "released outside: no step";
}

// Unlike a release, a cancel leaves the value at the 1 reached by the timer. Three seconds is far
// beyond the repeat delay, so a timer still running would show.
TEST_F(MirelControlStepperTest, ACancelledTouchStopsTheRepeatWithoutAStep) {
    ControlStepper* made = stepper();
    ASSERT_TRUE(window.began(1, 160, 115));
    EXPECT_TRUE(firstCall(made));
    window.cancelled(1, 160, 115);
    EXPECT_DOUBLE_EQ(made->getValue(), 1.0);
    EXPECT_FALSE(stepsOver(made, 3.0f));
    EXPECT_EQ(made->getPlusSprite()->getColor(), Color3B::WHITE);
}

}  // namespace
}  // namespace mirel2d::extension
