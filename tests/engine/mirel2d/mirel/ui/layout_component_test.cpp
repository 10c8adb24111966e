/*
 * Checks how a layout component moves and sizes its owner node inside the owner's parent, and how
 * it keeps fractions, margins and edges in step. Tests call setters on a bound component, call
 * refreshLayout where placement by the stored rules is wanted, and read the result back from the
 * owner. Several setters recompute values that others have stored, so the order of calls matters:
 * an edge setter, for one, overwrites margins given before it. Other tests cover components
 * without an owner or parent, nested components, design sizes and cloning.
 */
#include "engine/mirel2d/mirel/ui/layout_component.h"

#include <gtest/gtest.h>

#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/ui/helper.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d::ui {
namespace {

using HEdge = LayoutComponent::HorizontalEdge;
using VEdge = LayoutComponent::VerticalEdge;

// Holds the small tree the fixture's tests work on. With its anchor in the middle the owner starts
// with 30 free on the left (50 - 20), 130 on the right (200 - 70), 20 below and 60 above; these
// are the margins a refresh derives from this geometry.
class MirelLayoutComponentTest : public ::testing::Test {
protected:
    MirelLayoutComponentTest() {
        parent = Node::create();
        // The destructor gives this reference back. It keeps the parent, and through it the owner,
        // alive for the whole test.
        parent->retain();
        parent->setContentSize(Size(200.0f, 100.0f));
        owner = Node::create();
        owner->setContentSize(Size(40.0f, 20.0f));
        owner->setAnchorPoint(Vec2(0.5f, 0.5f));
        owner->setPosition(Vec2(50.0f, 30.0f));
        parent->addChild(owner);
        component = LayoutComponent::bindLayoutComponent(owner);
    }
    ~MirelLayoutComponentTest() override { parent->release(); }

