/*
 * The base control's parts are tested alone: its lists of targets per event bit, its state flags
 * and its touch geometry. Targets are registered with a mask, kept in a list for each bit, and
 * called when a mask holding that bit is sent. HeardEvents records those calls, while Meddler
 * changes a list during a call to show that a dispatch works on the list as it stood. The geometry
 * tests place a control under a moved parent and compare window points with its box.
 */
#include "engine/mirel2d/mirel/extension/control.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/nodes/touch.h"
#include "tests/engine/mirel2d/mirel/extension/control_fixture.h"

namespace mirel2d::extension {
namespace {

using zubo::testing::HeardEvents;

// A second target whose handler also changes the list it was called from.
struct Meddler : Ref {
    // Each call registers the same pair once more, so the list grows while it is being walked. The
    // cast holds because a control passes itself as the sender.
    void heard(Ref* sender, uint32_t event) {
        ++calls;
        static_cast<Control*>(sender)->addTargetWithActionForControlEvent(this, toControlHandler(&Meddler::heard),
                                                                          event);
    }
    int calls = 0;
};

class MirelControlTest : public zubo::testing::ControlTest {};

// Calls come in the order of the event bits, not of registration: TOUCH_DOWN is heard before
// VALUE_CHANGED although the mask names it second. It is heard twice because it was registered
// once through the mask and once by itself.
TEST_F(MirelControlTest, MasksAreSentBitByBitInOrder) {
    Control* control = Control::create();
    HeardEvents other;
    control->addTargetWithActionForControlEvents(&heard, HeardEvents::handler(),
                                                 Control::VALUE_CHANGED | Control::TOUCH_DOWN | Control::DRAG_EXIT);
    control->addTargetWithActionForControlEvents(&other, HeardEvents::handler(), Control::DRAG_INSIDE);
    control->addTargetWithActionForControlEvent(&heard, HeardEvents::handler(), Control::TOUCH_DOWN);
    // Taken after the registrations, so that any difference later comes from the dispatch alone.
    const auto before = control->getReferenceCount();
    struct Case {
        uint32_t mask;
        std::vector<uint32_t> heard;
    };
    for (const Case& c :
         {Case{0, {}},
          Case{0x1FF, {Control::TOUCH_DOWN, Control::TOUCH_DOWN, Control::DRAG_EXIT, Control::VALUE_CHANGED}},
          Case{Control::VALUE_CHANGED | Control::DRAG_EXIT, {Control::DRAG_EXIT, Control::VALUE_CHANGED}},
          Case{Control::TOUCH_UP_INSIDE, {}}}) {
        SCOPED_TRACE(c.mask);
        heard.events.clear();
        // Bits without a target are passed over, so an empty mask or TOUCH_UP_INSIDE calls nobody.
        control->sendActionsForControlEvents(c.mask);
        EXPECT_EQ(heard.events, c.heard) << "the same pair twice is called twice; no bit reaches another";
        EXPECT_EQ(control->getReferenceCount(), before) << "retain and release balance";
        for (Ref* sender : heard.senders) {
            EXPECT_EQ(sender, control);
        }
    }
    // This record is not emptied between the cases. The single entry comes from the 0x1FF mask and
    // shows that the other three never reached this target.
    EXPECT_EQ(other.events, std::vector<uint32_t>{Control::DRAG_INSIDE});
}

// The first dispatch calls the one entry and leaves two. The second calls those two, for 1 + 2 = 3
// calls, and leaves four. If additions were seen during the walk, the first dispatch would not
// end.
TEST_F(MirelControlTest, AHandlerChangingItsListChangesTheNextDispatchOnly) {
    Control* control = Control::create();
    Meddler meddler;
    control->addTargetWithActionForControlEvent(&meddler, toControlHandler(&Meddler::heard), Control::TOUCH_DOWN);
    control->sendActionsForControlEvents(Control::TOUCH_DOWN);
    EXPECT_EQ(meddler.calls, 1);
    control->sendActionsForControlEvents(Control::TOUCH_DOWN);
    EXPECT_EQ(meddler.calls, 3);
}

// A null target or action matches anything, and removal touches only the lists named in the mask.
// Both targets start with one entry in each of two lists, so 2 means untouched, 1 means one list
// lost its entry and 0 means both did.
TEST_F(MirelControlTest, RemovalByTargetActionOrBoth) {
    HeardEvents other;
    const uint32_t bits = Control::TOUCH_DOWN | Control::VALUE_CHANGED;
    struct Case {
        const char* name;
        bool target;
        bool action;
        uint32_t mask;
        size_t heardLeft;  // TOUCH_DOWN and VALUE_CHANGED lists of `heard` after removal
        size_t otherLeft;
    };
    for (const Case& c : {Case{"null target and action empty the lists", false, false, bits, 0, 0},
                          Case{"null target and action, one bit", false, false, Control::TOUCH_DOWN, 1, 1},
                          Case{"only the target", true, false, bits, 0, 2},
                          Case{"target and action", true, true, Control::VALUE_CHANGED, 1, 2},
                          Case{"only the action (both share it)", false, true, bits, 0, 0},
                          Case{"a bit with nothing", true, true, Control::DRAG_ENTER, 2, 2}}) {
        SCOPED_TRACE(c.name);
        // A new control for each case keeps one removal from affecting the next count.
        Control* control = Control::create();
        control->addTargetWithActionForControlEvents(&heard, HeardEvents::handler(), bits);
        control->addTargetWithActionForControlEvents(&other, HeardEvents::handler(), bits);
        // With both null, each list in the mask is emptied for both targets. With the target alone
        // given, the other keeps its 2; with the shared action alone given, both lose theirs.
        control->removeTargetWithActionForControlEvents(c.target ? &heard : nullptr,
                                                        c.action ? HeardEvents::handler() : nullptr, c.mask);
        heard.events.clear();
        other.events.clear();
        // Each remaining entry is called once, so the number of events equals the number of
        // entries left.
        control->sendActionsForControlEvents(bits);
        EXPECT_EQ(heard.events.size(), c.heardLeft);
        EXPECT_EQ(other.events.size(), c.otherLeft);
    }
}

// The selected and highlighted flags are kept beside the state and don't alter it. They also
// survive being disabled and enabled again, so code that needs them must ask for them directly.
TEST_F(MirelControlTest, StatesFollowEnabledAlone) {
    Control* control = Control::create();
    EXPECT_TRUE(control->isEnabled());
    EXPECT_EQ(control->getState(), Control::State::NORMAL);
    control->setSelected(true);
    control->setHighlighted(true);
    EXPECT_EQ(control->getState(), Control::State::NORMAL) << "selection and highlight keep the state";
    control->setEnabled(false);
    EXPECT_EQ(control->getState(), Control::State::DISABLED);
    control->setEnabled(true);
    EXPECT_EQ(control->getState(), Control::State::NORMAL);
    EXPECT_TRUE(control->isSelected());
    EXPECT_TRUE(control->isHighlighted());
}

// The control is given the size of the whole window, so the refusal can't come from the touch
// missing its box. A subclass has to accept touches itself.
TEST_F(MirelControlTest, APlainControlRefusesTouches) {
    Control* control = Control::create();
    control->setContentSize(Size(480, 320));
    window.scene->root->addChild(control);
    EXPECT_FALSE(window.began(1, 100, 100));
    window.ended(1, 100, 100);
}

// One hidden ancestor at any height is enough for false: here the grandparent is hidden while the
// direct parent is still visible. The control's own flag must be asked for separately.
TEST_F(MirelControlTest, VisibleParentsAreAskedOfEveryAncestor) {
    Control* control = Control::create();
    EXPECT_TRUE(control->hasVisibleParents()) << "no parent";
    Node* grandparent = Node::create();
    Node* parent = Node::create();
    grandparent->addChild(parent);
    parent->addChild(control);
    control->setVisible(false);
    EXPECT_TRUE(control->hasVisibleParents()) << "its own flag is not asked";
    control->setVisible(true);
    grandparent->setVisible(false);
    EXPECT_FALSE(control->hasVisibleParents());
    grandparent->setVisible(true);
    parent->setVisible(false);
    EXPECT_FALSE(control->hasVisibleParents());
}

// The parent at (10, 10) and the control at (100, 50) put the box at x 110..150 and y 60..80 in
// the window. The four points lie one unit to either side of its vertical edges.
TEST_F(MirelControlTest, TouchesInsideAreTestedInTheParentsSpace) {
    Control* control = Control::create();
    control->setContentSize(Size(40, 20));
    control->setPosition(100, 50);
    EXPECT_TRUE(control->getParent() == nullptr);
    Node* parent = Node::create();
    parent->setPosition(10, 10);
    parent->addChild(control);
    window.scene->root->addChild(parent);
    control->setOpacityModifyRGB(true);
    EXPECT_TRUE(control->isOpacityModifyRGB());
    Touch touch;
    struct Case {
        float x, y;
        bool inside;
    };
    for (const Case& c : {Case{111, 61, true}, Case{149, 79, true}, Case{151, 61, false}, Case{109, 61, false}}) {
        // Raw touch positions count y from the top of the window, while the scene counts from the
        // bottom, hence the subtraction.
        touch.setTouchInfo(0, c.x, zubo::testing::UiWindow::kHeight - c.y, 0.0, 0.0);
        EXPECT_EQ(control->isTouchInside(&touch), c.inside) << c.x << ", " << c.y;
    }
    touch.setTouchInfo(0, 130, zubo::testing::UiWindow::kHeight - 70, 0.0, 0.0);
    // The location is given in the control's own space: 130 - 110 = 20 and 70 - 60 = 10, the
    // middle of the 40 x 20 box.
    EXPECT_NEAR(control->getTouchLocation(&touch).x, 20.0f, 1e-3f);
    EXPECT_NEAR(control->getTouchLocation(&touch).y, 10.0f, 1e-3f);
    control->removeFromParent();
}

}  // namespace
}  // namespace mirel2d::extension
