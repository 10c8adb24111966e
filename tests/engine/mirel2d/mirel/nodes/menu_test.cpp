/*
 * Exercises menus and their items, from touch tracking and activation to alignment and the choice
 * of visible image. A stage object puts two items in a window with a listener behind the menu, and
 * all of them report into one list, so the order of strings there tells who got a touch. After
 * setup the scene alone keeps the menu alive, so a test that detaches the menu and reads it
 * afterwards must retain it first.
 */
#include "engine/mirel2d/mirel/nodes/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/nodes/menu_item.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/recording_script_engine.h"

namespace mirel2d {
namespace {

using zubo::testing::CapturedMirelLog;
using zubo::testing::ScopedScriptEngine;
using zubo::testing::UiWindow;

// A bare node with a size passes for an image, so no texture is needed.
Node* image(float width, float height) {
    Node* node = Node::create();
    node->setContentSize(Size(width, height));
    return node;
}

// An image item named by its tag text, whose callback notes its activation.
MenuItemImage* item(const std::string& name, std::vector<std::string>* heard, float width = 100, float height = 40) {
    // The normal image gives the item its content size, and so the area a touch can hit. The
    // callback keeps the list by pointer, so the list must outlive the item's last activation.
    MenuItemImage* made = MenuItemImage::create();
    made->setName(name);
    made->setNormalImage(image(width, height));
    made->setCallback([heard, name](Ref*) { heard->push_back("activate " + name); });
    return made;
}

// A menu centred in the 480 x 320 window with A over B: A spans y 170 to 210 and B 110 to 150 in
// the window, both x 190 to 290.
struct MenuStage {
    MenuStage() {
        a = item("A", &heard);
        b = item("B", &heard);
        menu = Menu::create(a, b, nullptr);
        // The menu's centre is (240, 160), so A's centre is at y 190, and half its height of 40
        // gives 170 to 210.
        a->setPosition(0, 30);
        b->setPosition(0, -30);
        // Below the menu: hears what the menu does not claim.
        below = EventListenerTouchOneByOne::create();
        // Returning false means this listener never claims, so a claimed touch on the stage was
        // claimed by the menu.
        below->onTouchBegan = [this](Touch*, Event*) {
            heard.push_back("below");
            return false;
        };
        window.scene->dispatcher()->addEventListenerWithFixedPriority(below, 1);
        window.scene->root->addChild(menu);
        // The stage is the menu's only owner from here on.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    std::string selected() const {
        return menu->getSelectedItem() != nullptr ? menu->getSelectedItem()->getName() : "-";
    }