    Node* parent = nullptr;
    // Borrowed, like the component: the fixture releases neither, since the parent holds the owner
    // and the owner holds its component.
    Node* owner = nullptr;
    LayoutComponent* component = nullptr;
};

TEST_F(MirelLayoutComponentTest, ANodeHasOneComponentUnderTheLayoutName) {
    EXPECT_EQ(component->getName(), "__ui_layout");
    EXPECT_EQ(owner->getComponent("__ui_layout"), component);
    // Binding again must find the existing component by its name and return it; a second one would
    // leave two sets of rules for one node.
    EXPECT_EQ(LayoutComponent::bindLayoutComponent(owner), component);
    EXPECT_EQ(component->getOwner(), owner);
    EXPECT_EQ(component->getSize(), Size(40.0f, 20.0f));
    EXPECT_EQ(component->getAnchorPosition(), Vec2(0.5f, 0.5f));
}

// Covers two stages of incompleteness: a component with no owner at all, then one whose owner has
// no parent.
TEST(MirelLayoutComponentAloneTest, WithoutAnOwnerOrParentSettersOnlyStore) {
    LayoutComponent* alone = LayoutComponent::create();
    alone->setPositionPercentX(0.5f);
    alone->setPercentWidth(0.25f);
    alone->setHorizontalEdge(HEdge::Right);
    alone->setSize(Size(10.0f, 10.0f));
    alone->refreshLayout();
    EXPECT_EQ(alone->getPositionPercentX(), 0.5f);
    EXPECT_EQ(alone->getPercentWidth(), 0.25f);
    EXPECT_EQ(alone->getHorizontalEdge(), HEdge::Right);
    // The size is read from the owner, so without one setSize has nowhere to put 10 by 10 and the
    // getter answers with an empty size.
    EXPECT_EQ(alone->getSize(), Size());
    EXPECT_EQ(alone->getPosition(), Vec2());

    Node* orphan = Node::create();
    orphan->setPosition(Vec2(5.0f, 6.0f));
    LayoutComponent* component = LayoutComponent::bindLayoutComponent(orphan);
    component->setPositionPercentX(0.5f);
    component->setPercentWidth(0.5f);
    component->setPositionPercentXEnabled(true);
    component->refreshLayout();
    // A fraction needs a parent's size to become a position, so the node stays where it was even
    // with the percentage on and a refresh asked for.
    EXPECT_EQ(orphan->getPosition(), Vec2(5.0f, 6.0f));
    EXPECT_EQ(component->getLeftMargin(), 0.0f);
    // Without a parent the size is the owner's and nothing more.
    component->setSize(Size(30.0f, 8.0f));
    EXPECT_EQ(orphan->getContentSize(), Size(30.0f, 8.0f));
    EXPECT_EQ(component->getPercentWidth(), 0.5f);
}

// The calls build on each other: each expected number depends on the size and position left by the
// steps before it.
TEST_F(MirelLayoutComponentTest, SettersMoveSizeAndRefreshTheMargins) {
    // Moves the owner though the percentage is not in use.
    component->setPositionPercentX(0.25f);
    EXPECT_FALSE(component->isPositionPercentXEnabled());
    EXPECT_EQ(owner->getPosition().x, 50.0f);
    // Half of 200 puts the anchor at x 100. The owner is 40 wide, so it covers 80 to 120 and
    // leaves 80 on both sides.
    component->setPositionPercentX(0.5f);
    EXPECT_EQ(owner->getPosition().x, 100.0f);
    EXPECT_EQ(component->getLeftMargin(), 80.0f);
    EXPECT_EQ(component->getRightMargin(), 80.0f);
    // 0.8 of 100 is y 80; with a height of 20 the owner covers 70 to 90, which leaves 70 below and
    // 10 above.
    component->setPositionPercentY(0.8f);
    EXPECT_EQ(owner->getPosition().y, 80.0f);
    EXPECT_EQ(component->getBottomMargin(), 70.0f);
    EXPECT_EQ(component->getTopMargin(), 10.0f);
    // The width becomes 100 while the anchor stays at x 100, so the owner now covers 50 to 150 and
    // the left margin shrinks from 80 to 50.
    component->setPercentWidth(0.5f);
    EXPECT_EQ(owner->getContentSize(), Size(100.0f, 20.0f));
    EXPECT_EQ(component->getLeftMargin(), 50.0f);
    component->setPercentContentSize(Vec2(0.125f, 0.25f));
    EXPECT_EQ(owner->getContentSize(), Size(25.0f, 25.0f));
    // The opposite direction: an absolute size is turned into fractions of the parent, 50 / 200
    // and 25 / 100.
    component->setSize(Size(50.0f, 25.0f));
    EXPECT_EQ(component->getPercentWidth(), 0.25f);
    EXPECT_EQ(component->getPercentHeight(), 0.25f);
    // Setting one dimension keeps the other, here the height of 25, and updates the fraction of
    // its own axis.
    component->setSizeWidth(100.0f);
    EXPECT_EQ(owner->getContentSize(), Size(100.0f, 25.0f));
    EXPECT_EQ(component->getPercentWidth(), 0.5f);
    component->setSizeHeight(50.0f);
    EXPECT_EQ(component->getPercentHeight(), 0.5f);
    // Edges take the fraction from where the owner is.
    owner->setPosition(Vec2(150.0f, 25.0f));
    // The owner is 100 wide around x 150, so its right side touches the parent's at 200: the
    // fraction is 150 / 200 and the right margin 0.
    component->setHorizontalEdge(HEdge::Right);
    EXPECT_EQ(component->getPositionPercentX(), 0.75f);
    EXPECT_EQ(component->getRightMargin(), 0.0f);
    component->setVerticalEdge(VEdge::Top);
    EXPECT_EQ(component->getPositionPercentY(), 0.25f);
    component->setUsingPercentContentSize(true);
    EXPECT_TRUE(component->getUsingPercentContentSize());
    // Stretching the width alone is enough to end the use of a percentage content size.
    component->setStretchWidthEnabled(true);
    EXPECT_FALSE(component->getUsingPercentContentSize());
}

// Two settings that would both decide the same value cannot be on together; the later call wins.
// Percentage size excludes stretch on the same axis, and a percentage position excludes an edge,
// checked in both directions for both axes.
TEST_F(MirelLayoutComponentTest, SettersKeepTheirExclusions) {
    component->setPercentWidthEnabled(true);
    component->setStretchWidthEnabled(true);
    EXPECT_FALSE(component->isPercentWidthEnabled());
    component->setPercentWidthEnabled(true);
    EXPECT_FALSE(component->isStretchWidthEnabled());
    component->setPercentHeightEnabled(true);
    component->setStretchHeightEnabled(true);
    EXPECT_FALSE(component->isPercentHeightEnabled());
    component->setPercentHeightEnabled(true);
    EXPECT_FALSE(component->isStretchHeightEnabled());
    component->setPositionPercentXEnabled(true);
    component->setHorizontalEdge(HEdge::Left);
    EXPECT_FALSE(component->isPositionPercentXEnabled());
    component->setPositionPercentXEnabled(true);
    EXPECT_EQ(component->getHorizontalEdge(), HEdge::None);
    component->setPositionPercentYEnabled(true);
    component->setVerticalEdge(VEdge::Bottom);
    EXPECT_FALSE(component->isPositionPercentYEnabled());
    component->setPositionPercentYEnabled(true);
    EXPECT_EQ(component->getVerticalEdge(), VEdge::None);
    // None leaves the percentage on.
    component->setHorizontalEdge(HEdge::None);
    EXPECT_TRUE(component->isPositionPercentXEnabled());
}

// Fractions of a parent that has no width are set to zero instead of being divided out, while the
// height axis goes on working as usual.
TEST_F(MirelLayoutComponentTest, AParentOfWidthZeroGivesFractionsOfZero) {
    parent->setContentSize(Size(0.0f, 100.0f));
    component->setPositionPercentX(0.4f);
    component->setPositionPercentXEnabled(true);
    owner->setPosition(Vec2(50.0f, 30.0f));
    // The edge setter recomputes the fraction from the owner's x. With a width of zero it becomes
    // 0, and as the percentage position is on, the owner is moved from x 50 to 0.
    component->setHorizontalEdge(HEdge::None);
    EXPECT_EQ(component->getPositionPercentX(), 0.0f);
    EXPECT_EQ(owner->getPosition(), Vec2(0.0f, 30.0f));
    component->setPercentWidthEnabled(true);
    component->setSize(Size(40.0f, 20.0f));
    EXPECT_EQ(component->getPercentWidth(), 0.0f);
    // With the percentage width on, the fraction of zero also overrides the 40 asked for. The
    // height is kept, and its fraction is 20 / 100.
    EXPECT_EQ(owner->getContentSize(), Size(0.0f, 20.0f));
    EXPECT_EQ(component->getPercentHeight(), 0.2f);
}

// Runs the horizontal rules through a table. Left gives 10 + 20 = 30, Right gives 200 - 30 - 20 =
// 150, and Center with stretch gives a width of 200 - 10 - 30 = 160 and x 10 + 80 = 90. With
// percentOnly set, the edge rows keep x 50, but a percentage position still applies.
TEST_F(MirelLayoutComponentTest, RefreshPlacesByEdgesPercentagesAndStretch) {
    struct Case {
        HEdge edge;
        bool stretch, percentSize, percentPosition, percentOnly;
        float expectedX, expectedWidth;
    };
    // Left margin 10, right margin 30, percent width 0.2, position percent 0.75 in a 200-wide parent;
    // the owner starts 40 wide at x 50 with anchor 0.5.
    const Case cases[] = {
        {HEdge::None, false, false, false, false, 50.0f, 40.0f},
        {HEdge::None, false, true, true, false, 150.0f, 40.0f},
        {HEdge::None, true, false, false, false, 30.0f, 40.0f},
        {HEdge::None, true, false, true, true, 150.0f, 40.0f},
        {HEdge::Left, false, false, false, false, 30.0f, 40.0f},
        {HEdge::Left, false, true, false, false, 30.0f, 40.0f},
        {HEdge::Right, false, false, false, false, 150.0f, 40.0f},
        {HEdge::Right, true, false, false, false, 150.0f, 40.0f},
        {HEdge::Center, true, false, false, false, 90.0f, 160.0f},
        {HEdge::Center, false, true, false, false, 150.0f, 40.0f},
        {HEdge::Left, false, true, false, true, 50.0f, 40.0f},
        {HEdge::Right, true, false, false, true, 50.0f, 40.0f},
        {HEdge::Center, true, false, false, true, 50.0f, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << static_cast<int>(c.edge) << " stretch " << c.stretch
                                        << " percent " << c.percentSize << " position " << c.percentPosition << " only "
                                        << c.percentOnly);
        owner->setContentSize(Size(40.0f, 20.0f));
        owner->setPosition(Vec2(50.0f, 30.0f));
        // A new component for each row, so that no flag, edge or fraction of the row before
        // carries over. The old one has to go first because both use the same name.
        LayoutComponent* fresh = LayoutComponent::create();
        owner->removeComponent("__ui_layout");
        owner->addComponent(fresh);
        fresh->setLeftMargin(10.0f);
        fresh->setRightMargin(30.0f);
        fresh->setHorizontalEdge(c.edge);
        // Setting the edge refreshed the margins from the owner's place, to 30 and 130, so the
        // table's 10 and 30 have to be stored again.
        fresh->setLeftMargin(10.0f);
        fresh->setRightMargin(30.0f);
        fresh->setStretchWidthEnabled(c.stretch);
        fresh->setPercentWidthEnabled(c.percentSize);
        if (c.stretch || c.percentSize) {
            // 0.2 of 200 is 40, the starting width, so a row that applies the percentage also
            // expects 40.
            fresh->setPercentWidth(0.2f);
            owner->setContentSize(Size(40.0f, 20.0f));
        }
        fresh->setPositionPercentX(0.75f);
        // The fraction just set moved the owner to x 150 and refreshed the margins to 130 and 30.
        // Both are put back so that the refresh starts from the state the table describes.
        owner->setPosition(Vec2(50.0f, 30.0f));
        fresh->setLeftMargin(10.0f);
        fresh->setRightMargin(30.0f);
        if (c.percentPosition) {
            // Switched on only for rows that ask for it, since turning it on resets the edge to
            // None.
            fresh->setPositionPercentXEnabled(true);
        }
        fresh->setPercentOnlyEnabled(c.percentOnly);
        fresh->refreshLayout();
        EXPECT_FLOAT_EQ(owner->getPosition().x, c.expectedX);
        EXPECT_FLOAT_EQ(owner->getContentSize().width, c.expectedWidth);
    }
}

TEST_F(MirelLayoutComponentTest, StretchMarginsWiderThanTheParentGiveWidthZero) {
    component->setHorizontalEdge(HEdge::Center);
    component->setStretchWidthEnabled(true);
    // Margins come after the edge and the stretch flag; an edge set later would replace them with
    // values taken from the owner's place.
    component->setLeftMargin(150.0f);
    component->setRightMargin(100.0f);
    component->setVerticalEdge(VEdge::Center);
    component->setStretchHeightEnabled(true);
    component->setBottomMargin(20.0f);
    component->setTopMargin(30.0f);
    component->refreshLayout();
    // Across, 200 - 150 - 100 is negative and is held at 0, which leaves x at the left margin of
    // 150. Upwards, 100 - 20 - 30 leaves a height of 50 centred at 20 + 25 = 45.
    EXPECT_EQ(owner->getContentSize(), Size(0.0f, 50.0f));
    EXPECT_EQ(owner->getPosition(), Vec2(150.0f, 45.0f));
    component->setActiveEnabled(false);
    parent->setContentSize(Size(400.0f, 300.0f));
    // An inactive component ignores the refresh. An active one would stretch the owner to 400 -
    // 250 = 150 by 300 - 50 = 250.
    component->refreshLayout();
    EXPECT_EQ(owner->getContentSize(), Size(0.0f, 50.0f));
}

TEST_F(MirelLayoutComponentTest, TheRefreshRunsTheChildrensComponentsUnderTheSwitch) {
    Node* grandchild = Node::create();
    grandchild->setAnchorPoint(Vec2());
    owner->addChild(grandchild);
    LayoutComponent* inner = LayoutComponent::bindLayoutComponent(grandchild);
    inner->setPercentWidthEnabled(true);
    // Takes effect at once: half of the owner's 40 makes the grandchild 20 wide.
    inner->setPercentWidth(0.5f);
    component->setHorizontalEdge(HEdge::Center);
    component->setStretchWidthEnabled(true);
    component->setLeftMargin(20.0f);
    component->setRightMargin(20.0f);

    // With the switch off the refreshed component still stretches its own owner to 160, but the
    // grandchild keeps 20 instead of following to 80. The switch belongs to no single component,
    // so it has to be on again before the test ends.
    Helper::changeLayoutSystemActiveState(false);
    component->refreshLayout();
    EXPECT_EQ(owner->getContentSize().width, 160.0f);
    EXPECT_EQ(grandchild->getContentSize().width, 20.0f);
    Helper::changeLayoutSystemActiveState(true);
    // A new parent width changes the owner's to 240 - 40 = 200, so the grandchild's 100 can only
    // be half of the new width.
    parent->setContentSize(Size(240.0f, 100.0f));
    component->refreshLayout();
    EXPECT_EQ(owner->getContentSize().width, 200.0f);
    EXPECT_EQ(grandchild->getContentSize().width, 100.0f);
}

// The parent is 200 by 100 but designed for 100 by 50. Left and Bottom keep a position, Right and
// Top add the growth (10 + 100, 8 + 50), and Center or a percentage position scales it by 2.
TEST_F(MirelLayoutComponentTest, PositionsAdaptToTheParentsDesignSize) {
    Node* grand = Node::create();
    grand->addChild(parent);
    LayoutComponent* parentComponent = LayoutComponent::bindLayoutComponent(parent);
    parentComponent->setDesignSize(Size(100.0f, 50.0f));
    struct Case {
        HEdge h;
        VEdge v;
        bool percent;
        Vec2 expected;
    };
    const Case cases[] = {
        {HEdge::None, VEdge::None, false, Vec2(10.0f, 8.0f)},
        {HEdge::None, VEdge::None, true, Vec2(20.0f, 16.0f)},
        {HEdge::Left, VEdge::Bottom, false, Vec2(10.0f, 8.0f)},
        {HEdge::Right, VEdge::Top, false, Vec2(110.0f, 58.0f)},
        {HEdge::Center, VEdge::Center, false, Vec2(20.0f, 16.0f)},
    };
    for (const Case& c : cases) {
        // Percentages are set before the edges: None leaves them on for the second row, and the
        // rows after it switch them off first.
        component->setPositionPercentXEnabled(c.percent);
        component->setPositionPercentYEnabled(c.percent);
        component->setHorizontalEdge(c.h);
        component->setVerticalEdge(c.v);
        Vec2 position(10.0f, 8.0f);
        // Changes the vector passed in; the owner itself is not moved by the values checked here.
        component->adaptPositionToParent(position);
        EXPECT_EQ(position, c.expected);
    }
    // A parent without a design size (a clone's) leaves the scaled axes alone.
    parentComponent->setDesignSize(Size(0.0f, 50.0f));
    Vec2 position(10.0f, 8.0f);
    component->adaptPositionToParent(position);
    // The design width of 0 cannot serve as a divisor, so x stays 10, while y is still scaled by
    // 100 / 50. The Center edges of the last row are still in force.
    EXPECT_EQ(position, Vec2(10.0f, 16.0f));
    grand->removeChild(parent);
}

TEST_F(MirelLayoutComponentTest, ClonesCarryEverySettingButTheDesignSize) {
    // Edges first, because setting them would replace the margins stored below.
    component->setHorizontalEdge(HEdge::Right);
    component->setVerticalEdge(VEdge::Center);
    component->setLeftMargin(1.0f);
    component->setRightMargin(2.0f);
    component->setBottomMargin(3.0f);
    component->setTopMargin(4.0f);
    component->setStretchHeightEnabled(true);
    component->setPercentWidthEnabled(true);
    component->setDesignSize(Size(30.0f, 40.0f));
    component->setPercentOnlyEnabled(true);
    Widget* widget = Widget::create();
    LayoutComponent* widgetComponent = LayoutComponent::bindLayoutComponent(widget);
    widgetComponent->setPositionPercentYEnabled(true);
    widgetComponent->setDesignSize(Size(5.0f, 5.0f));
    // Plain nodes and widgets are cloned by their own code, so both are checked. The cast gives
    // the braced list a single element type, which the loop needs.
    for (Node* copy : {owner->clone(), static_cast<Node*>(widget->clone())}) {
        auto* cloned = dynamic_cast<LayoutComponent*>(copy->getComponent("__ui_layout"));
        ASSERT_NE(cloned, nullptr);
        EXPECT_EQ(cloned->getDesignSize(), Size());
        // The copy needs a component of its own that points at the copy; one still tied to the
        // original would move the wrong node.
        EXPECT_EQ(cloned->getOwner(), copy);
    }
    auto* ownerCopy = dynamic_cast<LayoutComponent*>(owner->clone()->getComponent("__ui_layout"));
    EXPECT_EQ(ownerCopy->getHorizontalEdge(), HEdge::Right);
    EXPECT_EQ(ownerCopy->getVerticalEdge(), VEdge::Center);
    EXPECT_EQ(ownerCopy->getRightMargin(), 2.0f);
    EXPECT_EQ(ownerCopy->getTopMargin(), 4.0f);
    EXPECT_TRUE(ownerCopy->isStretchHeightEnabled());
    EXPECT_TRUE(ownerCopy->isPercentWidthEnabled());
    auto* widgetCopy = dynamic_cast<LayoutComponent*>(widget->clone()->getComponent("__ui_layout"));
    EXPECT_TRUE(widgetCopy->isPositionPercentYEnabled());
}

}  // namespace
}  // namespace mirel2d::ui
