/*
 * Drives ControlButton through its setters and through simulated touches, and checks its layout,
 * its per-state titles and backgrounds, the events it sends and its zoom. Tests that need touches
 * take their button from button(), which puts it into the window's scene and connects it to heard,
 * where events gather in the order sent. A touch is followed by its id from began to ended or
 * cancelled, and began tells whether a control took it. The zoom moves on only when a test steps
 * the time.
 */
#include "engine/mirel2d/mirel/extension/control_button.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/mirel2d/mirel/ui/scale9_sprite.h"
#include "tests/engine/mirel2d/mirel/extension/control_fixture.h"

namespace mirel2d::extension {
namespace {

using State = Control::State;

class MirelControlButtonTest : public zubo::testing::ControlTest {
protected:
    // A button with a 100 x 20 title node, centred at (240, 160).
    ControlButton* button() {
        Node* title = Node::create();
        title->setContentSize(Size(100, 20));
        ControlButton* made = ControlButton::create(title, ui::Scale9Sprite::create());
        made->setPosition(240, 160);
        window.scene->root->addChild(made);
        // All buttons of a test report to the same list, so a test that makes a second one has to
        // clear what the first one sent.
        heard.listen(made);
        return made;
    }
};

TEST_F(MirelControlButtonTest, TheBackgroundWrapsTheTitleWithItsMargins) {
    ControlButton* made = button();
    // The default margins are 8 and 2 on each side: 100 + 2 * 8 = 116 and 20 + 2 * 2 = 24. The
    // title sits at half of that, (58, 12).
    EXPECT_EQ(made->getBackgroundSprite()->getContentSize(), Size(116, 24));
    EXPECT_EQ(made->getContentSize(), Size(116, 24));
    EXPECT_EQ(made->getTitleLabel()->getPosition(), Vec2(58, 12));
    EXPECT_TRUE(made->getTitleLabel()->isVisible());
    made->setMargins(20, 5);
    // 100 + 2 * 20 = 140 and 20 + 2 * 5 = 30.
    EXPECT_EQ(made->getBackgroundSprite()->getContentSize(), Size(140, 30));

    // A preferred size other than zero ends the wrapping, and the margins no longer count: the
    // height becomes the title's plain 20, not 30.
    made->setPreferredSize(Size(200, 0));
    EXPECT_FALSE(made->doesAdjustBackgroundImage());
    EXPECT_EQ(made->getBackgroundSprite()->getPreferredSize(), Size(200, 0)) << "pushed to every background";
    EXPECT_EQ(made->getBackgroundSprite()->getContentSize(), Size(200, 20)) << "a height of 0 takes the title's";
    // Size::ZERO brings the wrapping back with the margins set earlier, hence 140 x 30 again.
    made->setPreferredSize(Size::ZERO);
    EXPECT_TRUE(made->doesAdjustBackgroundImage());
    EXPECT_EQ(made->getBackgroundSprite()->getContentSize(), Size(140, 30));
}

TEST_F(MirelControlButtonTest, PerStateEntriesFallBackToNormal) {
    // This button stays outside the scene; its state is changed by setHighlighted instead of a
    // touch.
    ControlButton* made = ControlButton::create("OK", "Arial", 12);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getTitleForState(State::NORMAL), "OK");
    EXPECT_EQ(made->getTitleForState(State::DISABLED), "OK") << "the NORMAL title stands in";
    made->setTitleForState("Pressed", State::HIGH_LIGHTED);
    made->setTitleColorForState(Color3B(10, 20, 30), State::HIGH_LIGHTED);
    made->setHighlighted(true);
    EXPECT_EQ(made->getCurrentTitle(), "Pressed");
    EXPECT_EQ(made->getCurrentTitleColor(), Color3B(10, 20, 30));
    EXPECT_EQ(made->getTitleLabel()->getColor(), Color3B(10, 20, 30));
    // HIGH_LIGHTED has its own title and colour, so leaving the state must bring back both NORMAL
    // values.
    made->setHighlighted(false);
    EXPECT_EQ(made->getCurrentTitle(), "OK");
    EXPECT_EQ(made->getCurrentTitleColor(), Color3B::WHITE);
    made->setTitleForState("", State::HIGH_LIGHTED);
    EXPECT_EQ(made->getTitleForState(State::HIGH_LIGHTED), "OK") << "an empty title removes the entry";

