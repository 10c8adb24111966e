#include "engine/mirel2d/mirel/ui/deferred_texture_loader.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/ui/image_view.h"
#include "tests/engine/mirel2d/mirel/ui/widget_stage.h"

namespace mirel2d::ui {
namespace {

using TexType = Widget::TextureResType;
using widgettest::WidgetStage;

class MirelDeferredTextureLoaderTest : public ::testing::Test {
protected:
    ~MirelDeferredTextureLoaderTest() override { DeferredTextureLoader::setLoadTextureLimit(0.01f, 15); }

    // A view waiting for a frame that does not exist yet.
    ImageView* waiting(const char* frame = "late") {
        ImageView* view = ImageView::create();
        view->setTexture(frame, TexType::PLIST);
        return view;
    }
    void addLateFrame(const char* frame = "late") {
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::createWithTexture(stage.scope.makeTexture(37, 16, 8), Rect(0, 0, 16, 8)), frame);
    }
    // One tick of the director's scheduler.
    void tick() { Director::getInstance()->getScheduler()->update(1.0f / 60.0f + 0.001f); }

    WidgetStage stage;
    DeferredTextureLoader* loader = DeferredTextureLoader::getInstance();
};

// With a budget of one widget, three waiting views load over three ticks of the scheduler, first
// come first served, and the callback then stops.
TEST_F(MirelDeferredTextureLoaderTest, ALimitOfOneLoadsOneViewATick) {
    DeferredTextureLoader::setLoadTextureLimit(1.0f, 1);
    std::vector<ImageView*> views = {waiting(), waiting(), waiting()};
    addLateFrame();
    ASSERT_EQ(loader->getQueuedCount(), 3u);
    // The timer's first tick only starts its clock.
    tick();
    ASSERT_EQ(loader->getQueuedCount(), 3u);
    for (size_t done = 1; done <= 3; ++done) {
        tick();
        EXPECT_EQ(loader->getQueuedCount(), 3 - done);
        for (size_t i = 0; i < views.size(); ++i) {
            EXPECT_EQ(views[i]->getContentSize(), i < done ? Size(16, 8) : Size(0, 0)) << done << " " << i;
        }
    }
    // A later view starts the callback again.
    ImageView* later = waiting("later");
    addLateFrame("later");
    EXPECT_EQ(loader->getQueuedCount(), 1u);
    tick();
    tick();
    EXPECT_EQ(later->getContentSize(), Size(16, 8));
}

TEST_F(MirelDeferredTextureLoaderTest, QueuedTwiceLoadsOnceAndUnloadedOrReleasedViewsAreDropped) {
    ImageView* twice = waiting();
    loader->add(twice);
    EXPECT_EQ(loader->getQueuedCount(), 1u);
    EXPECT_EQ(twice->getReferenceCount(), 2u);
    ImageView* unloaded = waiting();
    unloaded->unloadTexture();
    unloaded->retain();
    // Nobody but the queue holds this one once the pool drains.
    waiting();
    twice->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    addLateFrame();
    loader->processLoadTextureQueue();
    EXPECT_EQ(loader->getQueuedCount(), 0u);
    EXPECT_EQ(twice->getContentSize(), Size(16, 8));
    EXPECT_EQ(twice->getReferenceCount(), 1u);
    EXPECT_FALSE(twice->isDelayLoadTexture());
    EXPECT_EQ(unloaded->getImageRenderer()->getSprite(), nullptr) << "left unloaded";
    EXPECT_FALSE(unloaded->isDelayLoadTexture());
    twice->release();
    unloaded->release();
}

}  // namespace
}  // namespace mirel2d::ui
