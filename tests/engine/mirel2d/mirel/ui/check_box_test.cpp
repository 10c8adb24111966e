#include "engine/mirel2d/mirel/ui/check_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "tests/engine/mirel2d/mirel/ui/widget_stage.h"

namespace mirel2d::ui {
namespace {

using TexType = Widget::TextureResType;
using widgettest::WidgetStage;

class MirelCheckBoxTest : public ::testing::Test {
protected:
    // A 20 x 20 box at (240, 160) reporting what it hears.
    CheckBox* shownBox(CheckBox* box) {
        box->addEventListener([this](Ref*, CheckBox::EventType type) {
            heard.push_back(type == CheckBox::EventType::SELECTED ? "selected" : "unselected");
        });
        box->addEditorEventListener([this](Ref*, int32_t type) { heard.push_back("editor " + std::to_string(type)); });
        box->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED) {
                heard.push_back("ended");
            }
        });
        box->addClickListener([this](Ref*) { heard.push_back("click"); });
        return stage.shown(box);
    }
    Sprite* sprite(CheckBox* box, CheckBox::Image image) { return box->getRenderer(image); }

    WidgetStage stage;
    std::vector<std::string> heard;
};

TEST_F(MirelCheckBoxTest, ANewBoxIsUnselectedWithItsCrossHidden) {
    CheckBox* box = CheckBox::create("box", "cross", TexType::PLIST);
    EXPECT_FALSE(box->isSelected());
    EXPECT_FALSE(sprite(box, CheckBox::FRONT_CROSS)->isVisible());
    EXPECT_TRUE(box->isTouchEnabled());
    EXPECT_EQ(box->getContentSize(), Size(20, 20));
    EXPECT_EQ(box->getFileName(CheckBox::BACKGROUND_SELECTED), "");
    box->setSelected(true);
    EXPECT_TRUE(sprite(box, CheckBox::FRONT_CROSS)->isVisible());
}

TEST_F(MirelCheckBoxTest, ClicksToggleAndReportTheSelectionBeforeTheTouchEnds) {
    CheckBox* box = shownBox(CheckBox::create("box", "cross", TexType::PLIST));
    ASSERT_TRUE(stage.window.began(1, 240, 160));
    stage.window.ended(1, 240, 160);
    EXPECT_TRUE(box->isSelected());
    ASSERT_TRUE(stage.window.began(1, 240, 160));
    stage.window.ended(1, 240, 160);
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(heard, (std::vector<std::string>{"selected", "editor 0", "ended", "click", "unselected", "editor 1",
                                               "ended", "click"}));
    EXPECT_FALSE(sprite(box, CheckBox::FRONT_CROSS)->isVisible());
}

TEST_F(MirelCheckBoxTest, PressingZoomsWithoutASelectedBackgroundAndSwapsWithOne) {
    CheckBox* plain = shownBox(CheckBox::create("box", "cross", TexType::PLIST));
    plain->setHighlighted(true);
    for (CheckBox::Image image : {CheckBox::BACKGROUND, CheckBox::FRONT_CROSS}) {
        EXPECT_FLOAT_EQ(sprite(plain, image)->getScaleX(), 1.1f) << image;
        EXPECT_FLOAT_EQ(sprite(plain, image)->getScaleY(), 1.1f) << image;
    }
    plain->setHighlighted(false);
    EXPECT_FLOAT_EQ(sprite(plain, CheckBox::BACKGROUND)->getScaleX(), 1.0f);

    CheckBox* full = CheckBox::create("box", "box pressed", "cross", "box disabled", "cross disabled", TexType::PLIST);
    full->setHighlighted(true);
    EXPECT_FALSE(sprite(full, CheckBox::BACKGROUND)->isVisible());
    EXPECT_TRUE(sprite(full, CheckBox::BACKGROUND_SELECTED)->isVisible());
    EXPECT_FLOAT_EQ(sprite(full, CheckBox::BACKGROUND)->getScaleX(), 1.0f);
}

TEST_F(MirelCheckBoxTest, DisabledWithoutDisabledImagesDrawsWithThePlainTextureProgram) {
    GLProgramState* plainTexture = GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTexture");
    GLProgramState* normal = GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor_noMVP");
    ASSERT_NE(plainTexture, nullptr);
    CheckBox* box = CheckBox::create("box", "cross", TexType::PLIST);
    box->setSelected(true);
    box->setBright(false);
    EXPECT_EQ(sprite(box, CheckBox::BACKGROUND)->getGLProgramState(), plainTexture);
    EXPECT_EQ(sprite(box, CheckBox::FRONT_CROSS)->getGLProgramState(), plainTexture);
    EXPECT_FALSE(sprite(box, CheckBox::FRONT_CROSS)->isVisible());
    EXPECT_TRUE(sprite(box, CheckBox::FRONT_CROSS_DISABLED)->isVisible()) << "the disabled cross of a selected box";
    box->setBright(true);
    EXPECT_EQ(sprite(box, CheckBox::BACKGROUND)->getGLProgramState(), normal);
    EXPECT_TRUE(sprite(box, CheckBox::FRONT_CROSS)->isVisible());

    CheckBox* full = CheckBox::create("box", "box pressed", "cross", "box disabled", "cross disabled", TexType::PLIST);
    full->setBright(false);
    EXPECT_FALSE(sprite(full, CheckBox::BACKGROUND)->isVisible());
    EXPECT_TRUE(sprite(full, CheckBox::BACKGROUND_DISABLED)->isVisible());
    EXPECT_EQ(sprite(full, CheckBox::BACKGROUND)->getGLProgramState(), normal);
}

TEST_F(MirelCheckBoxTest, ImagesFitTheSizeAndComeBackAfterAnUnload) {
    CheckBox* box = shownBox(CheckBox::create("box", "cross", TexType::PLIST));
    box->ignoreContentAdaptWithSize(false);
    box->setContentSize(Size(40, 60));
    box->forceAdaptRenderers();
    EXPECT_FLOAT_EQ(sprite(box, CheckBox::BACKGROUND)->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(sprite(box, CheckBox::FRONT_CROSS)->getScaleY(), 3.0f);
    EXPECT_EQ(sprite(box, CheckBox::FRONT_CROSS)->getPosition(), Vec2(20, 30));
    box->reloadTexture();
    EXPECT_FALSE(box->isUnloadTexture()) << "nothing to reload before an unload";
    sprite(box, CheckBox::FRONT_CROSS)->setTextureRect(Rect(0, 0, 1, 1), false, Size(1, 1));
    box->unloadTexture();
    EXPECT_TRUE(box->isUnloadTexture());
    box->reloadTexture();
    EXPECT_FALSE(box->isUnloadTexture());
    ASSERT_NE(sprite(box, CheckBox::BACKGROUND)->getSpriteFrame(), nullptr);
    EXPECT_EQ(sprite(box, CheckBox::FRONT_CROSS)->getTextureRect(), Rect(160, 0, 20, 20));

    box->setSelected(true);
    box->setZoomScale(0.3f);
    auto* copy = static_cast<CheckBox*>(box->clone());
    EXPECT_TRUE(copy->isSelected());
    EXPECT_FLOAT_EQ(copy->getZoomScale(), 0.3f);
    EXPECT_EQ(copy->getFileName(CheckBox::FRONT_CROSS), "cross");
    EXPECT_EQ(copy->getDescription(), "CheckBox");
}

}  // namespace
}  // namespace mirel2d::ui
