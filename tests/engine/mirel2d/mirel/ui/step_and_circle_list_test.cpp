#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/mirel2d/mirel/ui/circle_list_view.h"
#include "engine/mirel2d/mirel/ui/step_list_view.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/engine/mirel2d/mirel/ui/list_items.h"

namespace mirel2d::ui {
namespace {

using list_items::item;
using list_items::tags;
using ScrollEvent = ScrollView::EventType;
constexpr float kFrame = 1.0f / 60.0f;

class MirelCircleListViewTest : public ::testing::Test {
protected:
    // Five 60-high items in a 200-high view.
    MirelCircleListViewTest() {
        list = CircleListView::create();
        list->retain();
        list->setContentSize(Size(100, 200));
        for (int32_t i = 0; i < 5; ++i) {
            list->pushBackCustomItem(item(40, 60, i));
        }
        list->addEventListener([this](Ref*, ScrollEvent type) { events.push_back(type); });
        list->doLayout();
        events.clear();
    }
    ~MirelCircleListViewTest() override { list->release(); }
    long count(ScrollEvent type) const { return std::count(events.begin(), events.end(), type); }

    CircleListView* list = nullptr;
    std::vector<ScrollEvent> events;
};

TEST_F(MirelCircleListViewTest, ItemsGoRoundWhileDragged) {
    EXPECT_EQ(list->getDescription(), "ListView");
    Layout* container = list->getInnerContainer();
    // At the top the content's bottom is 100 below the view's; the first item fills 140..200.
    EXPECT_FLOAT_EQ(container->getPositionY(), -100.0f);
    // Up by 100 while the first item still shows: held at the bottom end.
    EXPECT_FALSE(list->scrollInnerBy(0.0f, 110.0f));
    EXPECT_EQ(count(ScrollEvent::SCROLL_TO_BOTTOM), 1);
    EXPECT_FLOAT_EQ(container->getPositionY(), 0.0f);
    EXPECT_EQ(tags(list), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    // Now the first item is wholly above the top: further up moves it to the end, without an
    // edge event, and the others stay where they were.
    events.clear();
    const float secondTop = list->getItem(1)->getTopBoundary();
    EXPECT_TRUE(list->scrollInnerBy(0.0f, 10.0f));
    EXPECT_EQ(tags(list), (std::vector<int32_t>{1, 2, 3, 4, 0}));
    EXPECT_FLOAT_EQ(list->getItem(0)->getTopBoundary() + container->getPositionY(), secondTop + 10.0f);
    EXPECT_EQ(count(ScrollEvent::SCROLL_TO_BOTTOM), 0);
    // Down: once the last item has left past the bottom it comes back to the front.
    for (int step = 0; step < 11; ++step) {
        EXPECT_TRUE(list->scrollInnerBy(0.0f, -10.0f)) << step;
        if (step == 4) {
            EXPECT_EQ(tags(list), (std::vector<int32_t>{0, 1, 2, 3, 4}));
        }
    }
    EXPECT_EQ(tags(list), (std::vector<int32_t>{4, 0, 1, 2, 3}));
    EXPECT_EQ(count(ScrollEvent::SCROLL_TO_TOP), 0);
    // Every move sends the scrolling event first, and so does the size check of the refresh after
    // each of the three recycles.
    EXPECT_EQ(count(ScrollEvent::SCROLLING), 12 + 3);
    EXPECT_NE(dynamic_cast<CircleListView*>(list->clone()), nullptr);
}

TEST(MirelCircleListViewEmptyTest, AnEmptyCircleStaysPut) {
    CircleListView* list = CircleListView::create();
    list->setContentSize(Size(100, 200));
    list->doLayout();
    std::vector<ScrollEvent> events;
    list->addEventListener([&events](Ref*, ScrollEvent type) { events.push_back(type); });
    EXPECT_FALSE(list->scrollInnerBy(0.0f, 15.0f));
    EXPECT_NE(std::find(events.begin(), events.end(), ScrollEvent::SCROLL_TO_BOTTOM), events.end());
    events.clear();
    EXPECT_FALSE(list->scrollInnerBy(0.0f, -15.0f));
    EXPECT_NE(std::find(events.begin(), events.end(), ScrollEvent::SCROLL_TO_TOP), events.end());
    EXPECT_FLOAT_EQ(list->getInnerContainer()->getPositionY(), 0.0f);
}

class MirelStepListViewTest : public ::testing::Test {
protected:
    // Five 40-high items, 10 apart, in a 200-high view with the pointer at y 120.
    MirelStepListViewTest() {
        list = StepListView::create();
        list->retain();
        list->setContentSize(Size(100, 200));
        list->setItemsMargin(10.0f);
        for (int32_t i = 0; i < 5; ++i) {
            list->pushBackCustomItem(item(40, 40, i));
        }
        list->SetPointer(Vec2(50, 120));
        list->addEventListener([this](Ref*, ListView::EventType type) { events.push_back(type); });
    }
    ~MirelStepListViewTest() override { list->release(); }

    // The pointer's y minus the centre of real item j, in the view's space.
    float offsetFromPointer(int32_t j) const {
        Widget* real = list->getItem(list->getHeadSpacerCount() + j);
        const float centre = real->getBottomBoundary() + 20.0f + list->getInnerContainer()->getPositionY();
        return 120.0f - centre;
    }
    void settle() {
        for (int frame = 0; frame < 120 && list->isAutoScrolling(); ++frame) {
            list->update(kFrame);
        }
    }

    StepListView* list = nullptr;
    std::vector<ListView::EventType> events;
};

TEST_F(MirelStepListViewTest, InitialisingAddsSpacersAndPutsTheItemOnThePointer) {
    EXPECT_EQ(list->getLastItemIndex(), 4);
    list->InitialForStep(0);
    EXPECT_EQ(list->getHeadSpacerCount(), 1);
    EXPECT_EQ(list->getLastItemIndex(), 5);
    ASSERT_EQ(list->getItems().size(), 7u);
    // 200 − 120 − 20 − 10 above, 120 − 20 − 10 below.
    EXPECT_EQ(list->getItem(0)->getContentSize(), Size(40, 50));
    EXPECT_EQ(list->getItem(-1)->getContentSize(), Size(40, 90));
    EXPECT_FLOAT_EQ(offsetFromPointer(0), 0.0f);
    // Reaching the very top or bottom puts the first or last real item on the pointer.
    list->jumpToBottom();
    EXPECT_FLOAT_EQ(offsetFromPointer(4), 0.0f);
    list->jumpToTop();
    EXPECT_FLOAT_EQ(offsetFromPointer(0), 0.0f);

    StepListView* other = StepListView::create();
    other->setContentSize(Size(100, 200));
    for (int32_t i = 0; i < 5; ++i) {
        other->pushBackCustomItem(item(40, 40, i));
    }
    other->SetPointer(Vec2(50, 120));
    other->InitialForStep(3);
    const float centre = other->getItem(4)->getBottomBoundary() + 20.0f + other->getInnerContainer()->getPositionY();
    EXPECT_FLOAT_EQ(centre, 120.0f);
}

TEST_F(MirelStepListViewTest, HorizontalOrEmptyListsAreNotInitialised) {
    list->setDirection(ScrollView::Direction::HORIZONTAL);
    list->InitialForStep(0);
    EXPECT_EQ(list->getItems().size(), 5u);
    StepListView* empty = StepListView::create();
    empty->InitialForStep(0);
    EXPECT_TRUE(empty->getItems().empty());
    // Widgets added by the list's plain forms are not real items: nothing to point at.
    StepListView* plain = StepListView::create();
    plain->ListView::pushBackCustomItem(item(40, 40, 0));
    plain->ListView::addChild(item(40, 40, 1));
    EXPECT_EQ(plain->getLastItemIndex(), -1);
    plain->InitialForStep(0);
    EXPECT_EQ(plain->getItems().size(), 2u);
}

TEST_F(MirelStepListViewTest, EndingADragSnapsTheNearestItemOntoThePointer) {
    list->InitialForStep(0);
    Layout* container = list->getInnerContainer();
    // Dragged up by 70: item 1's centre is 20 above the pointer, item 2's 30 below.
    container->setPositionY(container->getPositionY() + 70.0f);
    list->endRecordSlidAction();
    EXPECT_EQ(list->getCurSelectedIndex(), 1);
    EXPECT_EQ(events, (std::vector<ListView::EventType>{ListView::EventType::ON_SELECTED_ITEM_END}));
    settle();
    EXPECT_NEAR(offsetFromPointer(1), 0.0f, 1e-3f);
    // Half way between items 1 and 2: the upper one is kept, and as it is the selection, no event.
    container->setPositionY(container->getPositionY() + 25.0f);
    list->endRecordSlidAction();
    EXPECT_EQ(list->getCurSelectedIndex(), 1);
    EXPECT_EQ(events.size(), 1u);
    settle();
    EXPECT_NEAR(offsetFromPointer(1), 0.0f, 1e-3f);
    // Only real items can be selected: the spacers' indices are refused.
    list->selectPointedItem(5);
    list->selectPointedItem(6);
    list->selectPointedItem(-1);
    EXPECT_EQ(list->getCurSelectedIndex(), 1);
    list->selectPointedItem(4);
    EXPECT_EQ(list->getCurSelectedIndex(), 4);
    settle();
    EXPECT_NEAR(offsetFromPointer(4), 0.0f, 1e-3f);
}

TEST_F(MirelStepListViewTest, ItemsAddedLaterGoBetweenTheSpacers) {
    list->InitialForStep(0);
    list->pushBackCustomItem(item(40, 40, 5));
    list->insertCustomItem(item(40, 40, 6), 0);
    list->insertCustomItem(item(40, 40, 7), 9);
    // The spacers are plain widgets, tagged -1.
    EXPECT_EQ(tags(list), (std::vector<int32_t>{-1, 6, 0, 1, 2, 3, 4, 5, -1}));
    EXPECT_EQ(list->getLastItemIndex(), 7);
    list->removeChild(list->getItem(1));
    EXPECT_EQ(list->getLastItemIndex(), 6);
    list->removeAllItems();
    EXPECT_EQ(list->getHeadSpacerCount(), 0);
    EXPECT_EQ(list->getLastItemIndex(), -1);
}

TEST_F(MirelStepListViewTest, AReleasedDragSnapsThroughTheViewsOwnTouches) {
    zubo::testing::UiWindow window;
    list->InitialForStep(0);
    window.scene->root->addChild(list);
    // Dragged up by about 100: item 2's centre is nearest the pointer.
    ASSERT_TRUE(window.began(1, 50, 60));
    for (int step = 1; step <= 5; ++step) {
        window.moved(1, 50, 60.0f + 20.0f * static_cast<float>(step));
    }
    window.ended(1, 50, 160);
    EXPECT_EQ(list->getCurSelectedIndex(), 2);
    EXPECT_EQ(events, (std::vector<ListView::EventType>{ListView::EventType::ON_SELECTED_ITEM_END}));
    settle();
    EXPECT_NEAR(offsetFromPointer(2), 0.0f, 1e-3f);
    list->removeFromParent();
}

}  // namespace
}  // namespace mirel2d::ui
