/*
 * Checks how a loading bar turns a percentage into a visible piece of its picture, by reading the
 * texture rectangle, anchor and position of the inner sprite. The fixture puts a bar on a stage at
 * 25 percent and collects what its callback reports. Other tests cover the sliced mode, the shared
 * queue for textures that are not cached yet, the progress action, and unloading, reloading and
 * cloning.
 */
#include "engine/mirel2d/mirel/ui/loading_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/mirel2d/mirel/actions/action_progress.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/ui/deferred_texture_loader.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"
#include "tests/engine/mirel2d/mirel/ui/widget_stage.h"

namespace mirel2d::ui {
namespace {

using TexType = Widget::TextureResType;
using BarDirection = LoadingBar::Direction;
using widgettest::WidgetStage;

class MirelLoadingBarTest : public ::testing::Test {
protected:
    // The 200 x 20 bar at 25 percent, its callback noting every percent it hears.
    LoadingBar* shownBar(BarDirection direction) {
        LoadingBar* bar = LoadingBar::create();
        bar->setDirection(direction);
        bar->loadTexture("bar", TexType::PLIST);
        bar->setPercent(25);
        // Added after setPercent(25), so heard starts empty and holds only the changes a test
        // makes itself.
        bar->addPercentChangedCallback([this](LoadingBar*, float percent) { heard.push_back(percent); });
        return stage.shown(bar);
    }
    // Gives null while no texture is loaded, as after unloadTexture().
    Sprite* inner(LoadingBar* bar) { return bar->getBarRenderer()->getSprite(); }

