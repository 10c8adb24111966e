/*
 * Checks the base widget's geometry, flips, cloning, layout parameters, memory figure and focus
 * handling. The fixture's UiWindow supplies a running root, which matters because percent values
 * are worked out against a parent once the widget runs, so the order of adding and setting changes
 * the result. Focus is shared by the whole process: the focused widget, the navigation controller
 * and the dispatcher's listeners act on each other. The two focus tests therefore end by removing
 * the focused widget and clearing the pool, which leaves no focus behind for the next test.
 */
#include "engine/mirel2d/mirel/ui/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_input.h"
#include "engine/mirel2d/mirel/ui/focus_navigation_controller.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"

namespace mirel2d::ui {
namespace {

using zubo::testing::UiWindow;

class MirelWidgetTest : public ::testing::Test {
protected:
    // A running widget parent of the given size.
    Widget* parentOf(const Size& size) {
        Widget* parent = Widget::create();
        // Fitting to content goes off before the size is set, so that the given size holds and
        // children have a known base for their fractions.
        parent->ignoreContentAdaptWithSize(false);
        parent->setContentSize(size);
        window.scene->root->addChild(parent);
        return parent;
    }
    // Gives a widget of a fixed size that has no parent yet, so a test can choose whether to
    // change it before or after it starts running.
    static Widget* sized(const Size& size) {
        Widget* widget = Widget::create();
        widget->ignoreContentAdaptWithSize(false);
        widget->setContentSize(size);
        return widget;
    }

