/*
 * Checks where the linear and relative layout managers put a layout's child widgets, mostly
 * against tables of expected positions. A test builds a layout or box, adds widgets, edits the
 * layout parameters the layout gave them, runs forceDoLayout and compares positions. That order is
 * fixed: a parameter of the right kind exists only once the widget has been added to a layout of
 * that type. Further tests cover which manager a layout type yields, the box classes, and widgets
 * that cannot be placed.
 */
#include "engine/mirel2d/mirel/ui/layout_managers.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/mirel2d/mirel/ui/boxes.h"
#include "engine/mirel2d/mirel/ui/layout.h"
#include "layout_expectations.inc"

namespace mirel2d::ui {
namespace {

using Align = RelativeLayoutParameter::RelativeAlign;

// Makes a widget of an exact size; the arrays must hold two values each, x before y. Adapting to
// content is switched off before the size is set, so that the given size is the one the managers
// work with.
Widget* sizedWidget(const float anchor[2], const float size[2], const float scale[2]) {
    Widget* widget = Widget::create();
    widget->ignoreContentAdaptWithSize(false);
    widget->setContentSize(Size(size[0], size[1]));
    widget->setAnchorPoint(Vec2(anchor[0], anchor[1]));
    widget->setScaleX(scale[0]);
    widget->setScaleY(scale[1]);
    return widget;
}

// Yields null when the widget's current parameter is of another kind. The fixture's helpers use
// the result unchecked, so they call this only after adding the widget to the relative box.
RelativeLayoutParameter* relativeParameter(Widget* widget) {
    return dynamic_cast<RelativeLayoutParameter*>(widget->getLayoutParameter());
}

TEST(MirelLayoutManagersTest, LinearLayoutsPlaceTheirWidgetsAsNumpy) {
    for (const LinearCase& testCase : kLinearCases) {
        Layout* layout = Layout::create();
        // The type is set before children arrive, so that addChild supplies the linear parameter
        // edited below.
        layout->setLayoutType(testCase.vertical ? Layout::Type::VERTICAL : Layout::Type::HORIZONTAL);
        layout->setContentSize(Size(testCase.area[0], testCase.area[1]));
        // A plain node among the widgets is not placed and takes no room.
        Node* plain = Node::create();
        plain->setPosition(Vec2(7.0f, 9.0f));
        layout->addChild(plain, 0);
        std::vector<Widget*> widgets;
        for (const LinearChild& child : testCase.children) {
            Widget* widget = sizedWidget(child.anchor, child.size, child.scale);
            layout->addChild(widget, 0);
            auto* parameter = dynamic_cast<LinearLayoutParameter*>(widget->getLayoutParameter());
            ASSERT_NE(parameter, nullptr);
            parameter->setGravity(static_cast<LinearLayoutParameter::LinearGravity>(child.gravity));
            parameter->setMargin(Margin(child.margin[0], child.margin[1], child.margin[2], child.margin[3]));
            widgets.push_back(widget);
        }
        // Gravity and margins are read when the layout runs, so this has to follow the edits to
        // the parameters.
        layout->forceDoLayout();
        for (size_t i = 0; i < widgets.size(); ++i) {
            SCOPED_TRACE(testing::Message() << (testCase.vertical ? "column" : "row") << " child " << i);
            EXPECT_NEAR(widgets[i]->getPosition().x, testCase.children[i].expected[0], 1e-4f);
            EXPECT_NEAR(widgets[i]->getPosition().y, testCase.children[i].expected[1], 1e-4f);
        }
        EXPECT_EQ(plain->getPosition(), Vec2(7.0f, 9.0f));
    }
    // Three 100-high children with top margins of 10 in a 400-high column.
    EXPECT_EQ(kLinearCases[0].children[0].expected[1], 340.0f);
    // Checks the table rather than the layout. Each child takes 100 plus its margin of 10, so the
    // positions step down by 110: 340, 230, 120.
    EXPECT_EQ(kLinearCases[0].children[1].expected[1], 230.0f);
    EXPECT_EQ(kLinearCases[0].children[2].expected[1], 120.0f);
}

TEST(MirelLayoutManagersTest, TheLayoutTypeChoosesTheManager) {
    Layout* layout = Layout::create();
    layout->retain();
    // A new layout has no manager, which means that nothing arranges its children.
    EXPECT_EQ(layout->makeLayoutManager(), nullptr);
    layout->setLayoutType(Layout::Type::VERTICAL);
    // The type is read when the manager is made, so one layout can yield a different manager after
    // each change.
    EXPECT_NE(dynamic_cast<LinearVerticalLayoutManager*>(layout->makeLayoutManager()), nullptr);
    layout->setLayoutType(Layout::Type::HORIZONTAL);
    EXPECT_NE(dynamic_cast<LinearHorizontalLayoutManager*>(layout->makeLayoutManager()), nullptr);
    layout->setLayoutType(Layout::Type::RELATIVE);
    EXPECT_NE(dynamic_cast<RelativeLayoutManager*>(layout->makeLayoutManager()), nullptr);
    layout->release();
}

TEST(MirelLayoutManagersTest, BoxesAreLayoutsOfTheirType) {
    HBox* row = HBox::create(Size(120.0f, 30.0f));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getLayoutType(), Layout::Type::HORIZONTAL);
    EXPECT_EQ(row->getContentSize(), Size(120.0f, 30.0f));
    EXPECT_EQ(row->getDescription(), "HBox");
    VBox* column = VBox::create();
    EXPECT_EQ(column->getLayoutType(), Layout::Type::VERTICAL);
    EXPECT_EQ(column->getContentSize(), Size());
    EXPECT_EQ(VBox::create(Size(5.0f, 6.0f))->getContentSize(), Size(5.0f, 6.0f));
    EXPECT_EQ(RelativeBox::create()->getLayoutType(), Layout::Type::RELATIVE);
    EXPECT_EQ(RelativeBox::create(Size(8.0f, 9.0f))->getContentSize(), Size(8.0f, 9.0f));
    EXPECT_EQ(HBox::create()->getLayoutType(), Layout::Type::HORIZONTAL);

