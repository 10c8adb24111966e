/*
 * Taps, drags and cancelled touches flip an on/off switch whose strip slides under a mask, and the
 * tests follow both the logical state and the strip's x. The two move apart for a while: the state
 * and its event come at once on release, while a 0.2 second tween carries the strip to 0 for on or
 * -45 for off. Tests that look at the strip therefore have to advance the scheduler first. A press
 * without a move toggles, and after a move the side of the release decides.
 */
#include "engine/mirel2d/mirel/extension/control_switch.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/mirel2d/mirel/extension/control_switch_sprite.h"
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "tests/engine/mirel2d/mirel/extension/control_fixture.h"

namespace mirel2d::extension {
namespace {

// Local x 0..60 matches window x 210..270, so the half that decides a drag is at window x 240.
class MirelControlSwitchTest : public zubo::testing::ControlTest {
protected:
    // A 60 x 30 mask over 60-wide on and off sprites and a 30-wide thumb, centred at (240, 160):
    // it spans x 210..270; the off position is 15 - 60 = -45.
    ControlSwitch* toggle() {
        ControlSwitch* made = ControlSwitch::create(Sprite::createWithTexture(scope.makeTexture(37, 60, 30)),
                                                    sprite(60, 30), sprite(60, 30), sprite(30, 30));
        made->setPosition(240, 160);
        window.scene->root->addChild(made);
        heard.listen(made);
        return made;
    }
    float slider(ControlSwitch* made) const { return made->getSwitchSprite()->getSliderXPosition(); }
};

// At a slider x of -20 the on sprite covers -20..40 and the off sprite 40..100, with the thumb
// centred on the seam at 40. The three parts keep these offsets and move together as the slider
// does.
TEST_F(MirelControlSwitchTest, LaysItsStripOutAroundTheSlider) {
    ControlSwitch* made = toggle();
    ControlSwitchSprite* strip = made->getSwitchSprite();
    EXPECT_TRUE(made->isOn());
    EXPECT_EQ(made->getContentSize(), Size(60, 30));
    EXPECT_EQ(strip->getPosition(), Vec2(30, 15));
    EXPECT_FLOAT_EQ(strip->getOffPosition(), -45.0f);
    strip->setSliderXPosition(-20);
    EXPECT_EQ(strip->getOnSprite()->getPosition(), Vec2(10, 15));
    EXPECT_EQ(strip->getOffSprite()->getPosition(), Vec2(70, 15));
    EXPECT_EQ(strip->getThumbSprite()->getPosition(), Vec2(40, 15));
    EXPECT_TRUE(strip->isFlippedY());
    EXPECT_EQ(ControlSwitch::create(nullptr, sprite(1, 1), sprite(1, 1), sprite(1, 1)), nullptr);
}

// The loop runs both ways, as the second tap starts from the off state left by the first. The
// tween is linear: 0.1 of 0.2 seconds is half way, -22.5 in either direction.
TEST_F(MirelControlSwitchTest, ATapTogglesOverAFifthOfASecond) {
    ControlSwitch* made = toggle();
    for (bool expected : {false, true}) {
        SCOPED_TRACE(expected);
        heard.events.clear();
        ASSERT_TRUE(window.began(1, 240, 160));
        EXPECT_EQ(made->getSwitchSprite()->getThumbSprite()->getColor(), Color3B(166, 166, 166));
        window.ended(1, 240, 160);
        EXPECT_EQ(made->getSwitchSprite()->getThumbSprite()->getColor(), Color3B::WHITE);
        EXPECT_EQ(made->isOn(), expected);
        EXPECT_EQ(heard.events, std::vector<uint32_t>{Control::VALUE_CHANGED});
        const float from = expected ? -45.0f : 0.0f;
        const float to = expected ? 0.0f : -45.0f;
        step(kDt);  // the tween's first frame starts its clock
        EXPECT_FLOAT_EQ(slider(made), from);
        step(0.1f);
        EXPECT_FLOAT_EQ(slider(made), (from + to) / 2) << "half way";
        step(0.1f);
        EXPECT_FLOAT_EQ(slider(made), to);
    }
}

// A drag follows the distance from the press, not from the last move. After overshooting both
// ends, x 230 still gives 230 - 240 = -10, so the excess is not added up.
TEST_F(MirelControlSwitchTest, DragsStayBetweenTheEndsAndTheReleasePicksTheSide) {
    ControlSwitch* made = toggle();
    ASSERT_TRUE(window.began(1, 240, 160));
    window.moved(1, 100, 160);
    EXPECT_FLOAT_EQ(slider(made), -45.0f);
    window.moved(1, 400, 160);
    EXPECT_FLOAT_EQ(slider(made), 0.0f);
    window.moved(1, 230, 160);
    EXPECT_NEAR(slider(made), -10.0f, 1e-3f);
    EXPECT_TRUE(made->hasMoved());
    // A release exactly at half the strip's width leaves it on.
    Touch touch;
    touch.setTouchInfo(1, 240, zubo::testing::UiWindow::kHeight - 160, 0.0, 0.0);
    // The strip's width is set to twice the touch's own local x, so the release lies on the half
    // to the last bit and rounding can't decide the case.
    made->getSwitchSprite()->setContentSize(Size(2 * made->locationFromTouch(&touch).x, 30));
    made->onTouchEnded(&touch, nullptr);
    EXPECT_TRUE(made->isOn());
    window.cancelled(1, 240, 160);
    // 0.3 seconds outlasts the 0.2 second tween, so the strip is at rest when read.
    run(0.3f);
    EXPECT_FLOAT_EQ(slider(made), 0.0f);

    ASSERT_TRUE(window.began(2, 240, 160));
    // Two points are enough to count as a drag. Local x is 28, less than half of 60, so the switch
    // goes off.
    window.moved(2, 238, 160);
    window.ended(2, 238, 160);
    EXPECT_FALSE(made->isOn()) << "left of the half";
    run(0.3f);
    EXPECT_FLOAT_EQ(slider(made), -45.0f);
}

// The touch is cancelled at local x 215 - 210 = 5, in the off half, and the switch settles there
// with one event. Without this, a strip dragged part of the way could be left between its ends.
TEST_F(MirelControlSwitchTest, ACancelledTouchEndsAsAReleaseDoes) {
    ControlSwitch* made = toggle();
    heard.events.clear();
    ASSERT_TRUE(window.began(1, 240, 160));
    window.moved(1, 215, 160);
    window.cancelled(1, 215, 160);
    EXPECT_FALSE(made->isOn());
    EXPECT_EQ(made->getSwitchSprite()->getThumbSprite()->getColor(), Color3B::WHITE);
    EXPECT_EQ(heard.events, std::vector<uint32_t>{Control::VALUE_CHANGED});
}

// A disabled switch refuses touches and is drawn at half opacity, but getState still answers
// NORMAL; ask isEnabled instead.
TEST_F(MirelControlSwitchTest, DisablingDimsButKeepsTheState) {
    ControlSwitch* made = toggle();
    made->setEnabled(false);
    EXPECT_FALSE(made->isEnabled());
    EXPECT_EQ(made->getState(), Control::State::NORMAL);
    EXPECT_EQ(made->getSwitchSprite()->getOpacity(), 128);
    EXPECT_FALSE(window.began(1, 240, 160));
    window.ended(1, 240, 160);
    made->setEnabled(true);
    EXPECT_EQ(made->getSwitchSprite()->getOpacity(), 255);
    heard.events.clear();
    // The switch is already on, so this sets the same state again. Listeners that react to the
    // event must cope with repeats.
    made->setOn(true);
    EXPECT_EQ(heard.events, std::vector<uint32_t>{Control::VALUE_CHANGED}) << "sent also without a change";
    EXPECT_FLOAT_EQ(slider(made), 0.0f);
}

}  // namespace
}  // namespace mirel2d::extension
