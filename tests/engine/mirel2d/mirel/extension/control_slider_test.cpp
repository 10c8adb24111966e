/*
 * Touches and setters move a slider's value, and the tests compare it with the thumb position, the
 * width of the progress strip and the events sent. The slider stands with its left end at window x
 * 100, so a touch is turned into a local x, divided by the background width and mapped onto the
 * value range. Touches are then held to the allowed range, while direct setting is held to the
 * outer range alone. The listener is attached after creation, and the tests that count events
 * empty its record first.
 */
#include "engine/mirel2d/mirel/extension/control_slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/mirel2d/mirel/extension/control_fixture.h"

namespace mirel2d::extension {
namespace {

// The background and the progress sprite share one width, so the progress strip and the thumb's x
// can be checked against the same number.
class MirelControlSliderTest : public zubo::testing::ControlTest {
protected:
    // A slider over a 200 x 20 background with a 20 x 30 thumb, its left end at x 100 (y 100..130).
    ControlSlider* slider(float backgroundWidth = 200.0f) {
        ControlSlider* made =
            ControlSlider::create(sprite(backgroundWidth, 20), sprite(backgroundWidth, 20), sprite(20, 30));
        // With the anchor at the lower left corner, local x is window x minus 100, which the touch
        // points below rely on.
        made->setAnchorPoint(Vec2());
        made->setPosition(100, 100);
        window.scene->root->addChild(made);
        heard.listen(made);
        return made;
    }
    std::vector<float> values;
};

// The box is as tall as the taller part, max(20, 30) = 30, so the centre line is at y 15. With no
// selected thumb given, the slider makes one from the same texture area, tinted grey and hidden
// until a touch. A value of 0.3 puts the thumb at 0.3 * 200 = 60.
TEST_F(MirelControlSliderTest, SetUpAroundItsBackgroundAndThumb) {
    ControlSlider* made = slider();
    EXPECT_EQ(made->getContentSize(), Size(200, 30));
    EXPECT_EQ(made->getBackgroundSprite()->getPosition(), Vec2(100, 15));
    // The anchor on the left edge keeps that end in place while the strip grows to the right with
    // the value.
    EXPECT_EQ(made->getProgressSprite()->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(made->getProgressSprite()->getPosition(), Vec2(0, 15));
    Sprite* selected = made->getSelectedThumbSprite();
    EXPECT_EQ(selected->getColor(), Color3B(166, 166, 166));
    EXPECT_EQ(selected->getTexture(), made->getThumbSprite()->getTexture());
    EXPECT_EQ(selected->getTextureRect(), made->getThumbSprite()->getTextureRect());
    EXPECT_FALSE(selected->isVisible());
    made->setValue(0.3f);
    EXPECT_FLOAT_EQ(made->getThumbSprite()->getPositionX(), 60.0f);
    EXPECT_FLOAT_EQ(made->getProgressSprite()->getTextureRect().size.width, 60.0f);
    made->setEnabled(false);
    EXPECT_EQ(made->getThumbSprite()->getOpacity(), 128);
    EXPECT_EQ(made->getState(), Control::State::DISABLED);
}

TEST_F(MirelControlSliderTest, TouchesGiveTheirPlaceAlongTheBackground) {
    ControlSlider* made = slider();
    heard.events.clear();
    ASSERT_TRUE(window.began(1, 150, 115));
    EXPECT_FLOAT_EQ(made->getValue(), 0.25f) << "x 50 of 200";
    EXPECT_TRUE(made->isSelected());
    EXPECT_TRUE(made->getSelectedThumbSprite()->isVisible());
    EXPECT_FALSE(made->getThumbSprite()->isVisible());
    // Window x 40 is local x -60, held to 0; the next move, to 380, is local 280, held to 200. The
    // y of a move has no part in the value, even well outside the slider.
    window.moved(1, 40, 200);
    EXPECT_FLOAT_EQ(made->getValue(), 0.0f) << "left of the background";
    window.moved(1, 380, 0);
    EXPECT_FLOAT_EQ(made->getValue(), 1.0f) << "beyond it";
    window.moved(1, 250, 115);
    EXPECT_FLOAT_EQ(made->getValue(), 0.75f);
    // Read from the touch, x 400 would give 1.0. The value stays at 0.75 because the release goes
    // by where the last move left the thumb.
    window.ended(1, 400, 115);
    EXPECT_FLOAT_EQ(made->getValue(), 0.75f) << "the release takes the thumb's place, not the touch's";
    // The five are the press, three moves and the release, so a listener hears the final value a
    // second time.
    EXPECT_EQ(heard.events.size(), 5u) << "one VALUE_CHANGED per move and one more on release";
    for (uint32_t event : heard.events) {
        EXPECT_EQ(event, Control::VALUE_CHANGED);
    }
    EXPECT_FALSE(made->isSelected());
    EXPECT_TRUE(made->getThumbSprite()->isVisible());
}

// The touch at x 300 asks for 1.0 and gets 0.5; the one at x 100 asks for 0.0 and gets 0.1. A
// value set from code passes these limits, so a slider can show a place that a finger can't reach.
TEST_F(MirelControlSliderTest, TouchesStayInTheAllowedRange) {
    ControlSlider* made = slider();
    made->setMaximumAllowedValue(0.5f);
    made->setMinimumAllowedValue(0.1f);
    ASSERT_TRUE(window.began(1, 300, 115));
    EXPECT_FLOAT_EQ(made->getValue(), 0.5f);
    window.moved(1, 100, 115);
    EXPECT_FLOAT_EQ(made->getValue(), 0.1f);
    window.ended(1, 100, 115);
    made->setValue(0.8f);
    EXPECT_FLOAT_EQ(made->getValue(), 0.8f) << "the allowed range holds touches only";
}

// A new bound that meets or passes the other one pushes it a distance of one away, and the allowed
// bound on the changed side follows. The value is then held to the new range: 0 rises to 2 in
// 2..3, and later 2 falls to -1 in -2..-1.
TEST_F(MirelControlSliderTest, RangeChangesMoveTheBoundsAndTheValue) {
    ControlSlider* made = slider();
    heard.events.clear();
    made->setMinimumValue(2.0f);
    EXPECT_FLOAT_EQ(made->getMinimumValue(), 2.0f);
    EXPECT_FLOAT_EQ(made->getMaximumValue(), 3.0f);
    EXPECT_FLOAT_EQ(made->getMinimumAllowedValue(), 2.0f);
    EXPECT_FLOAT_EQ(made->getValue(), 2.0f);
    // Two bounds and the value moved, yet listeners are told once.
    EXPECT_EQ(heard.events, std::vector<uint32_t>{Control::VALUE_CHANGED});
    made->setMaximumValue(-1.0f);
    EXPECT_FLOAT_EQ(made->getMinimumValue(), -2.0f);
    EXPECT_FLOAT_EQ(made->getMaximumValue(), -1.0f);
    EXPECT_FLOAT_EQ(made->getMaximumAllowedValue(), -1.0f);
    EXPECT_FLOAT_EQ(made->getValue(), -1.0f);
    // So large a minimum that one more is the same float: the range is empty and the thumb at the start.
    made->setMinimumValue(1e30f);
    // Exact equality also rules out NaN, which a division by the empty range could otherwise leave
    // in the thumb's place.
    EXPECT_EQ(made->getMinimumValue(), made->getMaximumValue());
    EXPECT_EQ(made->getThumbSprite()->getPositionX(), 0.0f);
    EXPECT_EQ(made->getProgressSprite()->getTextureRect().size.width, 0.0f);
}

// The box covers x 100..300 and half the 20-wide thumb is 10, so touches count from about 90 to
// 310. This lets the thumb be grabbed by its outer half when it stands at either end.
TEST_F(MirelControlSliderTest, HalfAThumbBesideTheBoxStillTouches) {
    ControlSlider* made = slider();
    struct Case {
        float x;
        bool taken;
    };
    for (const Case& c : {Case{91, true}, Case{89, false}, Case{309, true}, Case{311, false}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(window.began(1, c.x, 115), c.taken);
        window.ended(1, c.x, 115);
    }
    // Left over from the touch at 309: local 209 of 200 is held to the maximum, and the refused
    // touch at 311 changed nothing.
    EXPECT_FLOAT_EQ(made->getValue(), 1.0f);
}

// Local x divided by a width of zero has no meaning, so any place along such a background has to
// read as the minimum.
TEST_F(MirelControlSliderTest, ABackgroundOfNoWidthGivesTheMinimum) {
    ControlSlider* made = slider(0.0f);
    made->setValue(0.6f);
    EXPECT_EQ(made->getThumbSprite()->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(made->valueForLocation(Vec2(5, 0)), 0.0f);
    ASSERT_TRUE(window.began(1, 100, 115));
    // A touch at the very start would be 0 / 0 here. NaN passes through comparisons unnoticed, so
    // it is ruled out by name before the value itself is checked.
    EXPECT_FALSE(std::isnan(made->getValue()));
    EXPECT_FLOAT_EQ(made->getValue(), 0.0f);
    window.ended(1, 100, 115);
}

// Creation fails as a whole if a picture can't be found or a needed sprite is null. Callers must
// therefore test the result before using it.
TEST_F(MirelControlSliderTest, AMissingPictureGivesNoSlider) {
    EXPECT_EQ(ControlSlider::create("no such background.png", "no such progress.png", "no such thumb.png"), nullptr);
    EXPECT_EQ(ControlSlider::create("no such background.png", "no such progress.png", "no such thumb.png",
                                    "no such selected thumb.png"),
              nullptr);
    EXPECT_EQ(ControlSlider::create(sprite(10, 10), nullptr, sprite(10, 10)), nullptr);
    EXPECT_EQ(ControlSlider::create(sprite(10, 10), sprite(10, 10), nullptr), nullptr);
    EXPECT_EQ(ControlSlider::create(sprite(10, 10), sprite(10, 10), sprite(10, 10), nullptr), nullptr);
}

}  // namespace
}  // namespace mirel2d::extension
