/*
 * Checks the colour conversions against tables of expected values, then the hue ring and the
 * saturation and brightness square each alone, and at last the whole picker. A colour set on the
 * picker is turned into HSV and handed to both parts; a touch on the ring goes the other way and
 * changes the picker's HSV, its colour and the square's background. SetUp makes the sheet
 * findable. ControlColourPicker::create needs no more than that, but a part made alone needs
 * loadFrames first.
 */
#include "engine/mirel2d/mirel/extension/control_colour_picker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "colour_expectations.inc"
#include "engine/mirel2d/mirel/extension/control_hue_picker.h"
#include "engine/mirel2d/mirel/extension/control_saturation_brightness_picker.h"
#include "engine/mirel2d/mirel/extension/control_utils.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "tests/engine/mirel2d/mirel/extension/control_fixture.h"

namespace mirel2d::extension {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Channels truncated from a hue a touch gave, within one.
void expectColour(const Color3B& shown, const Color3B& expected) {
    // EXPECT_NEAR compares doubles, so the difference of two byte channels cannot wrap around
    // below 0.
    EXPECT_NEAR(shown.r, expected.r, 1);
    EXPECT_NEAR(shown.g, expected.g, 1);
    EXPECT_NEAR(shown.b, expected.b, 1);
}

class MirelColourPickerTest : public zubo::testing::ControlTest {
protected:
    // Both loadFrames and the picker's own create find the sheet through this path, so it has to
    // be added before either runs.
    void SetUp() override { FileUtils::getInstance()->addSearchPath(ZUBO_COLOUR_PICKER_SHEET_DIR); }
    // The sheet's frames, for a picker made alone.
    static void loadFrames() {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(ControlColourPicker::kSheetPlist);
    }

    // A picker at (240, 160): its panel's centre. The ring turns around (230, 160), radius 85.
    ControlColourPicker* picker() {
        ControlColourPicker* made = ControlColourPicker::create();
        EXPECT_NE(made, nullptr);
        made->setPosition(240, 160);
        window.scene->root->addChild(made);
        heard.listen(made);
        return made;
    }
};

TEST(MirelControlUtilsTest, ConversionsAgreeWithColorsys) {
    for (const HsvFromRgbCase& c : kHsvFromRgb) {
        SCOPED_TRACE(testing::Message() << c.r << ", " << c.g << ", " << c.b);
        const HSV hsv = ControlUtils::HSVfromRGB(RGBA{c.r, c.g, c.b, 1.0});
        // The hue is in degrees and the table's runs from 0 to 1, hence the division. definedHue
        // comes first because the raw hue of a grey can be NaN or -1, as the checks further down
        // show.
        EXPECT_NEAR(ControlUtils::definedHue(hsv.h) / 360.0, c.h01, 1e-12);
        EXPECT_NEAR(hsv.s, c.s, 1e-12);
        EXPECT_NEAR(hsv.v, c.v, 1e-12);
    }
    for (const RgbFromHsvCase& c : kRgbFromHsv) {
        SCOPED_TRACE(testing::Message() << c.h << ", " << c.s << ", " << c.v);
        const RGBA rgb = ControlUtils::RGBfromHSV(HSV{c.h, c.s, c.v});
        EXPECT_NEAR(rgb.r, c.r, 1e-12);
        EXPECT_NEAR(rgb.g, c.g, 1e-12);
        EXPECT_NEAR(rgb.b, c.b, 1e-12);
        EXPECT_EQ(rgb.a, 1.0);
    }
    // The toolkit's own answers for greys: white's hue is 0 / 0, black's -1; with no saturation a
    // hue without a number gives the grey, any other hue black.
    EXPECT_TRUE(std::isnan(ControlUtils::HSVfromRGB(RGBA{1, 1, 1, 1}).h));
    EXPECT_EQ(ControlUtils::HSVfromRGB(RGBA{0, 0, 0, 1}).h, -1.0);
    EXPECT_EQ(ControlUtils::RGBfromHSV(HSV{kNaN, 0, 0.5}).g, 0.5);
    EXPECT_EQ(ControlUtils::RGBfromHSV(HSV{0, 0, 0.5}).g, 0.0);
    const RGBA noHue = ControlUtils::RGBfromHSV(HSV{kNaN, 1, 1});
    EXPECT_EQ(noHue.r, 1.0) << "a saturated colour without a hue is red, not a sector past the table";
    // The union runs from min(0, -5) = -5 to max(10, 5) = 10 across and from min(0, 5) = 0 to
    // max(10, 25) = 25 up, which makes 15 x 25.
    EXPECT_EQ(ControlUtils::RectUnion(Rect(0, 0, 10, 10), Rect(-5, 5, 10, 20)), Rect(-5, 0, 15, 25));
}

TEST_F(MirelColourPickerTest, TheRingTakesTouchesBetweenItsRadii) {
    loadFrames();
    Node* sheet = Node::create();
    ControlHuePicker* hue = ControlHuePicker::create(sheet, Vec2(-110, -100));
    ASSERT_NE(hue, nullptr);
    heard.listen(hue);
    // Offsets from (-10, 0) whose lengths are whole.
    struct Case {
        Vec2 offset;
        bool taken;
    };
    // Lengths 59 and 80 are refused, 60 and 79 taken: the inner radius belongs to the ring, the
    // outer one does not. (36, 48) has length 60 and (48, -64) length 80, so slanting offsets are
    // measured by distance and not by axis.
    for (const Case& c :
         {Case{Vec2(59, 0), false}, Case{Vec2(0, -59), false}, Case{Vec2(36, 48), true}, Case{Vec2(-60, 0), true},
          Case{Vec2(0, 79), true}, Case{Vec2(-79, 0), true}, Case{Vec2(48, -64), false}, Case{Vec2(0, 80), false}}) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        EXPECT_EQ(hue->checkSliderPosition(Vec2(-10 + c.offset.x, c.offset.y)), c.taken);
        if (c.taken) {
            // The ring turns around (-10, 0) too: the hue is the touch's angle turned by half a turn.
            const float degrees = std::atan2(c.offset.y, c.offset.x) * 180.0f / std::numbers::pi_v<float>;
            // (0, 79) lies at 90 degrees and gives 270; (-60, 0) lies at 180 and gives 360, so the
            // left side reads as 360 rather than 0.
            EXPECT_NEAR(hue->getHue(), degrees + 180.0f, 1e-3f);
        }
    }
    // One event for each of the four touches taken, none for those refused.
    EXPECT_EQ(heard.events.size(), 4u);

