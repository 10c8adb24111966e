/*
 * Drives a Slider through its setters and through touches sent to a test window, then checks the
 * percentage it keeps, where it puts the ball and the fill, and which callbacks it sends. The
 * fixture registers named sprite frames before each test, and running() builds a slider from them
 * inside the window's scene. Both kinds of listener append to one list, so the order between them
 * is checked as well. Most expected numbers follow from the 200-wide bar: one percent is 2 units,
 * and in the window the bar starts at x = 140.
 */
#include "engine/mirel2d/mirel/ui/slider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/ui/helper.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace mirel2d::ui {
namespace {

using zubo::testing::DrawingScope;
using zubo::testing::UiWindow;
using TexType = Widget::TextureResType;

class MirelSliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One 256 x 64 texture holds all four pictures: bar and fill are stacked on the left, and
        // the two 20 x 20 ball pictures sit to the right of them.
        Texture2D* texture = scope.makeTexture(37, 256, 64);
        SpriteFrameCache* frames = SpriteFrameCache::getInstance();
        frames->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 200, 20)), "bar");
        frames->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 20, 200, 20)), "fill");
        frames->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(200, 0, 20, 20)), "ball");
        frames->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(220, 0, 20, 20)), "pressed");
    }
    // The cache is a shared instance that outlives the fixture. Emptying it here keeps one test's
    // frame names, and the texture behind them, from reaching the next test.
    void TearDown() override { SpriteFrameCache::getInstance()->removeSpriteFrames(); }

    // A 200 x 20 slider centred at (240, 160): its bar runs from x = 140 to 340.
    Slider* running() {
        Slider* slider = Slider::create();
        slider->loadBarTexture("bar", TexType::PLIST);
        slider->loadProgressBarTexture("fill", TexType::PLIST);
        slider->loadSlidBallTextureNormal("ball", TexType::PLIST);
        slider->setPosition(Vec2(240, 160));
        // The listeners write into the fixture, and a clone that carries them over writes into the
        // same list.
        slider->addEventListener([this](Ref*, Slider::EventType type) {
            heard.push_back(type == Slider::EventType::ON_PERCENTAGE_CHANGED ? "changed" : "released");
        });
        slider->addEditorEventListener(
            [this](Ref*, int32_t type) { heard.push_back("generic " + std::to_string(type)); });
        window.scene->root->addChild(slider);
        // Lays the renderers out at once, so tests can read sizes and positions without running a
        // frame.
        slider->forceAdaptRenderers();
        return slider;
    }

    // Members are destroyed in reverse order, so the window and its scene go before the scope that
    // made the texture.
    DrawingScope scope;
    UiWindow window;
    std::vector<std::string> heard;
};

TEST_F(MirelSliderTest, PercentIsClampedNotRoundedAndPlacesBallAndFill) {
    Slider* slider = running();
    EXPECT_EQ(slider->getContentSize(), Size(200, 20));
    // 150 is held at 100, which puts the ball at x = 200 and makes the fill 200 wide; -5 is held
    // at 0. 33.3 stays as given and yields 66.6, where rounding to 33 would yield 66.
    const std::pair<float, float> cases[] = {{150, 100}, {-5, 0}, {33.3f, 33.3f}};
    for (const auto& [given, kept] : cases) {
        slider->setPercent(given);
        EXPECT_EQ(slider->getPercent(), kept);
        EXPECT_FLOAT_EQ(slider->getSlidBallRenderer()->getPositionX(), 2 * kept);
        EXPECT_FLOAT_EQ(slider->getProgressBarRenderer()->getSprite()->getTextureRect().size.width, 2 * kept);
    }
    EXPECT_TRUE(heard.empty()) << "setting the value sends nothing";
    // Anchored at its left middle, the fill keeps its left end in place while its width changes.
    EXPECT_EQ(slider->getProgressBarRenderer()->getAnchorPoint(), Vec2(0, 0.5f));
}

TEST_F(MirelSliderTest, OnlyTheBallTakesTouchesAndADragFollowsTheFinger) {
    Slider* slider = running();
    slider->setPercent(50);  // the ball spans x 230..250
    EXPECT_FALSE(window.began(1, 160, 160)) << "the bar away from the ball";
    EXPECT_TRUE(heard.empty());
    window.ended(1, 160, 160);

    // The value jumps to the finger even when the ball is grabbed off centre: 245 is 105 units
    // from the bar's left end, and 105 / 200 is 52.5 percent.
    ASSERT_TRUE(window.began(2, 245, 160));
    EXPECT_NEAR(slider->getPercent(), 52.5f, 0.3f);
    EXPECT_EQ(heard, (std::vector<std::string>{"changed", "generic 0"}));
    // With no pressed image the ball grows by the zoom while pressed.
    EXPECT_FLOAT_EQ(slider->getSlidBallNormalRenderer()->getScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(slider->getSlidBallNormalRenderer()->getScaleY(), 1.1f);

    heard.clear();
    // 400 is 260 units along the bar, or 130 percent, held at 100. The finger is also far above
    // the slider here, so a drag that has begun is followed outside its bounds.
    window.moved(2, 400, 250);
    EXPECT_EQ(slider->getPercent(), 100.0f);
    // 180 - 140 is 40 units, and 40 / 200 is 20 percent.
    window.moved(2, 180, 0);
    EXPECT_NEAR(slider->getPercent(), 20.0f, 0.3f);
    EXPECT_EQ(heard, (std::vector<std::string>{"changed", "generic 0", "changed", "generic 0"}));

    heard.clear();
    window.ended(2, 180, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"released"})) << "the release reaches the slider's callback only";
    EXPECT_FLOAT_EQ(slider->getSlidBallNormalRenderer()->getScaleX(), 1.0f);
}