    Node* pressedTitle = Node::create();
    made->setTitleLabelForState(pressedTitle, State::HIGH_LIGHTED);
    // SELECTED has no label of its own and falls back, while HIGH_LIGHTED now returns the new
    // node.
    EXPECT_EQ(made->getTitleLabelForState(State::SELECTED), made->getTitleLabelForState(State::NORMAL));
    EXPECT_EQ(made->getTitleLabelForState(State::HIGH_LIGHTED), pressedTitle);
    EXPECT_FALSE(pressedTitle->isVisible()) << "shown only while it is the state's";
    EXPECT_EQ(pressedTitle->getLocalZOrder(), 1);
    made->setTitleLabelForState(Node::create(), State::HIGH_LIGHTED);
    EXPECT_EQ(pressedTitle->getParent(), nullptr) << "the one it replaces leaves the button";
    // The NORMAL label was made from text and knows its font. The plain Node set for HIGH_LIGHTED
    // has none, so name and size come back empty and 0 instead of falling back to NORMAL.
    EXPECT_EQ(made->getTitleTTFForState(State::NORMAL), "Arial");
    EXPECT_EQ(made->getTitleTTFForState(State::HIGH_LIGHTED), "") << "not a text label";
    EXPECT_EQ(made->getTitleTTFSizeForState(State::HIGH_LIGHTED), 0.0f);