    // A box places what it is given.
    const float anchor[2] = {0.0f, 0.0f};
    const float size[2] = {40.0f, 10.0f};
    const float scale[2] = {1.0f, 1.0f};
    Widget* first = sizedWidget(anchor, size, scale);
    Widget* second = sizedWidget(anchor, size, scale);
    row->addChild(first);
    row->addChild(second);
    row->forceDoLayout();
    // The row fills from its top left corner. In a box 30 high, a widget 10 high anchored at its
    // bottom left gets y 30 - 10 = 20, and the second one starts where the first ends, at x 40.
    EXPECT_EQ(first->getPosition(), Vec2(0.0f, 20.0f));
    EXPECT_EQ(second->getPosition(), Vec2(40.0f, 20.0f));
}

// Provides a relative box, kept alive by its own reference, and two ways to fill it: one for plain
// neighbours and one for the widget whose placement is under test.
class MirelRelativeLayoutTest : public ::testing::Test {
protected:
    MirelRelativeLayoutTest() {
        box = RelativeBox::create(Size(kRelativeArea[0], kRelativeArea[1]));
        box->retain();
    }
    ~MirelRelativeLayoutTest() override { box->release(); }

    // Adds an unscaled widget without margins that others can refer to by name. An empty third
    // argument means that it is aligned to the parent alone.
    Widget* sibling(const std::string& name, Align align, const std::string& against) {
        const float scale[2] = {1.0f, 1.0f};
        Widget* widget = sizedWidget(kRelativeSiblingAnchor, kRelativeSiblingSize, scale);
        box->addChild(widget);
        relativeParameter(widget)->setRelativeName(name);
        relativeParameter(widget)->setAlign(align);
        relativeParameter(widget)->setRelativeToWidgetName(against);
        return widget;
    }