    UiWindow window;
};

TEST_F(MirelWidgetTest, PercentSizesAndPositionsFollowTheParent) {
    // Before it runs a percent size keeps the custom size; entering a parent applies the percent.
    Widget* early = sized(Size(30, 20));
    early->setSizeType(Widget::SizeType::PERCENT);
    early->setSizePercent(Vec2(0.5f, 0.25f));
    EXPECT_EQ(early->getContentSize(), Size(30, 20));
    EXPECT_EQ(early->getCustomSize(), Size(30, 20));
    Widget* parent = parentOf(Size(200, 100));
    parent->addChild(early);
    // Entering the parent applies the fractions: 0.5 x 200 = 100 and 0.25 x 100 = 25.
    EXPECT_EQ(early->getContentSize(), Size(100, 25));

    // A running child: absolute sizes and positions give the fractions, percent ones the points.
    Widget* child = sized(Size(10, 10));
    // Added before its size is set, since the fractions below need a running parent: 50 / 200 =
    // 0.25 and 40 / 100 = 0.4, then 20 / 200 = 0.1 and 30 / 100 = 0.3.
    parent->addChild(child);
    child->setContentSize(Size(50, 40));
    EXPECT_EQ(child->getSizePercent(), Vec2(0.25f, 0.4f));
    child->setPosition(Vec2(20, 30));
    EXPECT_EQ(child->getPositionPercent(), Vec2(0.1f, 0.3f));
    // Setting the fraction moves the child at once, to 0.5 x 200 = 100 and 0.5 x 100 = 50, even
    // before its position type becomes PERCENT.
    child->setPositionPercent(Vec2(0.5f, 0.5f));
    EXPECT_EQ(child->getPosition(), Vec2(100, 50));

    // The parent's new size reaches the percent children only.
    child->setPositionType(Widget::PositionType::PERCENT);
    // Doubling the parent doubles the first widget to 200 x 50. The child has a percent position
    // but no percent size, so it moves to (200, 100) and stays 50 x 40.
    parent->setContentSize(Size(400, 200));
    EXPECT_EQ(early->getContentSize(), Size(200, 50));
    EXPECT_EQ(child->getContentSize(), Size(50, 40));
    EXPECT_EQ(child->getPosition(), Vec2(200, 100));
    // The position is the child's middle, so the left edge is 200 - 50 / 2 = 175 and the top edge
    // 100 + 40 / 2 = 120.
    EXPECT_EQ(child->getLeftBoundary(), 175.0f);
    EXPECT_EQ(child->getTopBoundary(), 120.0f);
}

// A parent with no width gives fractions of zero, never infinities or NaNs.
TEST_F(MirelWidgetTest, AZeroWidthParentGivesZeroFractions) {
    Widget* parent = parentOf(Size(0, 100));
    Widget* child = sized(Size(10, 10));
    parent->addChild(child);
    child->setContentSize(Size(30, 20));
    // Size fractions are guarded per axis: the zero width gives 0 where 30 / 0 would be infinite,
    // and the height still gives 20 / 100 = 0.2.
    EXPECT_EQ(child->getSizePercent(), Vec2(0.0f, 0.2f));
    child->setPosition(Vec2(10, 10));
    // Position fractions are guarded together: the zero width alone makes both of them zero, so y
    // does not report 10 / 100 = 0.1.
    EXPECT_EQ(child->getPositionPercent(), Vec2(0.0f, 0.0f));
    // Working everything out again from the parent has to keep to the same guards as the setters.
    child->updateSizeAndPosition();
    EXPECT_EQ(child->getSizePercent(), Vec2(0.0f, 0.2f));
    EXPECT_EQ(child->getPositionPercent(), Vec2(0.0f, 0.0f));
}

TEST_F(MirelWidgetTest, FlipsFoldIntoTheNodeScale) {
    Widget* widget = sized(Size(10, 10));
    widget->setScale(2.0f, 3.0f);
    widget->setFlippedX(true);
    widget->setFlippedY(true);
    EXPECT_EQ(widget->getScaleX(), 2.0f);
    EXPECT_EQ(widget->getScaleY(), 3.0f);
    // The qualified call goes past the widget's own getter to the value the node is drawn with: 2
    // x -1 = -2, while the widget's getter above still reports 2.
    EXPECT_EQ(widget->Node::getScaleX(), -2.0f);
    EXPECT_EQ(widget->Node::getScaleY(), -3.0f);
    // A scale set after the flip has to keep the flip's sign, so 4 becomes -4 in the node and
    // stays 4 for the widget.
    widget->setScale(4.0f);
    EXPECT_EQ(widget->Node::getScaleX(), -4.0f);
    EXPECT_EQ(widget->getScale(), 4.0f);
    widget->setFlippedX(false);
    EXPECT_EQ(widget->Node::getScaleX(), 4.0f);
}

// A clone holds clones of both parameters (the current type ends on the last set, RELATIVE), its
// child widgets and the model's callbacks, and not what stays with the model.
TEST_F(MirelWidgetTest, ClonesCopyParametersChildrenAndCallbacks) {
    Widget* model = sized(Size(40, 30));
    LinearLayoutParameter* linear = LinearLayoutParameter::create();
    linear->setMargin(Margin(1, 2, 3, 4));
    linear->setGravity(LinearLayoutParameter::LinearGravity::CENTER_VERTICAL);
    RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
    relative->setAlign(RelativeLayoutParameter::RelativeAlign::LOCATION_BELOW_CENTER);
    relative->setRelativeName("me");
    relative->setRelativeToWidgetName("sibling");
    relative->setPut(true);
    // The last parameter set decides the current type, so the model ends on LINEAR. The RELATIVE
    // that the copy reports therefore comes from the order in which cloning sets the two, not from
    // the model.
    model->setLayoutParameter(relative);
    model->setLayoutParameter(linear);
    model->setName("model");
    model->setActionTag(7);
    model->setFlippedX(true);
    model->setScaleX(2.0f);
    model->setTouchEnabled(true);
    // Set so that its absence from the copy can be checked; the click listener added next is
    // copied.
    model->setCallbackName("onPress");
    int clicks = 0;
    // The listener holds a reference to the local counter, and its copy in the clone counts into
    // the same variable.
    model->addClickListener([&clicks](Ref*) { ++clicks; });
    Widget* child = sized(Size(5, 5));
    child->setName("child");
    model->addChild(child);

    Widget* copy = model->clone();
    EXPECT_EQ(copy->getLayoutParameter()->getLayoutType(), LayoutParameter::Type::RELATIVE);
    auto* linearCopy = dynamic_cast<LinearLayoutParameter*>(copy->getLayoutParameter(LayoutParameter::Type::LINEAR));
    auto* relativeCopy = dynamic_cast<RelativeLayoutParameter*>(copy->getLayoutParameter());
    ASSERT_NE(linearCopy, nullptr);
    ASSERT_NE(relativeCopy, nullptr);
    // The copy needs its own parameter object, or a change to one widget's margin would show in
    // the other.
    EXPECT_NE(linearCopy, linear);
    EXPECT_TRUE(linearCopy->getMargin().equals(Margin(1, 2, 3, 4)));
    EXPECT_EQ(linearCopy->getGravity(), LinearLayoutParameter::LinearGravity::CENTER_VERTICAL);
    EXPECT_EQ(relativeCopy->getAlign(), RelativeLayoutParameter::RelativeAlign::LOCATION_BELOW_CENTER);
    EXPECT_EQ(relativeCopy->getRelativeName(), "me");
    EXPECT_EQ(relativeCopy->getRelativeToWidgetName(), "sibling");
    // The put mark, set to true on the model, is not carried over, so the copy starts unplaced.
    EXPECT_FALSE(relativeCopy->isPut());
    EXPECT_EQ(copy->getName(), "model");
    EXPECT_EQ(copy->getActionTag(), 7);
    EXPECT_EQ(copy->getContentSize(), Size(40, 30));
    EXPECT_TRUE(copy->isFlippedX());
    EXPECT_EQ(copy->getScaleX(), 2.0f);
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_EQ(copy->getCallbackName(), "");
    ASSERT_EQ(copy->getChildrenCount(), 1);
    EXPECT_EQ(copy->getChildren().at(0)->getName(), "child");
    EXPECT_NE(copy->getChildren().at(0), child);
    // Runs the click listener without a touch. The model is never clicked, so the count of 1 comes
    // from the copied listener.
    copy->releaseUpEvent();
    EXPECT_EQ(clicks, 1);
}

TEST_F(MirelWidgetTest, LayoutParameters) {
    LinearLayoutParameter* linear = LinearLayoutParameter::create();
    linear->setMargin(Margin(5, 6, 7, 8));
    linear->setGravity(LinearLayoutParameter::LinearGravity::RIGHT);
    auto* linearClone = dynamic_cast<LinearLayoutParameter*>(linear->clone());
    ASSERT_NE(linearClone, nullptr);
    EXPECT_TRUE(linearClone->getMargin().equals(linear->getMargin()));
    EXPECT_EQ(linearClone->getGravity(), LinearLayoutParameter::LinearGravity::RIGHT);

    LayoutParameter* plain = LayoutParameter::create();
    plain->setMargin(Margin(1, 1, 1, 1));
    // A plain parameter has a margin but no gravity, so the margin is taken over and RIGHT stays
    // as it was.
    linearClone->copyProperties(plain);
    EXPECT_TRUE(linearClone->getMargin().equals(Margin(1, 1, 1, 1)));
    EXPECT_EQ(linearClone->getGravity(), LinearLayoutParameter::LinearGravity::RIGHT);

    RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
    EXPECT_EQ(relative->getLayoutType(), LayoutParameter::Type::RELATIVE);
    EXPECT_EQ(relative->getAlign(), RelativeLayoutParameter::RelativeAlign::NONE);
    EXPECT_TRUE(relative->getRelativeName().empty());
    EXPECT_TRUE(relative->getRelativeToWidgetName().empty());
    EXPECT_FALSE(relative->isPut());
    // Hands the getter's result straight back to the setter, which has to cope with an argument
    // that may be its own stored string.
    relative->setRelativeName(relative->getRelativeName());

    // A widget ignores a null parameter and replaces the one of the same type.
    Widget* widget = Widget::create();
    EXPECT_EQ(widget->getLayoutParameter(), nullptr);
    widget->setLayoutParameter(nullptr);
    widget->setLayoutParameter(linear);
    // Both are linear, so the second takes the first one's place; parameters of different types
    // are held side by side, which the clone test above relies on.
    widget->setLayoutParameter(linearClone);
    EXPECT_EQ(widget->getLayoutParameter(), linearClone);
}

TEST_F(MirelWidgetTest, MemoryReportCountsTheListenerAndTheStrings) {
    Widget* widget = Widget::create();
    // The report counts what the strings have reserved, not their length. Capacities differ
    // between standard libraries, so they are read here and not written out as numbers.
    const size_t strings = widget->getCallbackName().capacity() + widget->getCallbackType().capacity();
    EXPECT_EQ(widget->GetMemSize(), 1284u + strings);
    widget->setTouchEnabled(true);
    // Turning touch on adds the listener's share: 1572 - 1284 = 288.
    EXPECT_EQ(widget->GetMemSize(), 1572u + strings);
    // Forty characters are more than the common standard libraries store inside the string object,
    // so the capacity really changes; "Click" is short enough to fit.
    widget->setCallbackName(std::string(40, 'n'));
    widget->setCallbackType("Click");
    EXPECT_EQ(widget->GetMemSize(),
              1572u + widget->getCallbackName().capacity() + widget->getCallbackType().capacity());
    widget->setTouchEnabled(false);
    EXPECT_FALSE(widget->isSwallowTouches());
}

// Notes the directions it is asked to move focus in.
class NotingFocus : public Widget {
public:
    static NotingFocus* create() {
        auto* widget = new NotingFocus();
        widget->init();
        // From here the pool holds the creating reference. A parent adds its own, so the widget
        // dies only after it has left the parent and the pool has been cleared.
        widget->autorelease();
        return widget;
    }
    // Returning the current widget keeps the focus where it is, so the next key asks this same
    // widget again.
    Widget* findNextFocusedWidget(FocusDirection direction, Widget* current) override {
        asked.push_back(static_cast<int32_t>(direction));
        return current;
    }
    std::vector<int32_t> asked;
};

TEST_F(MirelWidgetTest, DpadKeysMoveFocusFromTheFocusedWidget) {
    // The setting belongs to the process, so the test first puts it into a known state; while it
    // is off there is no controller.
    Widget::enableDpadNavigation(false);
    EXPECT_EQ(FocusNavigationController::instance(), nullptr);

    NotingFocus* widget = NotingFocus::create();
    window.scene->root->addChild(widget);
    widget->setFocused(true);
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), widget);
    // Focus is given before this call, because the new controller takes up the widget that is
    // focused at that moment.
    Widget::enableDpadNavigation(true);
    ASSERT_NE(FocusNavigationController::instance(), nullptr);
    EXPECT_EQ(FocusNavigationController::instance()->getFirstFocusedWidget(), widget);
    // Six key presses leave four entries, so two of these codes ask for no direction.
    for (int32_t code : {159, 160, 161, 162, 26, 163}) {
        EventKeyboard key(static_cast<EventKeyboard::KeyCode>(code), true);
        zubo::testing::EventScene::dispatcher()->dispatchEvent(&key);
    }
    EXPECT_EQ(widget->asked, (std::vector<int32_t>{0, 1, 2, 3}));