    ui::Scale9Sprite* pressedBack = ui::Scale9Sprite::create();
    made->setBackgroundSpriteForState(pressedBack, State::HIGH_LIGHTED);
    EXPECT_EQ(made->getBackgroundSpriteForState(State::DISABLED), made->getBackgroundSpriteForState(State::NORMAL));
    // Changing the state swaps the visible background: the new state's is shown and the NORMAL one
    // hidden.
    made->setHighlighted(true);
    EXPECT_EQ(made->getBackgroundSprite(), pressedBack);
    EXPECT_TRUE(pressedBack->isVisible());
    EXPECT_FALSE(made->getBackgroundSpriteForState(State::NORMAL)->isVisible());
}

TEST_F(MirelControlButtonTest, ColourAndOpacityReachEveryStatesParts) {
    ControlButton* made = button();
    Node* pressedTitle = Node::create();
    ui::Scale9Sprite* pressedBack = ui::Scale9Sprite::create();
    made->setTitleLabelForState(pressedTitle, State::HIGH_LIGHTED);
    made->setBackgroundSpriteForState(pressedBack, State::HIGH_LIGHTED);
    made->setColor(Color3B(200, 100, 50));
    made->setOpacity(90);
    // The button is in its NORMAL state, so the two pressed parts are not the ones in use; they
    // must take the colour and opacity all the same. The casts give the list one element type.
    for (Node* part : {made->getTitleLabelForState(State::NORMAL), static_cast<Node*>(made->getBackgroundSprite()),
                       pressedTitle, static_cast<Node*>(pressedBack)}) {
        EXPECT_EQ(part->getColor(), Color3B(200, 100, 50));
        EXPECT_EQ(part->getOpacity(), 90);
    }
    made->setOpacityModifyRGB(true);
    EXPECT_TRUE(made->isOpacityModifyRGB());
}

TEST_F(MirelControlButtonTest, DraggingOutAndBackInSendsTheDragEvents) {
    ControlButton* made = button();  // spans x 182..298, y 148..172
    ASSERT_TRUE(window.began(1, 240, 160));
    EXPECT_TRUE(made->isPushed());
    EXPECT_EQ(made->getState(), State::HIGH_LIGHTED);
    // 250 is inside and sends DRAG_INSIDE; 400 is past the right edge at 298 and sends DRAG_EXIT;
    // 420 stays outside and sends DRAG_OUTSIDE. (250, 165) comes back in with DRAG_ENTER, (400,
    // 100) leaves again, and the release there counts as outside.
    window.moved(1, 250, 160);
    window.moved(1, 400, 160);
    window.moved(1, 420, 160);
    window.moved(1, 250, 165);
    window.moved(1, 400, 100);
    window.ended(1, 400, 100);
    EXPECT_EQ(heard.events, (std::vector<uint32_t>{Control::TOUCH_DOWN, Control::DRAG_INSIDE, Control::DRAG_EXIT,
                                                   Control::DRAG_OUTSIDE, Control::DRAG_ENTER, Control::DRAG_EXIT,
                                                   Control::TOUCH_UP_OUTSIDE}));
    EXPECT_FALSE(made->isPushed());
    EXPECT_EQ(made->getState(), State::NORMAL);

    heard.events.clear();
    ASSERT_TRUE(window.began(2, 240, 160));
    // A cancelled touch sends TOUCH_CANCEL and no touch-up event, even though it lies inside the
    // button.
    window.cancelled(2, 240, 160);
    EXPECT_EQ(heard.events, (std::vector<uint32_t>{Control::TOUCH_DOWN, Control::TOUCH_CANCEL}));
    EXPECT_FALSE(made->isHighlighted());
}

TEST_F(MirelControlButtonTest, SelectedOrDisabledButtonsSendNoDragEvents) {
    for (bool disable : {false, true}) {
        SCOPED_TRACE(disable ? "disabled while pressed" : "selected");
        ControlButton* made = button();
        heard.events.clear();
        ASSERT_TRUE(window.began(1, 240, 160));
        if (disable) {
            made->setEnabled(false);
        } else {
            made->setSelected(true);
        }
        // One move inside and one outside would send DRAG_INSIDE and DRAG_EXIT on a highlighted
        // button. Here both are silent, yet the release outside is still reported.
        window.moved(1, 250, 160);
        window.moved(1, 400, 160);
        EXPECT_FALSE(made->isHighlighted());
        window.ended(1, 400, 160);
        EXPECT_EQ(heard.events, (std::vector<uint32_t>{Control::TOUCH_DOWN, Control::TOUCH_UP_OUTSIDE}));
        // The next pass puts its button at the same place, so the old one must be gone before that
        // touch begins.
        made->removeFromParent();
    }
    ControlButton* made = button();
    made->setEnabled(false);
    EXPECT_FALSE(window.began(3, 240, 160)) << "a disabled button takes no touch";
    window.ended(3, 240, 160);
    made->setEnabled(true);
    // The button itself is enabled and visible again, so only its hidden parent can turn the touch
    // away.
    made->getParent()->setVisible(false);
    EXPECT_FALSE(window.began(4, 240, 160)) << "nor one under a hidden parent";
    window.ended(4, 240, 160);
}

TEST_F(MirelControlButtonTest, PressingZoomsInAFewFrames) {
    ControlButton* made = button();
    ASSERT_TRUE(window.began(1, 240, 160));
    step(kDt);  // the zoom's first frame starts its clock
    EXPECT_FLOAT_EQ(made->getScale(), 1.0f);
    // The zoom goes from 1.0 to 1.1 in 0.05 seconds, so 0.025 gives 1.05.
    step(0.025f);
    EXPECT_FLOAT_EQ(made->getScale(), 1.05f) << "half way";
    step(0.025f);
    EXPECT_FLOAT_EQ(made->getScale(), 1.1f);
    window.ended(1, 240, 160);
    // The zoom back is a new action, and its first frame again only starts the clock.
    step(kDt);
    step(0.025f);
    EXPECT_FLOAT_EQ(made->getScale(), 1.05f) << "half way back";
    // Pressed at 1.05, in the middle of the way back. Were the old zoom left running, two actions
    // would pull the scale in opposite directions.
    window.began(2, 240, 160);
    EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(made), 1) << "a new press stops the unfinished zoom";
    run(0.1f);
    EXPECT_FLOAT_EQ(made->getScale(), 1.1f);
    window.ended(2, 240, 160);
    run(0.1f);
    EXPECT_FLOAT_EQ(made->getScale(), 1.0f);

    // With the zoom off, a press leaves the scale at 1.0 however long it runs.
    made->setZoomOnTouchDown(false);
    window.began(3, 240, 160);
    run(0.1f);
    EXPECT_FLOAT_EQ(made->getScale(), 1.0f);
    window.ended(3, 240, 160);
}

}  // namespace
}  // namespace mirel2d::extension
