#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/ui/layout.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "widget_expectations.inc"

namespace mirel2d::ui {
namespace {

using zubo::testing::UiWindow;
using Direction = Widget::FocusDirection;

class MirelLayoutFocusTest : public ::testing::Test {
protected:
    ~MirelLayoutFocusTest() override {
        window.scene->root->removeAllChildren();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    Layout* layout(Layout::Type type, Node* parent = nullptr) {
        Layout* made = Layout::create();
        made->setLayoutType(type);
        (parent != nullptr ? parent : window.scene->root)->addChild(made);
        return made;
    }
    Widget* widget(Node* parent, const std::string& name, const Vec2& position = Vec2()) {
        Widget* made = Widget::create();
        made->ignoreContentAdaptWithSize(false);
        made->setContentSize(Size(20, 20));
        made->setPosition(position);
        made->setName(name);
        parent->addChild(made);
        return made;
    }
    static std::string focusedName() {
        Widget* focused = Widget::getCurrentFocusedWidget();
        return focused != nullptr ? focused->getName() : "-";
    }
    // Focus moves from the focused widget as the D-pad does.
    static std::string press(Direction direction) {
        Widget* focused = Widget::getCurrentFocusedWidget();
        Widget* next = focused->findNextFocusedWidget(direction, focused);
        EXPECT_EQ(next, Widget::getCurrentFocusedWidget());
        return focusedName();
    }

    UiWindow window;
};

// Looping rows wrap both ways; children that take no focus are stepped over.
TEST_F(MirelLayoutFocusTest, LoopingRowsWrapAndSkipUnfocusableChildren) {
    Layout* row = layout(Layout::Type::HORIZONTAL);
    row->setLoopFocus(true);
    Widget* a = widget(row, "a");
    widget(row, "b")->setFocusEnabled(false);
    widget(row, "c");
    a->requestFocus();
    EXPECT_EQ(press(Direction::RIGHT), "c");
    EXPECT_EQ(press(Direction::RIGHT), "a");
    EXPECT_EQ(press(Direction::LEFT), "c");
    EXPECT_EQ(press(Direction::LEFT), "a");
    // Across the row, with no ancestor looping that way, focus stays.
    EXPECT_EQ(press(Direction::UP), "a");
    row->setLoopFocus(false);
    EXPECT_EQ(press(Direction::LEFT), "a");
}

// Past the end of an inner column the search goes on in the parent column; last at every level
// and with nothing looping, focus stays where it is.
TEST_F(MirelLayoutFocusTest, LeavingAColumnGoesIntoTheParentsSearch) {
    Layout* outer = layout(Layout::Type::VERTICAL);
    Layout* inner = layout(Layout::Type::VERTICAL, outer);
    widget(inner, "x");
    Widget* y = widget(inner, "y");
    widget(outer, "z");
    y->requestFocus();
    EXPECT_EQ(press(Direction::DOWN), "z");
    EXPECT_EQ(press(Direction::DOWN), "z");

    Layout* lastColumn = layout(Layout::Type::VERTICAL);
    widget(lastColumn, "first");
    Layout* nested = layout(Layout::Type::VERTICAL, lastColumn);
    Widget* last = widget(nested, "last");
    last->requestFocus();
    EXPECT_EQ(press(Direction::DOWN), "last");
    EXPECT_EQ(press(Direction::UP), "first") << "up leaves the nested column for its sibling";
}

// Focus entering a layout goes to the child nearest to the focused widget when the focused one is
// on the side it comes from, else to the farthest; numpy's distances, the first child on ties.
TEST_F(MirelLayoutFocusTest, EnteringALayoutPicksTheNearestOrFarthestChild) {
    for (size_t c = 0; c < kFocusCases.size(); ++c) {
        const FocusCase& focusCase = kFocusCases[c];
        const Vec2 base(focusCase.focused[0], focusCase.focused[1]);
        const float firstX = kFocusLayoutOrigin[0] + focusCase.children[0][0];
        for (const bool layoutFirst : {false, true}) {
            SCOPED_TRACE("case " + std::to_string(c) + (layoutFirst ? ", the layout first" : ", the layout second"));
            Layout* row = layout(Layout::Type::HORIZONTAL);
            Widget* focused = layoutFirst ? nullptr : widget(row, "focused", base);
            Layout* target = layout(Layout::Type::HORIZONTAL, row);
            target->setPosition(Vec2(kFocusLayoutOrigin[0], kFocusLayoutOrigin[1]));
            for (size_t i = 0; i < focusCase.children.size(); ++i) {
                widget(target, std::to_string(i), Vec2(focusCase.children[i][0], focusCase.children[i][1]));
            }
            if (layoutFirst) {
                focused = widget(row, "focused", base);
            }
            focused->requestFocus();
            // Coming from the left the nearest child is taken when the focused widget is not right
            // of the layout's first child; from the right when it is.
            const Direction direction = layoutFirst ? Direction::LEFT : Direction::RIGHT;
            const bool farthest = layoutFirst ? !(base.x > firstX) : base.x > firstX;
            const int expected = farthest ? focusCase.farthest : focusCase.nearest;
            EXPECT_EQ(press(direction), std::to_string(expected));
            row->removeFromParent();
        }
    }
}

// A layout that takes the focus itself hands it to a child, or keeps it without a focusable one;
// with passing off it hands the search up.
TEST_F(MirelLayoutFocusTest, FocusedLayoutsPassFocusToAChild) {
    Layout* row = layout(Layout::Type::HORIZONTAL);
    Layout* empty = layout(Layout::Type::HORIZONTAL, row);
    empty->requestFocus();
    EXPECT_EQ(empty->findNextFocusedWidget(Direction::RIGHT, empty), empty);
    Widget* only = widget(empty, "only");
    only->setFocusEnabled(false);
    EXPECT_EQ(empty->findNextFocusedWidget(Direction::RIGHT, empty), empty);
    only->setFocusEnabled(true);
    empty->setName("holder");
    EXPECT_EQ(empty->findNextFocusedWidget(Direction::RIGHT, empty), only);
    EXPECT_EQ(focusedName(), "only");
    empty->requestFocus();
    empty->setPassFocusToChild(false);
    EXPECT_EQ(empty->findNextFocusedWidget(Direction::RIGHT, empty), empty) << "alone in its row";
}

// The size a layout stands for in the search: its widgets' sizes and half their margins, the
// cross axis averaged over its direct widgets; without direct widgets the sum stands, and a
// widget without a parameter counts no margin.
TEST_F(MirelLayoutFocusTest, AccumulatedSizes) {
    Layout* row = layout(Layout::Type::HORIZONTAL);
    Widget* first = widget(row, "first");
    widget(row, "second")->setContentSize(Size(30, 40));
    auto* margin = dynamic_cast<LinearLayoutParameter*>(first->getLayoutParameter());
    ASSERT_NE(margin, nullptr);
    margin->setMargin(Margin(4, 2, 6, 8));
    EXPECT_EQ(row->accumulatedChildrenSize(), Size(20 + 5 + 30, (20 + 5 + 40) / 2.0f));

    Layout* holder = layout(Layout::Type::VERTICAL);
    Layout* innerRow = layout(Layout::Type::ABSOLUTE, holder);
    widget(innerRow, "loose");
    EXPECT_EQ(innerRow->accumulatedChildrenSize(), Size(20, 20)) << "no parameter in an absolute layout";
    EXPECT_EQ(holder->accumulatedChildrenSize(), Size(20, 20)) << "no direct widget: nothing divided by zero";
    EXPECT_EQ(Layout::create()->accumulatedChildrenSize(), Size());
}

}  // namespace
}  // namespace mirel2d::ui