    // Off removes the listener; the focused widget going takes the controller with it.
    Widget::enableDpadNavigation(false);
    // A direction key sent while navigation is off has to leave the count at 4.
    EventKeyboard key(EventKeyboard::KeyCode::DPAD_LEFT, true);
    zubo::testing::EventScene::dispatcher()->dispatchEvent(&key);
    EXPECT_EQ(widget->asked.size(), 4u);
    Widget::enableDpadNavigation(true);
    // Navigation is on again, so there is a controller to lose. Leaving the parent and clearing
    // the pool drop the last references, and the widget's end resets the focus and the controller;
    // the pointer must not be used after that.
    widget->removeFromParent();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), nullptr);
    EXPECT_EQ(FocusNavigationController::instance(), nullptr);
}

TEST_F(MirelWidgetTest, FocusChangesTellBothWidgetsAndTheDispatcher) {
    Widget* first = Widget::create();
    Widget* second = Widget::create();
    window.scene->root->addChild(first);
    window.scene->root->addChild(second);
    std::vector<std::string> heard;
    auto* listener = EventListenerFocus::create();
    listener->onFocusChanged = [&heard, first](Widget* lost, Widget* gained) {
        // A null loser is written as "-", which is how the first focus change shows that nobody
        // had the focus before.
        heard.push_back(std::string(lost == nullptr ? "-"
                                    : lost == first ? "first"
                                                    : "second") +
                        " to " + (gained == first ? "first" : "second"));
    };
    zubo::testing::EventScene::dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    first->requestFocus();
    EXPECT_TRUE(first->isFocused());
    second->requestFocus();
    EXPECT_FALSE(first->isFocused());
    EXPECT_TRUE(second->isFocused());
    // The widget already has the focus, so asking again sends no event and the list stays at two
    // entries.
    second->requestFocus();
    EXPECT_EQ(heard, (std::vector<std::string>{"- to first", "first to second"}));
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), second);
    // With its last references gone the focused widget is destroyed, and the shared focus pointer
    // has to become null and not dangle.
    second->removeFromParent();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), nullptr);
}

}  // namespace
}  // namespace mirel2d::ui