    UiWindow window;
    std::vector<std::string> heard;
    // Borrowed pointers: the menu keeps its items alive and its parent keeps the menu alive, so
    // these dangle once the menu is destroyed.
    MenuItemImage* a;
    MenuItemImage* b;
    Menu* menu;
    EventListenerTouchOneByOne* below;
};

enum class Step { kBegan, kMoved, kEnded, kCancelled };
constexpr float kOnA[2] = {240, 190};
constexpr float kOnB[2] = {240, 130};
constexpr float kOff[2] = {20, 20};

struct TouchStep {
    Step step;
    int32_t id;
    const float* at;
    // Compared for began steps alone; the values on later steps are not checked.
    bool claimed;
    const char* selected;
    bool highlighted;
};

struct TrackingCase {
    const char* name;
    std::vector<TouchStep> steps;
    std::vector<std::string> heard;
};

// The menu's state table driven through the view's touch entries.
TEST(MirelMenu, TracksOneTouchAcrossItems) {
    // Dragging off clears the selection but not the tracking, so coming back selects A again and
    // the end activates it. The item under the finger at the end is what counts: A to B activates
    // B. The second finger is refused while finger 1 is tracked and falls through, so "below" is
    // heard before "activate A". In the last case finger 1 ends on A, but its began was not
    // claimed, so nothing is activated.
    const TrackingCase cases[] = {
        {"off the item and back",
         {{Step::kBegan, 1, kOnA, true, "A", true},
          {Step::kMoved, 1, kOff, true, "-", false},
          {Step::kMoved, 1, kOnA, true, "A", true},
          {Step::kEnded, 1, kOnA, true, "A", false}},
         {"activate A"}},
        {"ending elsewhere",
         {{Step::kBegan, 1, kOnA, true, "A", true},
          {Step::kMoved, 1, kOff, true, "-", false},
          {Step::kEnded, 1, kOff, true, "-", false}},
         {}},
        {"A to B",
         {{Step::kBegan, 1, kOnA, true, "A", true},
          {Step::kMoved, 1, kOnB, true, "B", true},
          {Step::kEnded, 1, kOnB, true, "B", false}},
         {"activate B"}},
        {"a second finger",
         {{Step::kBegan, 1, kOnA, true, "A", true},
          {Step::kBegan, 2, kOnB, false, "A", true},
          {Step::kEnded, 2, kOnB, false, "A", true},
          {Step::kEnded, 1, kOnA, true, "A", false}},
         {"below", "activate A"}},
        {"cancelled", {{Step::kBegan, 1, kOnB, true, "B", true}, {Step::kCancelled, 1, kOnB, true, "B", false}}, {}},
        {"outside every item",
         {{Step::kBegan, 1, kOff, false, "-", false}, {Step::kEnded, 1, kOnA, false, "-", false}},
         {"below"}},
    };
    for (const TrackingCase& c : cases) {
        SCOPED_TRACE(c.name);
        MenuStage stage;
        for (const TouchStep& step : c.steps) {
            bool claimed = false;
            switch (step.step) {
                case Step::kBegan:
                    claimed = stage.window.began(step.id, step.at[0], step.at[1]);
                    break;
                case Step::kMoved:
                    claimed = stage.window.moved(step.id, step.at[0], step.at[1]);
                    break;
                case Step::kEnded:
                    claimed = stage.window.ended(step.id, step.at[0], step.at[1]);
                    break;
                case Step::kCancelled:
                    claimed = stage.window.cancelled(step.id, step.at[0], step.at[1]);
                    break;
            }
            if (step.step == Step::kBegan) {
                EXPECT_EQ(claimed, step.claimed);
            }
            EXPECT_EQ(stage.selected(), step.selected);
            // After an end or cancel on an item, that item stays the selected one but loses its
            // highlight, so the two are checked apart.
            EXPECT_EQ(stage.menu->getSelectedItem() != nullptr && stage.menu->getSelectedItem()->isSelected(),
                      step.highlighted);
        }
        EXPECT_EQ(stage.heard, c.heard);
        EXPECT_EQ(stage.menu->getState(), Menu::MENU_STATE_WAITING);
    }
}

// New touches are refused while the menu is disabled, hidden or under a hidden ancestor; a touch
// already tracked goes on when the menu is disabled under it.
TEST(MirelMenu, RefusesTouchesWhenOff) {
    MenuStage stage;
    stage.menu->setEnabled(false);
    EXPECT_FALSE(stage.window.began(1, kOnA[0], kOnA[1]));
    // The "below" entry shows that the refused touch was passed on and not swallowed.
    EXPECT_EQ(stage.heard.size(), 1u);
    stage.window.ended(1, kOnA[0], kOnA[1]);
    stage.menu->setEnabled(true);
    stage.menu->setVisible(false);
    EXPECT_FALSE(stage.window.began(1, kOnA[0], kOnA[1]));
    EXPECT_EQ(stage.heard.size(), 2u);
    stage.window.ended(1, kOnA[0], kOnA[1]);
    stage.menu->setVisible(true);
    Node* holder = Node::create();
    // The scene holds the only reference, so without this retain the removal would destroy the
    // menu before the holder could take it.
    stage.menu->retain();
    stage.menu->removeFromParent();
    holder->addChild(stage.menu);
    stage.menu->release();
    stage.window.scene->root->addChild(holder);
    // The menu's own visible flag stays true; the hidden parent alone must be enough to refuse.
    holder->setVisible(false);
    EXPECT_FALSE(stage.window.began(1, kOnA[0], kOnA[1]));
    stage.window.ended(1, kOnA[0], kOnA[1]);
    holder->setVisible(true);
    EXPECT_TRUE(stage.window.began(1, kOnA[0], kOnA[1]));
    stage.menu->setEnabled(false);
    stage.window.ended(1, kOnA[0], kOnA[1]);
    EXPECT_EQ(stage.heard, (std::vector<std::string>{"below", "below", "below", "activate A"}));
}

// Leaving the stage while tracking unhighlights the item and forgets it.
TEST(MirelMenu, ExitWhileTracking) {
    MenuStage stage;
    EXPECT_TRUE(stage.window.began(1, kOnA[0], kOnA[1]));
    // Keeps the menu and its items readable after the scene lets go.
    stage.menu->retain();
    stage.menu->removeFromParent();
    EXPECT_FALSE(stage.a->isSelected());
    EXPECT_EQ(stage.menu->getSelectedItem(), nullptr);
    EXPECT_EQ(stage.menu->getState(), Menu::MENU_STATE_WAITING);
    // The lift arrives after the exit and must find nothing to activate.
    stage.window.ended(1, kOnA[0], kOnA[1]);
    EXPECT_TRUE(stage.heard.empty());
    stage.menu->release();
}

// A callback that takes the menu off the stage runs to the end of the handler; the menu goes
// afterwards (clean under AddressSanitizer).
TEST(MirelMenu, CallbackRemovingTheMenu) {
    MenuStage stage;
    CapturedMirelLog log;
    // Replaces the stage's callback, so no "activate A" is recorded. The removal drops the scene's
    // reference to the menu, which owns the item whose callback is still running.
    stage.a->setCallback([&stage](Ref*) {
        stage.heard.push_back("removing");
        stage.menu->removeFromParent();
    });
    EXPECT_TRUE(stage.window.began(1, kOnA[0], kOnA[1]));
    stage.window.ended(1, kOnA[0], kOnA[1]);
    EXPECT_EQ(stage.heard, (std::vector<std::string>{"removing"}));
    // Shows that the menu has been destroyed by now and not leaked; the stage's menu and item
    // pointers must not be used after this.
    EXPECT_TRUE(log.Contains("In the destructor of Menu."));
}

// Overlapping items: the last added wins. A disabled item is never hit, and a disabled sprite item
// without a disabled image still shows its normal image.
TEST(MirelMenu, HitTestOrderAndDisabledItems) {
    MenuStage stage;
    // Has the same place and size as A and is added later, so kOnA lies on both.
    MenuItemImage* over = item("over", &stage.heard);
    over->setPosition(0, 30);
    stage.menu->addChild(over);
    EXPECT_TRUE(stage.window.began(1, kOnA[0], kOnA[1]));
    stage.window.ended(1, kOnA[0], kOnA[1]);
    over->setEnabled(false);
    EXPECT_TRUE(over->getNormalImage()->isVisible());
    // With the top item disabled the touch goes through to A, not to the listener behind the menu.
    EXPECT_TRUE(stage.window.began(1, kOnA[0], kOnA[1]));
    stage.window.ended(1, kOnA[0], kOnA[1]);
    stage.a->setEnabled(false);
    EXPECT_FALSE(stage.window.began(1, kOnA[0], kOnA[1]));
    stage.window.ended(1, kOnA[0], kOnA[1]);
    stage.a->setEnabled(true);
    // Enabled but hidden is as unreachable as disabled; this gives the second "below".
    stage.a->setVisible(false);
    EXPECT_FALSE(stage.window.began(1, kOnA[0], kOnA[1]));
    stage.window.ended(1, kOnA[0], kOnA[1]);
    EXPECT_EQ(stage.heard, (std::vector<std::string>{"activate over", "activate A", "below", "below"}));
}

// An item reaches the script engine when activated, with itself in the record, only when enabled.
TEST(MirelMenu, ActivateSendsMenuClicked) {
    UiWindow window;
    ScopedScriptEngine script(3);
    std::vector<Ref*> items;
    script.engine().inspectEvent = [&items](const ScriptEvent& event) {
        if (event.type == ScriptEventType::kMenuClicked) {
            // The data points at a pointer to the item, hence the extra dereference.
            items.push_back(*static_cast<Ref**>(event.data));
        }
    };
    std::vector<std::string> heard;
    MenuItemImage* made = item("A", &heard);
    // Activation is called directly on an item in no menu, so it needs no touch. The second call,
    // on the disabled item, must reach neither the script engine nor the callback.
    made->activate();
    made->setEnabled(false);
    made->activate();
    EXPECT_EQ(items, (std::vector<Ref*>{made}));
    EXPECT_EQ(heard, (std::vector<std::string>{"activate A"}));
    EXPECT_EQ(made->getDescription(), "<MenuItem | tag = -1>");
}

// Padding 5 between two children of width 10 places them at -7.5 and 7.5; scales count, and every
// child is placed, items or not.
TEST(MirelMenu, Alignment) {
    UiWindow window;
    Menu* menu = Menu::create();
    Node* first = image(10, 20);
    Node* second = image(10, 6);
    menu->addChild(first);
    menu->addChild(second);
    // The row is 10 + 5 + 10 = 25 wide and centred, so it starts at -12.5 and the first centre is
    // at -7.5.
    menu->alignItemsHorizontally();
    EXPECT_EQ(first->getPosition(), Vec2(-7.5f, 0));
    EXPECT_EQ(second->getPosition(), Vec2(7.5f, 0));
    // The column is 20 + 5 + 6 = 31 high and runs down from 15.5, which puts the centres at 5.5
    // and -12.5.
    menu->alignItemsVertically();
    EXPECT_EQ(first->getPosition(), Vec2(0, 15.5f - 10));
    EXPECT_EQ(second->getPosition(), Vec2(0, 15.5f - 25 - 3));
    // The second child now counts as 20 wide and 12 high. The row is 30 wide without padding, so
    // the centres are -15 + 5 and -5 + 10; the column with padding 1 is 33 high and starts at
    // 16.5.
    second->setScale(2);
    menu->alignItemsHorizontallyWithPadding(0);
    EXPECT_EQ(first->getPosition(), Vec2(-10, 0));
    EXPECT_EQ(second->getPosition(), Vec2(5, 0));
    menu->alignItemsVerticallyWithPadding(1);
    EXPECT_EQ(first->getPosition(), Vec2(0, 16.5f - 10));
    EXPECT_EQ(second->getPosition(), Vec2(0, 16.5f - 21 - 6));
}

// Which images show for each state, with and without the selected and disabled images.
TEST(MirelMenuItemSprite, ImageVisibility) {
    struct Case {
        bool withSelected;
        bool withDisabled;
        const char* state;
        // normal, selected, disabled (a missing image reads as hidden)
        bool shown[3];
    };
    // A missing image falls back to the normal one: selecting without a selected image, or
    // disabling without a disabled image, keeps the normal image visible.
    const Case cases[] = {
        {true, true, "enabled", {true, false, false}},    {true, true, "selected", {false, true, false}},
        {true, true, "unselected", {true, false, false}}, {true, true, "disabled", {false, false, true}},
        {true, false, "selected", {false, true, false}},  {true, false, "disabled", {true, false, false}},
        {false, true, "selected", {true, false, false}},  {false, true, "disabled", {false, false, true}},
        {false, false, "selected", {true, false, false}}, {false, false, "disabled", {true, false, false}},
    };
    UiWindow window;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << (c.withSelected ? " with selected" : "")
                                        << (c.withDisabled ? " with disabled" : ""));
        MenuItemImage* made = MenuItemImage::create();
        // The normal image is larger than the others, so the size check shows that the item
        // follows the normal image even though the others are set later.
        Node* images[3] = {image(30, 10), c.withSelected ? image(5, 5) : nullptr,
                           c.withDisabled ? image(5, 5) : nullptr};
        made->setNormalImage(images[0]);
        made->setSelectedImage(images[1]);
        made->setDisabledImage(images[2]);
        EXPECT_EQ(made->getContentSize(), Size(30, 10));
        const std::string state = c.state;
        // Unselected is reached by way of selected, so it tests the way back and not just the
        // initial state.
        if (state == "selected" || state == "unselected") {
            made->selected();
        }
        if (state == "unselected") {
            made->unselected();
        }
        if (state == "disabled") {
            made->setEnabled(false);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(images[i] != nullptr && images[i]->isVisible(), c.shown[i]) << i;
            if (images[i] != nullptr) {
                EXPECT_EQ(images[i]->getTag(), i + 1);
                EXPECT_EQ(images[i]->getAnchorPoint(), Vec2(0, 0));
                EXPECT_EQ(images[i]->getParent(), made);
            }
        }
    }
}

// Replacing an image drops the old one from the children; the selected setter refuses the normal
// image.
TEST(MirelMenuItemSprite, ReplacingImages) {
    UiWindow window;
    MenuItemImage* made = MenuItemImage::create();
    Node* first = image(30, 10);
    Node* second = image(40, 12);
    made->setNormalImage(first);
    made->setNormalImage(second);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(made->getContentSize(), Size(40, 12));
    // The second image is already the normal one; one node cannot fill both slots, so the selected
    // slot stays empty.
    made->setSelectedImage(second);
    EXPECT_EQ(made->getSelectedImage(), nullptr);
    // Clearing the normal image removes the child but leaves the last size, 40 x 12, in place.
    made->setNormalImage(nullptr);
    EXPECT_EQ(made->getContentSize(), Size(40, 12));
    EXPECT_TRUE(made->getChildren().empty());
}

}  // namespace
}  // namespace mirel2d