    // The slider is placed by the reverse turn: 360 - 180 = 180 degrees, which is 85 to the left
    // of the centre.
    hue->setHue(360);
    EXPECT_FLOAT_EQ(hue->getHuePercentage(), 1.0f);
    EXPECT_NEAR(hue->getSlider()->getPositionX(), -10.0f - 85.0f, 1e-3f) << "at 180 degrees from the centre";
    EXPECT_NEAR(hue->getSlider()->getPositionY(), 0.0f, 1e-3f);
    // A NaN that got through would also spoil the slider's position, so both the hue and the
    // position are checked.
    hue->setHue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(hue->getHue(), 0.0f) << "a grey's hue counts as 0";
    EXPECT_FALSE(std::isnan(hue->getSlider()->getPositionX()));
    hue->setEnabled(false);
    // The null touch and event rely on a disabled ring refusing before it reads them.
    EXPECT_FALSE(hue->onTouchBegan(nullptr, nullptr));
}

TEST_F(MirelColourPickerTest, TheSquareHoldsItsDraggerAndItsValues) {
    loadFrames();
    Node* sheet = Node::create();
    ControlSaturationBrightnessPicker* square = ControlSaturationBrightnessPicker::create(sheet, Vec2());
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->getBoxSize(), 50);
    EXPECT_EQ(square->getBoxPosition(), 35);
    // The square's centre is (50, 50) and its circle's radius 50; the box spans 35..85.
    const float corner = 50 - 50 / std::numbers::sqrt2_v<float>;
    struct Case {
        Vec2 at;
        Vec2 slider;
        float saturation, brightness;
    };
    // Saturation is 1 - (x - 35) / 50 and brightness (y - 35) / 50. For (47.5, 47.5) that is 1 -
    // 0.25 = 0.75 and 0.25. (300, 50) is pulled to x 100, and 100 - 35 = 65 is held to 49, so
    // saturation ends at 0.02. Brightness is held to the full 50 and does reach 1. The slider
    // itself may leave the box, as it is held only by the circle.
    for (const Case& c :
         {Case{Vec2(47.5f, 47.5f), Vec2(47.5f, 47.5f), 0.75f, 0.25f},
          Case{Vec2(300, 50), Vec2(100, 50), 1.0f - 49.0f / 50.0f, 0.3f}, Case{Vec2(50, -200), Vec2(50, 0), 0.7f, 0.0f},
          Case{Vec2(50, 500), Vec2(50, 100), 0.7f, 1.0f}, Case{Vec2(0, 0), Vec2(corner, corner), 1.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        square->updateSliderPosition(c.at);
        EXPECT_NEAR(square->getSlider()->getPositionX(), c.slider.x, 1e-3f) << "pulled onto the circle";
        EXPECT_NEAR(square->getSlider()->getPositionY(), c.slider.y, 1e-3f);
        EXPECT_NEAR(square->getSaturation(), c.saturation, 1e-5f) << "x held to the box's width less one";
        EXPECT_NEAR(square->getBrightness(), c.brightness, 1e-5f);
    }
    // Listening starts only here, so the positions set in the loop above leave no events in the
    // list.
    heard.listen(square);
    EXPECT_FALSE(square->checkSliderPosition(Vec2(0, 0))) << "outside the circle";
    // (50, 95) is 45 from the centre, within the radius of 50, though above the box's top edge at
    // 85.
    EXPECT_TRUE(square->checkSliderPosition(Vec2(50, 95)));
    EXPECT_EQ(heard.events, std::vector<uint32_t>{Control::VALUE_CHANGED});
    square->updateDraggerWithHSV(HSV{0, 0.2, 0.6});
    // Saturation runs from right to left: 0.2 puts the dragger at 35 + 50 * 0.8 = 75, and
    // brightness 0.6 puts it at 35 + 50 * 0.6 = 65.
    EXPECT_NEAR(square->getSlider()->getPositionX(), 35 + 50 * 0.8f, 1e-3f);
    EXPECT_NEAR(square->getSlider()->getPositionY(), 35 + 50 * 0.6f, 1e-3f);
    // The low saturation and value must not show in the background; only the hue of 120 counts,
    // which is pure green.
    square->updateWithHSV(HSV{120, 0.1, 0.1});
    EXPECT_EQ(square->getBackground()->getColor(), Color3B(0, 255, 0)) << "the hue at full saturation and value";
}

TEST_F(MirelColourPickerTest, ColoursGoInAsHSVAndComeOutOfTheRing) {
    ControlColourPicker* made = picker();
    EXPECT_EQ(made->getContentSize(), Size(236, 216));
    struct Case {
        Color3B colour;
        HSV hsv;
    };
    // White and black have no hue of their own, and the picker must report 0 for both. For (255,
    // 128, 0) the hue is 60 * 128 / 255 = 30.117647.
    for (const Case& c : {Case{Color3B(255, 255, 255), HSV{0, 0, 1}}, Case{Color3B(0, 0, 0), HSV{0, 0, 0}},
                          Case{Color3B(0, 0, 255), HSV{240, 1, 1}}, Case{Color3B(255, 128, 0), HSV{30.117647, 1, 1}}}) {
        SCOPED_TRACE(testing::Message() << int(c.colour.r) << ", " << int(c.colour.g) << ", " << int(c.colour.b));
        made->setColor(c.colour);
        EXPECT_NEAR(made->getHSV().h, c.hsv.h, 1e-4);
        EXPECT_NEAR(made->getHSV().s, c.hsv.s, 1e-9);
        EXPECT_NEAR(made->getHSV().v, c.hsv.v, 1e-9);
        EXPECT_NEAR(made->getHuePicker()->getHue(), c.hsv.h, 1e-3);
        EXPECT_FALSE(std::isnan(made->getHuePicker()->getSlider()->getPositionX()));
        // A colour that was set comes back exactly, with no allowance for rounding.
        EXPECT_EQ(made->getColor(), c.colour);
    }
    // The square still shows the last colour of the loop, which is already at full saturation and
    // value.
    EXPECT_EQ(made->getcolourPicker()->getBackground()->getColor(), Color3B(255, 128, 0));

    // Touching the ring right of its centre (230, 160) picks the hue 180; dragging down, 90.
    heard.events.clear();
    // 300 is 70 right of the ring's centre, between its radii of 60 and 80. Saturation and value
    // are still 1 from the orange set last, so hue 180 gives a full cyan.
    ASSERT_TRUE(window.began(1, 300, 160));
    EXPECT_NEAR(made->getHSV().h, 180.0, 1e-2);
    expectColour(made->getColor(), Color3B(0, 255, 255));
    window.moved(1, 230, 90);
    EXPECT_NEAR(made->getHSV().h, 90.0, 1e-2);
    // Hue 90 puts red at half of 255, 127.5, which is cut to 127; a hue slightly off from the
    // touch can shift it by one more.
    expectColour(made->getColor(), Color3B(127, 255, 0));
    expectColour(made->getcolourPicker()->getBackground()->getColor(), Color3B(127, 255, 0));
    // The touch and the move each send one event from the picker, even though the ring handled
    // them.
    EXPECT_EQ(heard.events, (std::vector<uint32_t>{Control::VALUE_CHANGED, Control::VALUE_CHANGED}));
    window.ended(1, 230, 90);
}

TEST_F(MirelColourPickerTest, DisablingDimsBothDraggers) {
    ControlColourPicker* made = picker();
    made->setEnabled(false);
    EXPECT_FALSE(made->getHuePicker()->isEnabled());
    EXPECT_FALSE(made->getcolourPicker()->isEnabled());
    EXPECT_EQ(made->getHuePicker()->getSlider()->getOpacity(), 128);
    EXPECT_EQ(made->getcolourPicker()->getSlider()->getOpacity(), 128);
    // The same point was taken by the ring in the test above, so the refusal comes from the
    // disabling alone.
    EXPECT_FALSE(window.began(1, 300, 160));
    window.ended(1, 300, 160);
    made->setEnabled(true);
    EXPECT_EQ(made->getHuePicker()->getSlider()->getOpacity(), 255);
}

TEST_F(MirelColourPickerTest, WithoutItsSheetThereIsNoPicker) {
    // Undoes the path from SetUp, so the sheet's plist can no longer be found.
    FileUtils::getInstance()->setSearchPaths({});
    EXPECT_EQ(ControlColourPicker::create(), nullptr);
    // loadFrames is not called here, so the ring has no frames to build its sprites from and its
    // create gives null as well.
    EXPECT_EQ(ControlHuePicker::create(Node::create(), Vec2()), nullptr);
}

}  // namespace
}  // namespace mirel2d::extension