TEST_F(MirelSliderTest, APressedImageShowsInsteadOfTheZoom) {
    Slider* slider = running();
    slider->loadSlidBallTexturePressed("pressed", TexType::PLIST);
    // The percentage was not set, so it is 0 and the ball is centred on the bar's left end, x =
    // 140.
    ASSERT_TRUE(window.began(1, 140, 160));
    EXPECT_FALSE(slider->getSlidBallNormalRenderer()->isVisible());
    EXPECT_TRUE(slider->getSlidBallPressedRenderer()->isVisible());
    EXPECT_FLOAT_EQ(slider->getSlidBallNormalRenderer()->getScaleX(), 1.0f);
    window.ended(1, 140, 160);
    EXPECT_TRUE(slider->getSlidBallNormalRenderer()->isVisible());
    EXPECT_FALSE(slider->getSlidBallPressedRenderer()->isVisible());
}

TEST_F(MirelSliderTest, NineSliceKeepsIgnoringOffUntilSwitchedBack) {
    Slider* slider = running();
    ASSERT_TRUE(slider->isIgnoreContentAdaptWithSize());
    slider->setScale9Enabled(true);
    EXPECT_FALSE(slider->isIgnoreContentAdaptWithSize());
    EXPECT_TRUE(slider->getBarRenderer()->isScale9Enabled());
    // While nine-slice is on, a request to ignore the given size has no effect; the next check
    // still sees false.
    slider->ignoreContentAdaptWithSize(true);
    EXPECT_FALSE(slider->isIgnoreContentAdaptWithSize());
    slider->setContentSize(Size(300, 30));
    slider->forceAdaptRenderers();
    EXPECT_EQ(slider->getBarRenderer()->getPreferredSize(), Size(300, 30));
    // 40 percent of the 300-wide bar is 120. The fill is resized as a nine-slice at the full
    // height of 30 instead of being cropped.
    slider->setPercent(40);
    EXPECT_EQ(slider->getProgressBarRenderer()->getPreferredSize(), Size(120, 30));
    // Switching back restores the ignoring that was on before, so the size returns from 300 x 30
    // to the bar picture's 200 x 20.
    slider->setScale9Enabled(false);
    EXPECT_TRUE(slider->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(slider->getContentSize(), Size(200, 20));
}

TEST_F(MirelSliderTest, InsetsAreRestrictedToTheTexture) {
    // Each axis is judged by itself: a width of 50 does not fit into 40, so x and width both
    // become 0, while y and height stay. The next line is the same case for the height.
    EXPECT_EQ(Helper::restrictCapInsetRect(Rect(2, 3, 50, 10), Size(40, 40)), Rect(0, 3, 0, 10));
    EXPECT_EQ(Helper::restrictCapInsetRect(Rect(2, 3, 30, 50), Size(40, 40)), Rect(2, 0, 30, 0));
    Slider* slider = running();
    slider->setScale9Enabled(true);
    // 250 is wider than the 200-wide pictures, so x and width drop to 0; 4 and 12 fit into the
    // height of 20. One call sets the insets of both bar and fill.
    slider->setCapInsets(Rect(10, 4, 250, 12));
    EXPECT_EQ(slider->getCapInsetsBarRenderer(), Rect(0, 4, 0, 12));
    EXPECT_EQ(slider->getBarRenderer()->getCapInsets(), Rect(0, 4, 0, 12));
    EXPECT_EQ(slider->getCapInsetsProgressBarRebderer(), Rect(0, 4, 0, 12));
}

TEST_F(MirelSliderTest, EmptyPicturesAndEmptyBarsChangeNothing) {
    Slider* slider = Slider::create();
    // A bar of no length: the ball's x gives 0, not NaN.
    EXPECT_EQ(slider->percentAtBallX(35), 0.0f);
    slider->loadBarTexture("", TexType::PLIST);
    slider->loadSlidBallTextureNormal("", TexType::PLIST);
    EXPECT_EQ(slider->getContentSize(), Size::ZERO);
    // Ignoring the size without a fill picture keeps the fill at scale 1.
    slider->forceAdaptRenderers();
    EXPECT_EQ(slider->getProgressBarRenderer()->getScaleX(), 1.0f);
    EXPECT_EQ(slider->getProgressBarRenderer()->getScaleY(), 1.0f);
    EXPECT_TRUE(slider->isTouchEnabled());
}

TEST_F(MirelSliderTest, ClonesTakePicturesPercentAndCallbacks) {
    Slider* slider = running();
    slider->setPercent(25);
    slider->setZoomScale(0.5f);
    auto* copy = dynamic_cast<Slider*>(slider->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getDescription(), "Slider");
    EXPECT_EQ(copy->getPercent(), 25.0f);
    // 0.1 is the default zoom, the same one that makes the pressed ball 1.1 times as large in the
    // drag test.
    EXPECT_EQ(copy->getZoomScale(), 0.1f) << "the zoom is not copied";
    EXPECT_EQ(copy->getContentSize(), Size(200, 20));
    window.scene->root->addChild(copy);
    copy->setPosition(Vec2(240, 60));
    copy->forceAdaptRenderers();
    // At 25 percent the copy's ball is centred at 140 + 50 = 190. The touch lands exactly there,
    // so a change is reported although the value stays where it was.
    ASSERT_TRUE(window.began(3, 190, 60));
    EXPECT_EQ(heard, (std::vector<std::string>{"changed", "generic 0"}));
    window.ended(3, 190, 60);
}

}  // namespace
}  // namespace mirel2d::ui
