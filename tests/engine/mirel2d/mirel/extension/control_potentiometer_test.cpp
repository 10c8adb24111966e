/*
 * A rotary control is driven here by setters and by simulated touches, and its value is read back
 * along with its progress percentage and thumb rotation. Knob builds the control from sprites, and
 * the fixture places it in the running scene and attaches a listener, so a touch sent through the
 * window reaches it the way a real one would. A drag works on the angle between one touch point
 * and the next, seen from the progress timer, so a press has to come before the moves. The value
 * range and the round touch area are tried at their edges too.
 */
#include "engine/mirel2d/mirel/extension/control_potentiometer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "engine/mirel2d/mirel/nodes/progress_timer.h"
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "tests/engine/mirel2d/mirel/extension/control_fixture.h"

namespace mirel2d::extension {
namespace {

// The knob made from sprites, as a loader that has them would make it.
struct Knob : ControlPotentiometer {
    // Follows the two-step creation of reference-counted nodes: the object is allocated first,
    // then initialised, and null is returned if either sprite checked below is missing.
    static Knob* make(Sprite* track, ProgressTimer* progress, Sprite* thumb) {
        auto* knob = new (std::nothrow) Knob();
        if (!knob->initWithTrackSprite_ProgressTimer_ThumbSprite(track, progress, thumb)) {
            // The failed object has not been autoreleased yet, so its creating reference must be
            // given up here or it would leak.
            knob->release();
            return nullptr;
        }
        // From here the autorelease pool owns the creating reference; a caller that wants to keep
        // the knob must add it to a parent or retain it.
        knob->autorelease();
        return knob;
    }
};

// Gives each test a fresh knob with the default range of 0 to 1, already in the scene and listened
// to.
class MirelControlPotentiometerTest : public zubo::testing::ControlTest {
protected:
    // A 100 x 100 knob whose progress timer (its centre of turning) stands at (240, 160).
    ControlPotentiometer* knob() {
        ControlPotentiometer* made =
            Knob::make(sprite(100, 100), ProgressTimer::create(sprite(100, 100)), sprite(20, 20));
        made->setPosition(240, 160);
        // Putting the timer at the knob's local origin places the centre of turning on the knob's
        // own position. The touch points in the tests are chosen around that centre, so moving it
        // would change every angle.
        made->getProgressTimer()->setPosition(0, 0);
        window.scene->root->addChild(made);
        heard.listen(made);
        return made;
    }
};

TEST_F(MirelControlPotentiometerTest, AClockwiseQuarterTurnAddsAQuarterOfTheRange) {
    ControlPotentiometer* made = knob();
    made->setValue(0.5f);
    EXPECT_FLOAT_EQ(made->getProgressTimer()->getPercentage(), 50.0f);
    EXPECT_FLOAT_EQ(made->getThumbSprite()->getRotation(), 180.0f);
    ASSERT_TRUE(window.began(1, 240, 200));  // straight above
    EXPECT_TRUE(made->isSelected());
    EXPECT_EQ(made->getThumbSprite()->getColor(), Color3B(166, 166, 166));
    window.moved(1, 280, 160);  // straight right
    EXPECT_NEAR(made->getValue(), 0.75f, 1e-5f);
    window.moved(1, 240, 200);
    EXPECT_NEAR(made->getValue(), 0.5f, 1e-5f) << "and back";
    window.ended(1, 240, 200);
    EXPECT_FALSE(made->isSelected());
    EXPECT_EQ(made->getThumbSprite()->getColor(), Color3B::WHITE);
}

// Angles are measured from straight up, so they flip between -180 and 180 straight below the
// centre. Without a correction by a whole turn, this two-point move would count as almost a full
// revolution.
TEST_F(MirelControlPotentiometerTest, CrossingBelowTheCentreDoesNotJump) {
    ControlPotentiometer* made = knob();
    made->setValue(0.5f);
    ASSERT_TRUE(window.began(1, 239, 120));  // just left of straight below
    window.moved(1, 241, 120);
    // (atan2(1, -40) - atan2(-1, -40)) in degrees, less a whole turn, over 360.
    const float step =
        static_cast<float>((std::atan2(1.0, -40.0) - std::atan2(-1.0, -40.0)) * 180.0 / std::numbers::pi - 360.0) /
        360.0f;
    // Worked through: the angles are about -178.57 and 178.57 degrees, their difference is 357.14,
    // and less 360 that is -2.86. Over 360 the step is about -0.008, so the value ends near 0.492.
    EXPECT_NEAR(made->getValue(), 0.5f + step, 1e-5f);
    EXPECT_LT(std::fabs(made->getValue() - 0.5f), 0.01f);
    window.moved(1, 239, 120);
    EXPECT_NEAR(made->getValue(), 0.5f, 1e-5f) << "the other way";
    window.ended(1, 239, 120);
}

TEST_F(MirelControlPotentiometerTest, ValuesAndRangesKeepTheirRules) {
    ControlPotentiometer* made = knob();
    // Emptied so that the count of two below covers just the two setValue calls.
    heard.events.clear();
    made->setValue(3.0f);
    EXPECT_FLOAT_EQ(made->getValue(), 1.0f);
    made->setValue(-3.0f);
    EXPECT_FLOAT_EQ(made->getValue(), 0.0f);
    EXPECT_EQ(heard.events.size(), 2u) << "sent also when held to a bound";
    // A minimum at or above the maximum pushes the maximum to one more, here 5 + 1 = 6, and the
    // value lands on the upper end. Lowering the maximum below the minimum mirrors this: -1 gives
    // a minimum of -2, and the value lands on the lower end.
    made->setMinimumValue(5.0f);
    EXPECT_FLOAT_EQ(made->getMinimumValue(), 5.0f);
    EXPECT_FLOAT_EQ(made->getMaximumValue(), 6.0f);
    EXPECT_FLOAT_EQ(made->getValue(), 6.0f);
    made->setMinimumValue(0.0f);
    made->setMaximumValue(1.0f);
    made->setMaximumValue(-1.0f);
    EXPECT_FLOAT_EQ(made->getMinimumValue(), -2.0f);
    EXPECT_FLOAT_EQ(made->getMaximumValue(), -1.0f);
    EXPECT_FLOAT_EQ(made->getValue(), -2.0f);
    made->setEnabled(false);
    EXPECT_EQ(made->getThumbSprite()->getOpacity(), 128);
    // So large a minimum that one more is the same float: the range is empty and the knob at its start.
    made->setMinimumValue(1e30f);
    // Near 1e30 neighbouring floats are about 7.6e22 apart, so adding one is lost. A plain
    // division by this empty range would give NaN, and the equality checks below would then fail.
    EXPECT_EQ(made->getMinimumValue(), made->getMaximumValue());
    EXPECT_EQ(made->getProgressTimer()->getPercentage(), 0.0f);
    EXPECT_EQ(made->getThumbSprite()->getRotation(), 0.0f);
}

TEST_F(MirelControlPotentiometerTest, TouchesCountWithinTheSmallerHalfSide) {
    ControlPotentiometer* made = knob();
    Touch touch;
    touch.setTouchInfo(0, 240, zubo::testing::UiWindow::kHeight - 200, 0.0, 0.0);  // 40 above the centre
    // The distance is measured rather than written as 40, so the border cases compare against the
    // very float the control works with.
    const float distance = ControlPotentiometer::distanceBetweenPointAndPoint(Vec2(), made->getTouchLocation(&touch));
    ASSERT_NEAR(distance, 40.0f, 1e-3f);
    struct Case {
        Size size;
        bool inside;
    };
    // The limit is half the shorter side, and a touch exactly on it is outside. With a distance of
    // 40, a side of 80 refuses, 80.01 accepts, and 79.99 refuses whichever side is the shorter.
    for (const Case& c : {Case{Size(2 * distance, 200), false}, Case{Size(200, 2 * distance), false},
                          Case{Size(2 * distance + 0.01f, 200), true}, Case{Size(200, 2 * distance - 0.01f), false}}) {
        made->setContentSize(c.size);
        EXPECT_EQ(made->isTouchInside(&touch), c.inside) << c.size.width << " x " << c.size.height;
    }
    made->setContentSize(Size(100, 100));
    EXPECT_TRUE(window.began(1, 240, 170));
    window.ended(1, 240, 170);
    made->setEnabled(false);
    EXPECT_FALSE(window.began(2, 240, 170)) << "disabled";
    window.ended(2, 240, 170);
}

TEST_F(MirelControlPotentiometerTest, AMissingPictureGivesNoKnob) {
    EXPECT_EQ(ControlPotentiometer::create("no such track.png", "no such progress.png", "no such thumb.png"), nullptr);
    EXPECT_EQ(Knob::make(sprite(10, 10), nullptr, sprite(10, 10)), nullptr);
    EXPECT_EQ(Knob::make(nullptr, ProgressTimer::create(sprite(10, 10)), sprite(10, 10)), nullptr);
}

}  // namespace
}  // namespace mirel2d::extension
