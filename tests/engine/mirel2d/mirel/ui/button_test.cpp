#include "engine/mirel2d/mirel/ui/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/ui/deferred_texture_loader.h"
#include "engine/mirel2d/mirel/ui/scale9_sprite.h"
#include "tests/engine/mirel2d/mirel/ui/widget_stage.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace mirel2d::ui {
namespace {

using TexType = Widget::TextureResType;
using widgettest::kDejaVu;
using widgettest::WidgetStage;

class MirelButtonTest : public ::testing::Test {
protected:
    // A 40 x 20 button at (240, 160) with a DejaVu title.
    Button* shownButton(bool withPressedImage) {
        Button* button = Button::create("normal", withPressedImage ? "pressed" : "", "", TexType::PLIST);
        button->setTitleFontName(kDejaVu);
        button->setTitleText("OK");
        return stage.shown(button);
    }
    Scale9Sprite* image(Button* button, Button::Look look) { return button->getRenderer(look); }

    WidgetStage stage;
};

TEST_F(MirelButtonTest, WithoutAPressedImageTheImageAndTitleShrinkByTheZoomAndComeBack) {
    Button* button = shownButton(false);
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_FLOAT_EQ(button->getZoomScale(), -0.1f);
    // Children named with the suffix keep their size; others do not concern the button.
    struct Child {
        const char* name;
        float scaleWhilePressed;
    };
    const Child children[] = {{"icon(btn)", 1.0f}, {"(btn)", 1.0f}, {"btn)", 3.0f}, {"icon", 3.0f}};
    std::vector<Node*> nodes;
    for (const Child& child : children) {
        Node* node = Node::create();
        node->setName(child.name);
        node->setScale(3.0f);
        button->addChild(node);
        nodes.push_back(node);
    }
    ASSERT_TRUE(stage.window.began(1, 240, 160));
    EXPECT_FLOAT_EQ(image(button, Button::NORMAL_LOOK)->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(image(button, Button::NORMAL_LOOK)->getScaleY(), 0.9f);
    EXPECT_FLOAT_EQ(button->getTitleRenderer()->getScaleX(), 0.9f);
    EXPECT_TRUE(image(button, Button::NORMAL_LOOK)->isVisible());
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_FLOAT_EQ(nodes[i]->getScaleX(), children[i].scaleWhilePressed) << children[i].name;
    }
    stage.window.ended(1, 240, 160);
    EXPECT_FLOAT_EQ(image(button, Button::NORMAL_LOOK)->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(button->getTitleRenderer()->getScaleY(), 1.0f);
}

TEST_F(MirelButtonTest, WithAPressedImageAndThePressedActionThePressedImageZoomsOverTheTwentiethOfASecond) {
    Button* button = shownButton(true);
    button->setPressedActionEnabled(true);
    ASSERT_TRUE(stage.window.began(1, 240, 160));
    Scale9Sprite* pressed = image(button, Button::PRESSED_LOOK);
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(image(button, Button::NORMAL_LOOK)->isVisible());
    EXPECT_FLOAT_EQ(image(button, Button::NORMAL_LOOK)->getScaleX(), 0.9f) << "the hidden image at once";
    EXPECT_EQ(pressed->getNumberOfRunningActions(), 1);
    EXPECT_EQ(button->getTitleRenderer()->getNumberOfRunningActions(), 1);
    stage.manager->update(0.0f);
    stage.manager->update(0.025f);
    EXPECT_NEAR(pressed->getScaleX(), 0.95f, 1e-5);
    EXPECT_NEAR(button->getTitleRenderer()->getScaleX(), 0.95f, 1e-5);
    stage.manager->update(0.025f);
    EXPECT_FLOAT_EQ(pressed->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(button->getTitleRenderer()->getScaleY(), 0.9f);
    EXPECT_EQ(pressed->getNumberOfRunningActions(), 0);

    stage.window.ended(1, 240, 160);
    EXPECT_FLOAT_EQ(pressed->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(button->getTitleRenderer()->getScaleX(), 1.0f) << "at once without unify size";
    EXPECT_TRUE(image(button, Button::NORMAL_LOOK)->isVisible());
}

TEST_F(MirelButtonTest, AnEmptyTitleFontNameOnlyLogs) {
    Button* button = shownButton(false);
    zubo::testing::CapturedMirelLog log;
    button->setTitleFontName("");
    EXPECT_EQ(log.Count("setTitleFontName FontName is Null"), 1u);
    EXPECT_EQ(button->getTitleFontName(), kDejaVu);
    EXPECT_EQ(button->getTitleFontType(), Button::FontType::TTF);
    EXPECT_EQ(button->getTitleRenderer()->getTTFConfig().fontFilePath, kDejaVu);
}

TEST_F(MirelButtonTest, TitleFontsResolveToFilesOrSystemFonts) {
    Button* button = Button::create();
    EXPECT_EQ(button->getTitleFontName(), Label::getDefaultFont());
    EXPECT_EQ(button->getTitleFontSize(), 10.0f);
    EXPECT_EQ(button->getTitleFontType(), Button::FontType::SYSTEM);
    button->setTitleTextFontNameAndSize("Go", kDejaVu, 24.7f);
    EXPECT_EQ(button->getTitleFontType(), Button::FontType::TTF);
    EXPECT_EQ(button->getTitleRenderer()->getTTFConfig().fontSize, 24);
    EXPECT_EQ(button->getTitleFontSize(), 24.0f);
    button->setTitleFontSize(30.9f);
    EXPECT_EQ(button->getTitleRenderer()->getTTFConfig().fontSize, 30);
    button->setTitleFontName("Serif");
    EXPECT_EQ(button->getTitleFontType(), Button::FontType::SYSTEM);
    EXPECT_EQ(button->getTitleRenderer()->getSystemFontName(), "Serif");
    EXPECT_EQ(button->getTitleRenderer()->getSystemFontSize(), 30.0f);
    button->setTitleColor(Color3B(10, 20, 30));
    EXPECT_EQ(button->getTitleColor(), Color3B(10, 20, 30));
    EXPECT_EQ(button->getTitleRenderer()->getTextColor().a, 255);
}

TEST_F(MirelButtonTest, TheSameFileIsLoadedOnceWhileItShowsAndAgainAfterAnUnload) {
    Button* button = shownButton(false);
    // A mark on the shown image: a reload would put the frame's rectangle back.
    Sprite* shown = image(button, Button::NORMAL_LOOK)->getSprite();
    shown->setTextureRect(Rect(1, 1, 5, 5));
    button->loadTextureNormal("normal", TexType::PLIST);
    button->loadTextureNormal("", TexType::PLIST);
    EXPECT_EQ(image(button, Button::NORMAL_LOOK)->getSprite()->getTextureRect(), Rect(1, 1, 5, 5));
    button->loadTextureNormal("disabled", TexType::PLIST);
    EXPECT_EQ(image(button, Button::NORMAL_LOOK)->getSprite()->getTextureRect(), Rect(80, 0, 40, 20))
        << "another name is another image";
    button->loadTextureNormal("normal", TexType::PLIST);

    button->loadTexturePressed("pressed", TexType::PLIST);
    button->unloadTexture();
    EXPECT_TRUE(button->isUnloadTexture());
    for (Button::Look look : {Button::NORMAL_LOOK, Button::PRESSED_LOOK, Button::DISABLED_LOOK}) {
        EXPECT_EQ(image(button, look)->getSprite(), nullptr) << look;
    }
    button->reloadTexture();
    EXPECT_FALSE(button->isUnloadTexture());
    EXPECT_NE(image(button, Button::NORMAL_LOOK)->getSprite(), nullptr);
    EXPECT_NE(image(button, Button::PRESSED_LOOK)->getSprite(), nullptr);
    EXPECT_EQ(image(button, Button::DISABLED_LOOK)->getSprite(), nullptr) << "no name, nothing loaded";
    EXPECT_EQ(button->getContentSize(), Size(40, 20));
}

TEST_F(MirelButtonTest, UnifiedSizeFollowsTheLargerOfTitleAndImage) {
    Button* button = Button::create();
    button->setUnifySizeEnabled(true);
    button->setTitleFontName(kDejaVu);
    button->loadTextureNormal("normal", TexType::PLIST);
    stage.shown(button);
    for (const char* title : {"", "i", "A much longer title than the image"}) {
        button->setTitleText(title);
        const Size text = button->getTitleRenderer()->getContentSize();
        EXPECT_EQ(button->getContentSize(), Size(std::max(text.width, 40.0f), std::max(text.height, 20.0f))) << title;
        EXPECT_EQ(button->getNormalTitleUnionSize(), button->getContentSize());
        EXPECT_EQ(button->getTitleRenderer()->getPosition(),
                  Vec2(button->getContentSize().width * 0.5f, button->getContentSize().height * 0.5f));
    }
    EXPECT_GT(button->getContentSize().width, 40.0f);
    button->forceAdaptRenderers();
    EXPECT_FLOAT_EQ(image(button, Button::NORMAL_LOOK)->getScaleX(), button->getContentSize().width / 40.0f)
        << "the image stretches to the unified size";
}

TEST_F(MirelButtonTest, TitleFormatsApplyPerStateAtTheNextChange) {
    Button* button = shownButton(false);
    const Color4B red(255, 0, 0, 255);
    const Color4B blue(0, 0, 255, 255);
    button->setTitleFontFormatPressed(red, blue, 2);
    button->setTitleFontFormatNormal(blue, red, 1);
    Label* title = button->getTitleRenderer();
    EXPECT_EQ(title->getLabelEffectType(), Label::LabelEffect::NORMAL) << "not until the state changes";
    ASSERT_TRUE(stage.window.began(1, 240, 160));
    EXPECT_EQ(title->getTextColor(), red);
    EXPECT_EQ(title->getLabelEffectType(), Label::LabelEffect::OUTLINE);
    EXPECT_EQ(title->getTTFConfig().outlineSize, 2);
    stage.window.ended(1, 240, 160);
    EXPECT_EQ(title->getTextColor(), blue);
    EXPECT_EQ(title->getTTFConfig().outlineSize, 1);
    button->setTitleFontFormatDisabled(red, red, 3);
    button->setBright(false);
    EXPECT_EQ(title->getTTFConfig().outlineSize, 3);
}

TEST_F(MirelButtonTest, EachStateShowsItsImage) {
    Button* plain = shownButton(false);
    plain->setBright(false);
    EXPECT_EQ(image(plain, Button::NORMAL_LOOK)->getState(), Scale9Sprite::State::GRAY)
        << "no disabled image: the normal one turns gray";
    EXPECT_EQ(plain->getVirtualRenderer(), image(plain, Button::DISABLED_LOOK));
    plain->setBright(true);
    EXPECT_EQ(image(plain, Button::NORMAL_LOOK)->getState(), Scale9Sprite::State::NORMAL);
    EXPECT_EQ(plain->getVirtualRenderer(), image(plain, Button::NORMAL_LOOK));

    Button* full = Button::create("normal", "pressed", "disabled", TexType::PLIST);
    full->setBright(false);
    EXPECT_FALSE(image(full, Button::NORMAL_LOOK)->isVisible());
    EXPECT_TRUE(image(full, Button::DISABLED_LOOK)->isVisible());
    EXPECT_EQ(image(full, Button::NORMAL_LOOK)->getState(), Scale9Sprite::State::NORMAL);
    full->setBright(true);
    full->setHighlighted(true);
    EXPECT_EQ(full->getVirtualRenderer(), image(full, Button::PRESSED_LOOK));
    full->setBrightStyle(Widget::BrightStyle::NONE);
    EXPECT_EQ(full->getVirtualRenderer(), nullptr);
}

TEST_F(MirelButtonTest, SlicingRemembersIgnoreSizeAndRestrictsInsets) {
    Button* button = shownButton(false);
    EXPECT_TRUE(button->isIgnoreContentAdaptWithSize());
    button->setScale9Enabled(true);
    EXPECT_FALSE(button->isIgnoreContentAdaptWithSize());
    button->ignoreContentAdaptWithSize(true);
    EXPECT_FALSE(button->isIgnoreContentAdaptWithSize()) << "slicing refuses to ignore the size";
    button->setCapInsets(Rect(5, 5, 30, 40));
    EXPECT_EQ(button->getCapInsetsNormalRenderer(), Rect(5, 0, 30, 0)) << "taller than the 20-point image";
    EXPECT_EQ(image(button, Button::NORMAL_LOOK)->getCapInsets(), Rect(5, 0, 30, 0));
    button->setContentSize(Size(100, 50));
    button->forceAdaptRenderers();
    EXPECT_EQ(image(button, Button::NORMAL_LOOK)->getPreferredSize(), Size(100, 50));
    EXPECT_FLOAT_EQ(image(button, Button::NORMAL_LOOK)->getScaleX(), 1.0f);
    button->setScale9Enabled(false);
    EXPECT_TRUE(button->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(button->getContentSize(), Size(40, 20));
}

TEST_F(MirelButtonTest, AFileNotYetCachedWaitsInTheDeferredLoaderOnce) {
    Button* button = Button::create();
    DeferredTextureLoader* loader = DeferredTextureLoader::getInstance();
    const size_t before = loader->getQueuedCount();
    button->setTextureNormal("not-cached-yet.png");
    button->setTexturePressed("not-cached-either.png");
    EXPECT_EQ(loader->getQueuedCount(), before + 1);
    EXPECT_TRUE(button->isDelayLoadTexture());
    EXPECT_EQ(button->getTextureFilenameNormal(), "not-cached-yet.png");
    // A frame that exists loads at once.
    button->setTextureDisabled("disabled", TexType::PLIST);
    EXPECT_NE(image(button, Button::DISABLED_LOOK)->getSprite(), nullptr);
    loader->processLoadTextureQueue();
    EXPECT_FALSE(button->isDelayLoadTexture());
    EXPECT_EQ(loader->getQueuedCount(), 0u);
}

TEST_F(MirelButtonTest, ClonesCarryImagesTitleAndPress) {
    Button* button = shownButton(true);
    button->setTitleColor(Color3B(1, 2, 3));
    button->setPressedActionEnabled(true);
    button->setZoomScale(0.2f);
    button->setCapInsetsPressedRenderer(Rect(2, 2, 10, 10));
    auto* copy = static_cast<Button*>(button->clone());
    EXPECT_EQ(copy->getTextureFilenameNormal(), "normal");
    EXPECT_EQ(copy->getTextureFilenamePressed(), "pressed");
    EXPECT_EQ(copy->getTitleText(), "OK");
    EXPECT_EQ(copy->getTitleFontName(), kDejaVu);
    EXPECT_EQ(copy->getTitleColor(), Color3B(1, 2, 3));
    EXPECT_TRUE(copy->isPressedActionEnabled());
    EXPECT_FLOAT_EQ(copy->getZoomScale(), 0.2f);
    EXPECT_EQ(copy->getCapInsetsPressedRenderer(), Rect(2, 2, 10, 10));
    EXPECT_EQ(copy->getDescription(), "Button");
    EXPECT_EQ(copy->GetMemSize(),
              Widget::kMemSizeWithTouchListener + copy->getCallbackName().capacity() +
                  copy->getCallbackType().capacity() + Button::kOwnMemSize + copy->getTitleFontName().capacity() +
                  copy->getTextureFilenameNormal().capacity() + copy->getTextureFilenamePressed().capacity() +
                  copy->getTextureFilenameDisabled().capacity());
}

}  // namespace
}  // namespace mirel2d::ui
