/*
 * Follows an image view through loading, sizing, slicing, unloading and deferred loading, using
 * the sprite frames the stage provides. The view passes its picture on to a nine-slice renderer,
 * so most checks look at that renderer's sprite, scale or state. A picture that is not there yet
 * goes to a shared loader that outlives the view's test, as do the sprite frame cache and the
 * switch for loading; tests that change these depend on the order of their steps.
 */
#include "engine/mirel2d/mirel/ui/image_view.h"

#include <gtest/gtest.h>

#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/ui/deferred_texture_loader.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"
#include "tests/engine/mirel2d/mirel/ui/widget_stage.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace mirel2d::ui {
namespace {

using TexType = Widget::TextureResType;
using widgettest::WidgetStage;

class MirelImageViewTest : public ::testing::Test {
protected:
    WidgetStage stage;
};

// The answer tells whether something was loaded: an empty name and the name already shown both
// give false, and the sprite stays the same object.
TEST_F(MirelImageViewTest, ASecondLoadOfTheSameImageAnswersFalseAndKeepsIt) {
    ImageView* view = ImageView::create();
    EXPECT_FALSE(view->loadTexture("")) << "nothing to load";
    EXPECT_TRUE(view->loadTexture("normal", TexType::PLIST));
    Sprite* shown = view->getImageRenderer()->getSprite();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(view->loadTexture("normal", TexType::PLIST));
    EXPECT_FALSE(view->loadTexture("", TexType::PLIST));
    EXPECT_EQ(view->getImageRenderer()->getSprite(), shown);
    EXPECT_TRUE(view->loadTexture("bar", TexType::PLIST));
    EXPECT_EQ(view->getTextureFilename(), "bar");
}

TEST_F(MirelImageViewTest, TheContentSizeFollowsTheTextureWhileIgnoringTheSize) {
    ImageView* view = stage.shown(ImageView::create("normal", TexType::PLIST));
    EXPECT_TRUE(view->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(view->getContentSize(), Size(40, 20));
    view->loadTexture("bar", TexType::PLIST);
    // Follows the new image at once, while the renderer's place is checked only after it has been
    // adapted.
    EXPECT_EQ(view->getContentSize(), Size(200, 20));
    view->forceAdaptRenderers();
    EXPECT_FLOAT_EQ(view->getImageRenderer()->getScaleX(), 1.0f);
    EXPECT_EQ(view->getImageRenderer()->getPosition(), Vec2(100, 10));

    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(Size(100, 40));
    view->forceAdaptRenderers();
    // The image is 200 x 20 and the view 100 x 40, so it is squeezed to 100 / 200 across and
    // stretched to 40 / 20 up.
    EXPECT_FLOAT_EQ(view->getImageRenderer()->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(view->getImageRenderer()->getScaleY(), 2.0f);
    view->setScale9Enabled(true);
    view->ignoreContentAdaptWithSize(true);
    EXPECT_FALSE(view->isIgnoreContentAdaptWithSize()) << "slicing refuses";
    view->forceAdaptRenderers();
    // A sliced image is not scaled: the view's size goes to the renderer as the size to fill.
    EXPECT_EQ(view->getImageRenderer()->getPreferredSize(), Size(100, 40));
    view->setCapInsets(Rect(10, 5, 300, 10));
    // The image is 200 wide, so insets of 300 lose x and width; y and height fit its 20 and stay.
    EXPECT_EQ(view->getCapInsets(), Rect(0, 5, 0, 10)) << "wider than the image";
}

TEST_F(MirelImageViewTest, TheTextureRectNeedsAnImageAndNoSlicing) {
    zubo::testing::CapturedMirelLog log;
    ImageView* view = ImageView::create();
    view->setTextureRect(Rect(0, 0, 5, 5));
    // Without an image there is no sprite to take the rectangle: the call warns and changes
    // nothing.
    EXPECT_EQ(log.Count("Warning!! you should load texture before set the texture's rect!"), 1u);
    EXPECT_EQ(view->getImageRenderer()->getSprite(), nullptr);
    view->loadTexture("bar", TexType::PLIST);
    // Within the frame.
    view->setTextureRect(Rect(0, 0, 50, 20));
    // The rectangle counts from the corner of the frame, which lies at (0, 40) in its texture.
    EXPECT_EQ(view->getImageRenderer()->getSprite()->getTextureRect(), Rect(0, 40, 50, 20));
    view->setScale9Enabled(true);
    view->setTextureRect(Rect(0, 0, 10, 20));
    EXPECT_EQ(view->getImageRenderer()->getSprite()->getTextureRect(), Rect(0, 40, 50, 20)) << "ignored";
    // Still one: while slicing, the call is ignored without a further warning.
    EXPECT_EQ(log.Count("Warning!!"), 1u);
}

TEST_F(MirelImageViewTest, AGrayImageIsGrayAgainAfterUnloadAndReloadAndTheCallbackRunsOnce) {
    ImageView* view = stage.shown(ImageView::create("normal", TexType::PLIST));
    // Fetched once and compared by pointer at the end, as states made by program name are shared.
    GLProgramState* gray = GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColorGray_noMVP");
    ASSERT_NE(gray, nullptr);
    // Set on the renderer, not on the sprite: the sprite goes with the unload, and the new one has
    // to get its gray from the renderer.
    view->getImageRenderer()->setState(Scale9Sprite::State::GRAY);
    int reloads = 0;
    view->addReloadCallback([&reloads, view](Ref* sender) {
        EXPECT_EQ(sender, view);
        ++reloads;
    });
    view->unloadTexture();
    EXPECT_TRUE(view->isUnloadTexture());
    EXPECT_EQ(view->getImageRenderer()->getSprite(), nullptr);
    // A second unload finds nothing to do and must not lose what the reload needs. The single
    // reload then calls the callback once.
    view->unloadTexture();
    view->reloadTexture();
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(view->isUnloadTexture());
    ASSERT_NE(view->getImageRenderer()->getSprite(), nullptr);
    EXPECT_EQ(view->getImageRenderer()->getState(), Scale9Sprite::State::GRAY);
    EXPECT_EQ(view->getImageRenderer()->getSprite()->getGLProgramState(), gray);

    // A file that has gone is forgotten.
    ImageView* gone = ImageView::create();
    gone->setTexture("no-such-picture.png");
    gone->reloadTexture();
    // The name is dropped when the reload finds no picture, so the view does not go on naming it.
    EXPECT_EQ(gone->getTextureFilename(), "");
}

TEST_F(MirelImageViewTest, AnImageNotYetAvailableLoadsThroughTheDeferredLoader) {
    DeferredTextureLoader* loader = DeferredTextureLoader::getInstance();
    // The loader is shared by the whole program, so the counts below hold only if nothing is
    // waiting from before.
    ASSERT_EQ(loader->getQueuedCount(), 0u);
    ImageView* view = ImageView::create();
    // A frame that will exist only later.
    view->setTexture("late", TexType::PLIST);
    view->setTexture("late", TexType::PLIST);
    EXPECT_EQ(loader->getQueuedCount(), 1u) << "queued once";
    // One reference from its creation and one from the loader, so the view cannot die while it is
    // queued.
    EXPECT_EQ(view->getReferenceCount(), 2u) << "held while it waits";
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(stage.scope.makeTexture(37, 16, 8), Rect(0, 0, 16, 8)), "late");
    // By now the frame exists, so the view loads it, leaves the queue and loses the loader's
    // reference.
    loader->processLoadTextureQueue();
    EXPECT_EQ(loader->getQueuedCount(), 0u);
    EXPECT_EQ(view->getReferenceCount(), 1u);
    EXPECT_FALSE(view->isDelayLoadTexture());
    EXPECT_EQ(view->getContentSize(), Size(16, 8));

    // An available one while the view is unloaded is only named.
    view->unloadTexture();
    // An unloaded view only takes the name; the sprite comes with the reload, which then loads
    // "normal" at 40 x 20.
    view->setTexture("normal", TexType::PLIST);
    EXPECT_EQ(view->getImageRenderer()->getSprite(), nullptr);
    EXPECT_EQ(view->getTextureFilename(), "normal");
    view->reloadTexture();
    EXPECT_EQ(view->getContentSize(), Size(40, 20));
}

TEST_F(MirelImageViewTest, ClonesLoadAtOnceOrDeferredByTheSwitch) {
    ImageView* view = ImageView::create("normal", TexType::PLIST);
    view->setScale9Enabled(true);
    view->setCapInsets(Rect(2, 2, 4, 4));
    auto* copy = static_cast<ImageView*>(view->clone());
    EXPECT_TRUE(copy->isScale9Enabled());
    EXPECT_EQ(copy->getCapInsets(), Rect(2, 2, 4, 4));
    EXPECT_NE(copy->getImageRenderer()->getSprite(), nullptr);
    EXPECT_EQ(copy->getDescription(), "ImageView");
    // Counts what the strings have reserved, not their length, so the expected size is worked out
    // from the copy's own strings.
    EXPECT_EQ(copy->GetMemSize(), Widget::kMemSize + copy->getCallbackName().capacity() +
                                      copy->getCallbackType().capacity() + ImageView::kOwnMemSize +
                                      copy->getTextureFilename().capacity());

    // The switch is global, so it is turned on again right after the clone is made; the view
    // itself was loaded earlier and keeps its image.
    setIsLoadTexture(false);
    // With the frame gone from the cache the clone cannot be given its picture at once and has to
    // wait.
    SpriteFrameCache::getInstance()->removeSpriteFrameByName("normal");
    auto* deferred = static_cast<ImageView*>(view->clone());
    setIsLoadTexture(true);
    EXPECT_TRUE(deferred->isDelayLoadTexture()) << "the frame is gone: it waits";
    // Lets the shared loader work on the waiting clone here instead of leaving that to whoever
    // uses the loader next.
    DeferredTextureLoader::getInstance()->processLoadTextureQueue();
}

}  // namespace
}  // namespace mirel2d::ui