    // Adds the widget under test with the table's anchor, size, scale and margins. It gets no
    // relative name, so nothing is placed against it.
    Widget* placed(Align align, const std::string& against) {
        Widget* widget = sizedWidget(kRelativeAnchor, kRelativeSize, kRelativeScale);
        box->addChild(widget);
        RelativeLayoutParameter* parameter = relativeParameter(widget);
        parameter->setAlign(align);
        parameter->setRelativeToWidgetName(against);
        parameter->setMargin(Margin(kRelativeMargin[0], kRelativeMargin[1], kRelativeMargin[2], kRelativeMargin[3]));
        return widget;
    }

    RelativeBox* box = nullptr;
};

TEST_F(MirelRelativeLayoutTest, EveryAlignmentPlacesAsNumpy) {
    for (const RelativeCase& testCase : kRelativeCases) {
        SCOPED_TRACE(testing::Message() << "align " << testCase.align << (testCase.afterSibling ? " before R" : ""));
        // Leaves one widget named R in the box; one from an earlier case would make the name
        // ambiguous.
        box->removeAllChildren();
        Widget* widget = nullptr;
        if (testCase.afterSibling) {
            // Placed against a sibling that comes later: it waits for the second pass.
            widget = placed(static_cast<Align>(testCase.align), "R");
            sibling("R", Align::CENTER_IN_PARENT, "");
        } else {
            sibling("R", Align::CENTER_IN_PARENT, "");
            widget = placed(static_cast<Align>(testCase.align), "R");
        }
        box->forceDoLayout();
        EXPECT_NEAR(widget->getPosition().x, testCase.expected[0], 1e-4f);
        EXPECT_NEAR(widget->getPosition().y, testCase.expected[1], 1e-4f);
        // The manager marks a widget once it has a place, which also shows that a widget that had
        // to wait was not forgotten.
        EXPECT_TRUE(relativeParameter(widget)->isPut());
    }
}

TEST_F(MirelRelativeLayoutTest, UnplaceableWidgetsKeepTheirPositions) {
    // No sibling carries the name: at the origin plus the margin that alignment takes.
    Widget* stray = placed(Align::LOCATION_BELOW_CENTER, "nobody");
    // Placed against each other: neither can go first.
    Widget* a = sibling("A", Align::LOCATION_BELOW_LEFTALIGN, "B");
    // A waits for B and B waits for A, so no pass can place either. The layout has to give up on
    // them instead of going round for ever.
    Widget* b = sibling("B", Align::LOCATION_ABOVE_CENTER, "A");
    // Distinct positions set by hand, so that an untouched widget can be told from one placed at
    // the origin.
    a->setPosition(Vec2(11.0f, 12.0f));
    b->setPosition(Vec2(13.0f, 14.0f));
    // A widget child without a relative parameter keeps its place; the others are still placed.
    const float anchor[2] = {0.0f, 0.0f};
    const float size[2] = {10.0f, 10.0f};
    const float scale[2] = {1.0f, 1.0f};
    Widget* bare = sizedWidget(anchor, size, scale);
    box->addChild(bare);
    // Has to follow addChild, which supplies a relative parameter; this puts one of the base type
    // in its place.
    bare->setLayoutParameter(LayoutParameter::create());
    bare->setPosition(Vec2(3.0f, 4.0f));
    Widget* corner = sibling("C", Align::PARENT_RIGHT_BOTTOM, "");
    box->forceDoLayout();
    EXPECT_EQ(stray->getPosition(), Vec2(0.0f, -kRelativeMargin[1]));
    EXPECT_EQ(a->getPosition(), Vec2(11.0f, 12.0f));
    EXPECT_EQ(b->getPosition(), Vec2(13.0f, 14.0f));
    // Left unmarked, so a caller can tell that the position is not one the layout chose.
    EXPECT_FALSE(relativeParameter(a)->isPut());
    EXPECT_EQ(bare->getPosition(), Vec2(3.0f, 4.0f));
    // Shows that the circle and the bare widget did not stop the layout. The sibling has no
    // margin, so 30 and 20 are the distances from its anchor to its right side and its bottom.
    EXPECT_EQ(corner->getPosition(), Vec2(kRelativeArea[0] - 30.0f, 20.0f));
}

}  // namespace
}  // namespace mirel2d::ui