    WidgetStage stage;
    std::vector<float> heard;
};

TEST_F(MirelLoadingBarTest, PercentsAreClampedAndAnUnchangedOneIsNotShownAgain) {
    LoadingBar* bar = shownBar(BarDirection::LEFT);
    // Four values are set but three are heard: the second -5 is clamped to 0, which the bar
    // already has, so the callback is not run. The comparison is therefore made with the clamped
    // value, not the given one.
    const std::pair<float, float> cases[] = {{150, 100}, {-5, 0}, {-5, 0}, {33.5f, 33.5f}};
    for (const auto& [given, kept] : cases) {
        bar->setPercent(given);
        EXPECT_EQ(bar->getPercent(), kept);
    }
    EXPECT_EQ(heard, (std::vector<float>{100, 0, 33.5f}));
    EXPECT_EQ(LoadingBar::create("bar", TexType::PLIST, 25)->getPercent(), 25);
    EXPECT_FALSE(bar->isTouchEnabled());
}

TEST_F(MirelLoadingBarTest, BeforeItsFirstLayoutABarStoresThePercentWithoutCutting) {
    LoadingBar* bar = LoadingBar::create();
    bar->loadTexture("bar", TexType::PLIST);
    EXPECT_FLOAT_EQ(bar->getTotalLength(), 200.0f) << "the load fitted it";
    LoadingBar* fresh = LoadingBar::create();
    // With no texture there is no length to cut from, yet the percentage is kept.
    fresh->setPercent(40);
    EXPECT_EQ(fresh->getPercent(), 40);
    EXPECT_EQ(fresh->getTotalLength(), 0.0f);
}

TEST_F(MirelLoadingBarTest, AQuarterIsCutFromTheLeftTheRightOrUpward) {
    struct Case {
        BarDirection direction;
        Vec2 anchor;
        Vec2 position;
        Rect rect;
        bool flippedX;
    };
    // A quarter of the 200-wide picture is 50. RIGHT cuts the same rectangle as LEFT, but mirrors
    // it and anchors it at x 200, so the bar grows from the right edge.
    const Case cases[] = {
        {BarDirection::LEFT, Vec2(0, 0.5f), Vec2(0, 10), Rect(0, 40, 50, 20), false},
        {BarDirection::RIGHT, Vec2(1, 0.5f), Vec2(200, 10), Rect(0, 40, 50, 20), true},
        // The lowest quarter: the rectangle starts three quarters down the picture.
        {BarDirection::UPWARD, Vec2(0.5f, 0), Vec2(100, 0), Rect(0, 40 + 15, 200, 5), false},
    };
    for (const Case& c : cases) {
        LoadingBar* bar = shownBar(c.direction);
        EXPECT_EQ(bar->getContentSize(), Size(200, 20));
        EXPECT_EQ(bar->getBarRenderer()->getAnchorPoint(), c.anchor);
        EXPECT_EQ(bar->getBarRenderer()->getPosition(), c.position);
        EXPECT_EQ(inner(bar)->getTextureRect(), c.rect) << static_cast<int>(c.direction);
        EXPECT_EQ(inner(bar)->isFlippedX(), c.flippedX);
    }
}

TEST_F(MirelLoadingBarTest, SlicingRefusesToIgnoreTheSizeAndSizesThePiece) {
    LoadingBar* bar = shownBar(BarDirection::LEFT);
    bar->setScale9Enabled(true);
    EXPECT_FALSE(bar->isIgnoreContentAdaptWithSize());
    // Slicing needs a size of its own to stretch to, so the request is ignored while it is on.
    bar->ignoreContentAdaptWithSize(true);
    EXPECT_FALSE(bar->isIgnoreContentAdaptWithSize());
    bar->setContentSize(Size(300, 30));
    bar->forceAdaptRenderers();
    // When sliced, the piece is resized instead of cut: 25 percent of 300 is 75, at the full
    // height of 30.
    EXPECT_EQ(bar->getBarRenderer()->getPreferredSize(), Size(75, 30));
    bar->setDirection(BarDirection::UPWARD);
    bar->setPercent(50);
    EXPECT_EQ(bar->getBarRenderer()->getPreferredSize(), Size(300, 150));
    bar->setCapInsets(Rect(4, 4, 300, 8));
    // Each axis is judged by itself. A width of 300 does not fit the 200-wide picture, so x and
    // width become 0, while the vertical pair fits and stays.
    EXPECT_EQ(bar->getCapInsets(), Rect(0, 4, 0, 8));
    bar->setScale9Enabled(false);
    EXPECT_TRUE(bar->isIgnoreContentAdaptWithSize());
}

TEST_F(MirelLoadingBarTest, ATextureNotCachedIsQueuedOnceAndReloadedByTheLoader) {
    DeferredTextureLoader* loader = DeferredTextureLoader::getInstance();
    // The loader is shared by the whole process, so the counts below only hold if the queue is
    // empty at the start.
    ASSERT_EQ(loader->getQueuedCount(), 0u);
    LoadingBar* bar = LoadingBar::create();
    bar->setTexture("later", TexType::PLIST);
    bar->setTexture("later", TexType::PLIST);
    EXPECT_EQ(loader->getQueuedCount(), 1u);
    EXPECT_EQ(bar->getTextureFile(), "later");
    // The frame enters the cache only now, after the bar was queued, so processing the queue can
    // find it and fit the bar to 64 x 8.
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(stage.scope.makeTexture(37, 64, 8), Rect(0, 0, 64, 8)), "later");
    loader->processLoadTextureQueue();
    EXPECT_EQ(loader->getQueuedCount(), 0u);
    EXPECT_EQ(bar->getContentSize(), Size(64, 8));
    loader->add(bar);
    EXPECT_EQ(loader->getQueuedCount(), 1u) << "it may wait again once loaded";
    // Empties the shared queue again, so the bar does not stay in it after the test.
    loader->processLoadTextureQueue();
}

TEST_F(MirelLoadingBarTest, TheProgressActionDrivesTheBar) {
    LoadingBar* bar = shownBar(BarDirection::LEFT);
    bar->runAction(LoadingBarProgressFromTo::create(1, 0, 80));
    // The first update, with no time passed, starts the action. The next brings it halfway through
    // its one second: 80 × 0.5 = 40 percent, which is 80 of the 200 units.
    stage.manager->update(0.0f);
    stage.manager->update(0.5f);
    EXPECT_FLOAT_EQ(bar->getPercent(), 40);
    EXPECT_FLOAT_EQ(inner(bar)->getTextureRect().size.width, 80);
    EXPECT_TRUE(bar->isDrivenByProgressActions());
}

TEST_F(MirelLoadingBarTest, UnloadReloadAndClone) {
    LoadingBar* bar = shownBar(BarDirection::RIGHT);
    bar->unloadTexture();
    EXPECT_EQ(inner(bar), nullptr);
    // Reloading needs no arguments: file name, direction and percentage survive the unload, so the
    // same 50-wide piece is cut again.
    bar->reloadTexture();
    ASSERT_NE(inner(bar), nullptr);
    EXPECT_EQ(inner(bar)->getTextureRect(), Rect(0, 40, 50, 20));
    auto* copy = static_cast<LoadingBar*>(bar->clone());
    EXPECT_EQ(copy->getDirection(), BarDirection::RIGHT);
    EXPECT_EQ(copy->getPercent(), 25);
    EXPECT_EQ(copy->getTextureFile(), "bar");
    EXPECT_EQ(copy->getDescription(), "LoadingBar");
}

}  // namespace
}  // namespace mirel2d::ui
