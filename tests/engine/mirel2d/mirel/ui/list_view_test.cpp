/*
 * Builds small lists of tagged widgets and reads the tags back, so that a list's order can be
 * compared as a plain vector after inserting, removing, turning or dragging. Layout is lazy here:
 * gravity, margin and direction are set first, and doLayout() or refreshView() must run before
 * sizes and boundaries are read. The later tests cover a virtual list, where a few widgets stand
 * for many entries and move from one end to the other as the current index changes. The last test
 * sends touches through a window to check which item becomes selected.
 */
#include "engine/mirel2d/mirel/ui/list_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/engine/mirel2d/mirel/ui/list_items.h"

namespace mirel2d::ui {
namespace {

using list_items::item;
using list_items::tags;
using zubo::testing::CapturedMirelLog;
using zubo::testing::UiWindow;
using ScrollEvent = ScrollView::EventType;
using Gravity = ListView::Gravity;
using LinearGravity = LinearLayoutParameter::LinearGravity;

// Items are tagged 0 to count - 1 in insertion order, so a tag names the widget's original place
// even after it has moved. No layout is run here, so a caller that reads positions has to ask for
// one first.
ListView* listOf(const Size& size, int count, float itemHeight) {
    ListView* list = ListView::create();
    list->setContentSize(size);
    for (int i = 0; i < count; ++i) {
        list->pushBackCustomItem(item(40.0f, itemHeight, i));
    }
    return list;
}

// Gives null when the widget's layout parameter is missing or of another kind. The tests
// dereference the result without checking it, so they call this only after the list has been laid
// out.
LinearLayoutParameter* linearOf(Widget* widget) {
    return dynamic_cast<LinearLayoutParameter*>(widget->getLayoutParameter());
}

TEST(MirelListViewTest, ItemsAreFoundFromEitherEnd) {
    CapturedMirelLog log;
    ListView* list = listOf(Size(100, 100), 3, 20.0f);
    EXPECT_EQ(list->getDescription(), "ListView");
    EXPECT_EQ(list->getLayoutType(), Layout::Type::VERTICAL);
    EXPECT_TRUE(list->isTouchEnabled());
    EXPECT_FALSE(list->isPropagateTouchEvents());
    // Negative indexes count back from the end. With three items, -1 is 3 - 1 = 2 and -3 is 0, so
    // the accepted range is -3 to 2.
    const struct {
        int32_t index;
        int32_t tag;
    } found[] = {{0, 0}, {2, 2}, {-1, 2}, {-3, 0}, {-2, 1}};
    for (const auto& entry : found) {
        ASSERT_NE(list->getItem(entry.index), nullptr) << entry.index;
        EXPECT_EQ(list->getItem(entry.index)->getTag(), entry.tag) << entry.index;
    }
    // 3 and -4 are the first indexes outside that range on either side, and both give null rather
    // than wrapping round.
    EXPECT_EQ(list->getItem(3), nullptr);
    EXPECT_EQ(list->getItem(-4), nullptr);
    EXPECT_EQ(list->getIndex(list->getItem(1)), 1);
    EXPECT_EQ(list->getIndex(nullptr), -1);
    // A widget that was never added is answered in the same way as null, with -1.
    EXPECT_EQ(list->getIndex(item(1, 1)), -1);
    EXPECT_EQ(list->getChildrenCount(), 3);

    // Inserting: at the front, at the very end, and refused past it (a script's bad index).
    list->insertCustomItem(item(40, 20, 10), 0);
    // The first insertion made four items, so index 4 equals the size and appends. The list then
    // holds five, which puts 6 past the end. Insertion takes -1 as invalid, although getItem reads
    // it as the last item.
    list->insertCustomItem(item(40, 20, 11), 4);
    list->insertCustomItem(item(40, 20, 12), 6);
    list->insertCustomItem(item(40, 20, 13), -1);
    EXPECT_EQ(tags(list), (std::vector<int32_t>{10, 0, 1, 2, 11}));
    EXPECT_EQ(list->getChildrenCount(), 5);

    // Default items need a model.
    list->pushBackDefaultItem();
    // Without a model both default-item calls leave the list as it was, so the size stays at 5.
    list->insertDefaultItem(0);
    EXPECT_EQ(list->getItems().size(), 5u);
    // A null model is reported in the log once and does not become the model.
    list->setItemModel(nullptr);
    EXPECT_EQ(log.Count("Can't set a nullptr to item model!"), 1u);
    list->setItemModel(item(40, 20, 20));
    list->pushBackDefaultItem();
    list->insertDefaultItem(1);
    // The push makes six items and the insertion at 1 makes seven, so 8 is past the end and adds
    // nothing.
    list->insertDefaultItem(8);
    EXPECT_EQ(tags(list), (std::vector<int32_t>{10, 20, 0, 1, 2, 11, 20}));
    // The list receives copies of the model, never the model itself, which is why one model can
    // fill several places.
    EXPECT_NE(list->getItem(1), list->getItemModel());

    list->removeItem(0);
    list->removeLastItem();
    // Removal does not count from the end either: -1 and 9 both leave the four remaining items
    // alone.
    list->removeItem(-1);
    list->removeItem(9);
    EXPECT_EQ(tags(list), (std::vector<int32_t>{20, 0, 1, 2}));
    EXPECT_EQ(list->getChildrenCount(), 4);
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getChildrenCount(), 0);
    // Every widget child joins the list; other nodes do not.
    list->addChild(Node::create());
    list->addChild(item(1, 1, 30), 2);
    EXPECT_EQ(tags(list), (std::vector<int32_t>{30}));
}

TEST(MirelListViewTest, RefreshingPlacesTheItemsAlongTheDirection) {
    ListView* list = listOf(Size(100, 50), 3, 30.0f);
    list->setItemsMargin(5.0f);
    list->setGravity(Gravity::RIGHT);
    list->doLayout();
    // 3 × 30 + 2 × 5 high, the first item at the top, right-aligned.
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 100));
    // Each top lies one item and one margin below the last: 100, then 100 - 30 - 5 = 65, then 65 -
    // 35 = 30.
    const float tops[] = {100.0f, 65.0f, 30.0f};
    for (int i = 0; i < 3; ++i) {
        Widget* widget = list->getItem(i);
        EXPECT_EQ(widget->getLocalZOrder(), i);
        EXPECT_FLOAT_EQ(widget->getTopBoundary(), tops[i]) << i;
        EXPECT_FLOAT_EQ(widget->getRightBoundary(), 100.0f) << i;
        EXPECT_EQ(linearOf(widget)->getGravity(), LinearGravity::RIGHT);
        // The margin belongs to the leading side of every item but the first, so n items are
        // separated by n - 1 margins.
        EXPECT_EQ(linearOf(widget)->getMargin().top, i == 0 ? 0.0f : 5.0f);
    }
    // An unchanged gravity or margin does not ask for a refresh.
    list->getItem(0)->setPosition(Vec2(1, 1));
    // The first item has just been moved by hand. A refresh would put it back in its place, so
    // finding it still at (1, 1) shows that repeating the same settings did not mark the list for
    // layout.
    list->setGravity(Gravity::RIGHT);
    list->setItemsMargin(5.0f);
    list->doLayout();
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(1, 1));
    list->setGravity(Gravity::CENTER_HORIZONTAL);
    list->doLayout();
    // A 40-wide item centred in 100 leaves (100 - 40) / 2 = 30 on its left.
    EXPECT_FLOAT_EQ(list->getItem(0)->getLeftBoundary(), 30.0f);
    // A vertical list leaves a gravity of the other direction alone.
    list->setGravity(Gravity::BOTTOM);
    list->doLayout();
    EXPECT_EQ(linearOf(list->getItem(0))->getGravity(), LinearGravity::CENTER_HORIZONTAL);

    // Horizontal: LEFT keeps each item's own gravity; only the vertical ones are mapped.
    list->setDirection(ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(list->getLayoutType(), Layout::Type::HORIZONTAL);
    list->setGravity(Gravity::LEFT);
    // Set by hand on one item only, so the layout below can tell an item whose own gravity is kept
    // from one that is given the list's gravity.
    linearOf(list->getItem(1))->setGravity(LinearGravity::BOTTOM);
    list->doLayout();
    EXPECT_EQ(linearOf(list->getItem(0))->getGravity(), LinearGravity::CENTER_HORIZONTAL);
    EXPECT_EQ(linearOf(list->getItem(1))->getGravity(), LinearGravity::BOTTOM);
    EXPECT_EQ(linearOf(list->getItem(1))->getMargin().left, 5.0f);
    // The length is now 3 × 40 + 2 × 5 = 130, while the height is the view's own 50.
    EXPECT_EQ(list->getInnerContainerSize(), Size(130, 50));
    list->setGravity(Gravity::TOP);
    list->doLayout();
    EXPECT_EQ(linearOf(list->getItem(1))->getGravity(), LinearGravity::TOP);
    // Two items and two margins come before the third: 2 × (40 + 5) = 90.
    EXPECT_FLOAT_EQ(list->getItem(2)->getLeftBoundary(), 90.0f);
    EXPECT_FLOAT_EQ(list->getItem(2)->getTopBoundary(), 50.0f);

    // Both directions at once are not a list's: nothing changes.
    list->setDirection(ScrollView::Direction::BOTH);
    EXPECT_EQ(list->getDirection(), ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(list->getLayoutType(), Layout::Type::HORIZONTAL);
    list->setDirection(ScrollView::Direction::VERTICAL);
    EXPECT_EQ(list->getLayoutType(), Layout::Type::VERTICAL);
}

TEST(MirelListViewTest, TheInnerLengthCountsVisibleItemsAndMargins) {
    CapturedMirelLog log;
    // A view of height 0: an empty list asks for length 0, not minus a margin (which would be forced).
    ListView* empty = ListView::create();
    empty->setContentSize(Size(100, 0));
    empty->setItemsMargin(10.0f);
    empty->refreshView();
    EXPECT_EQ(empty->getInnerContainerSize(), Size(100, 0));
    // One margin fewer than the number of items would be -10 for an empty list. That would fall
    // below the view's height and be logged, so a count of zero shows the length never went
    // negative.
    EXPECT_EQ(log.Count("Inner height <= scrollview height, it will be force sized!"), 0u);

    // The view is only 10 high, so the lengths below exceed it and are not replaced by the view's
    // own height.
    ListView* list = listOf(Size(100, 10), 3, 20.0f);
    list->setItemsMargin(4.0f);
    list->getItem(1)->setVisible(false);
    // Scale counts towards the length: this 20-high item takes up 40.
    list->getItem(2)->setScaleY(2.0f);
    list->refreshView();
    // Two margins' worth for two visible items, every item's height while invisible ones count.
    EXPECT_EQ(list->getInnerContainerSize().height, 4.0f + 20.0f + 20.0f + 40.0f);
    // Skipping is switched on whatever the value given.
    list->setSkipInvisible(false);
    EXPECT_TRUE(list->getInnerContainer()->isSkipInvisible());
    // With skipping on, the hidden item's 20 drops out and 84 becomes 64. The single margin stays,
    // as it was already counted from the visible items.
    list->refreshView();
    EXPECT_EQ(list->getInnerContainerSize().height, 4.0f + 20.0f + 40.0f);
}

TEST(MirelListViewTest, ClonesCopyItemsAndSettingsButNotTheVirtualState) {
    ListView* list = listOf(Size(100, 50), 3, 20.0f);
    list->setItemsMargin(6.0f);
    list->setGravity(Gravity::LEFT);
    list->setItemModel(item(10, 10, 40));
    list->setTotalItemNum(9);
    // Turns the original's items before cloning, so the tag comparison below also checks that the
    // copy takes over the present order and not the order of insertion.
    list->setCurIdx(2);
    int reported = 0;
    list->addEventListener([&reported](Ref*, ListView::EventType) { ++reported; });
    auto* copy = dynamic_cast<ListView*>(list->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(tags(copy), tags(list));
    EXPECT_NE(copy->getItem(0), list->getItem(0));
    EXPECT_EQ(copy->getChildrenCount(), 3);
    EXPECT_EQ(copy->getItemsMargin(), 6.0f);
    EXPECT_EQ(copy->getGravity(), Gravity::LEFT);
    ASSERT_NE(copy->getItemModel(), nullptr);
    EXPECT_EQ(copy->getItemModel()->getTag(), 40);
    // The items come over in their turned order, but the index and the total start again at 0, so
    // the copy is not a virtual list until it is given a total.
    EXPECT_EQ(copy->getCurIdx(), 0);
    EXPECT_EQ(copy->getTotalItemNum(), 0);
    EXPECT_GT(copy->GetMemSize(), ScrollView::create()->GetMemSize());
}

TEST(MirelListViewTest, SetCurIdxTurnsTheItemsAndBack) {
    ListView* list = listOf(Size(100, 100), 5, 30.0f);
    list->setTotalItemNum(20);
    list->setCurIdx(3);
    EXPECT_EQ(list->getCurIdx(), 3);
    // Moving on by three takes three widgets from the front to the back, leaving widget 3 first.
    EXPECT_EQ(tags(list), (std::vector<int32_t>{3, 4, 0, 1, 2}));
    // The highest index is 20 entries - 5 widgets = 15, where the last widget shows entry 19. Both
    // 16 and -1 are outside the range and leave the index at 3.
    list->setCurIdx(16);
    list->setCurIdx(-1);
    EXPECT_EQ(list->getCurIdx(), 3);
    list->setCurIdx(15);
    // The order depends on the index modulo the number of widgets: 15 % 5 = 0 gives the original
    // order again.
    EXPECT_EQ(tags(list), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    list->setCurIdx(0);
    EXPECT_EQ(tags(list), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    list->setCurIdx(3);
    list->setCurIdx(0);
    EXPECT_EQ(tags(list), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    // No more entries than widgets: always back to 0.
    list->setTotalItemNum(5);
    list->setCurIdx(4);
    EXPECT_EQ(list->getCurIdx(), 0);
}

// Five widgets stand for twenty entries in a 200-high view; drags move widgets across.
class MirelVirtualListTest : public ::testing::Test {
protected:
    // Five widgets of 60 make 300 of content in a 200-high view, so there is something to scroll.
    // The list belongs to no parent here, so the fixture's own retain() keeps it alive until the
    // destructor releases it. The listener is added before the first layout, so events may already
    // hold entries when a test body starts.
    MirelVirtualListTest() {
        list = listOf(Size(100, 200), 5, 60.0f);
        list->retain();
        list->setTotalItemNum(20);
        list->addEventListener([this](Ref*, ScrollEvent type) {
            events.push_back(type);
            if (type == ScrollEvent::SCROLLING) {
                // What a game does: show entry curIdx + position in each widget.
                for (size_t i = 0; i < list->getItems().size(); ++i) {
                    // Tags act as the displayed entry: at index 15 the widget in position 4 shows
                    // 19.
                    list->getItems().at(i)->setTag(list->getCurIdx() + static_cast<int32_t>(i));
                }
            }
        });
        list->doLayout();
    }
    ~MirelVirtualListTest() override { list->release(); }

    // Drags by dy per step until an end stops it; answers the curIdx values passed.
    std::vector<int32_t> dragUntilStopped(float dy) {
        // Only changes of the index are recorded, beginning with the current one, so an entry that
        // is jumped over or visited twice shows up in the result. The limit of 1000 steps ends the
        // loop even if scrollInnerBy never answers false.
        std::vector<int32_t> seen{list->getCurIdx()};
        for (int step = 0; step < 1000 && list->scrollInnerBy(0.0f, dy); ++step) {
            if (list->getCurIdx() != seen.back()) {
                seen.push_back(list->getCurIdx());
            }
            // The widgets stay in list order, top to bottom, the view's top covered.
            for (size_t i = 1; i < list->getItems().size(); ++i) {
                EXPECT_GT(list->getItems().at(i - 1)->getPositionY(), list->getItems().at(i)->getPositionY());
            }
            // The small tolerance allows for rounding that builds up over many float steps.
            EXPECT_GE(list->getInnerContainer()->getTopBoundary(), 200.0f - 1e-3f);
        }
        return seen;
    }

    ListView* list = nullptr;
    std::vector<ScrollEvent> events;
};

TEST_F(MirelVirtualListTest, DraggingRunsThroughTheEntriesAndStopsAtBothEnds) {
    std::vector<int32_t> expectedUp;
    // Twenty entries on five widgets give the indexes 0 to 15, and each has to be passed in turn.
    for (int32_t i = 0; i <= 15; ++i) {
        expectedUp.push_back(i);
    }
    EXPECT_EQ(dragUntilStopped(10.0f), expectedUp);
    EXPECT_EQ(list->getCurIdx(), 15);
    // The bottom event comes before the final SCROLLING, so the listener still retags the widgets
    // for the end position.
    EXPECT_EQ(events.back(), ScrollEvent::SCROLLING);
    EXPECT_EQ(std::count(events.begin(), events.end(), ScrollEvent::SCROLL_TO_BOTTOM), 1);
    EXPECT_FLOAT_EQ(list->getInnerContainer()->getBottomBoundary(), 0.0f);
    // The last widget shows the last entry.
    EXPECT_EQ(list->getItem(-1)->getTag(), 19);

    // Clearing here makes the counts below cover the way back only.
    events.clear();
    std::vector<int32_t> expectedDown(expectedUp.rbegin(), expectedUp.rend());
    EXPECT_EQ(dragUntilStopped(-10.0f), expectedDown);
    EXPECT_EQ(list->getCurIdx(), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), ScrollEvent::SCROLL_TO_TOP), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), ScrollEvent::SCROLL_TO_BOTTOM), 0);
    EXPECT_FLOAT_EQ(list->getInnerContainer()->getTopBoundary(), 200.0f);
    EXPECT_EQ(list->getItem(0)->getTag(), 0);
}

TEST_F(MirelVirtualListTest, WithoutATotalTheViewsOwnScrollingRuns) {
    list->setTotalItemNum(0);
    events.clear();
    // Without a total only the 300 - 200 = 100 of real overflow can be scrolled, so a step of 500
    // reaches the end at once and answers false.
    EXPECT_FALSE(list->scrollInnerBy(0.0f, 500.0f));
    EXPECT_EQ(list->getCurIdx(), 0);
    EXPECT_EQ(events.front(), ScrollEvent::SCROLLING);
    EXPECT_EQ(std::count(events.begin(), events.end(), ScrollEvent::SCROLL_TO_BOTTOM), 1);
    EXPECT_EQ(tags(list), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST(MirelListViewTouchTest, TouchingAnItemSelectsItAndReportsStartAndEnd) {
    UiWindow window;
    ListView* list = listOf(Size(100, 90), 3, 30.0f);
    for (Widget* widget : list->getItems()) {
        widget->setTouchEnabled(true);
    }
    // A widget inside the second item holds a touchable one: the item is what is selected.
    Widget* holder = Widget::create();
    Widget* inner = item(40, 30, 99);
    // A zero anchor makes the inner widget reach up and right from the holder's origin, so it
    // covers the point touched in the second half of the test.
    inner->setAnchorPoint(Vec2());
    inner->setTouchEnabled(true);
    holder->addChild(inner);
    list->getItem(1)->addChild(holder);
    std::vector<ListView::EventType> reported;
    std::vector<int32_t> generic;
    list->addEventListener([&reported](Ref*, ListView::EventType type) { reported.push_back(type); });
    window.scene->root->addChild(list);
    list->doLayout();
    // Set after the layout pass, whose scroll events reach it too.
    list->addEditorEventListener([&generic](Ref*, int32_t type) { generic.push_back(type); });

    // The third item fills y 0..30 at x 0..40.
    ASSERT_TRUE(window.began(1, 20, 15));
    window.ended(1, 20, 15);
    EXPECT_EQ(list->getCurSelectedIndex(), 2);
    EXPECT_EQ(reported, (std::vector<ListView::EventType>{ListView::EventType::ON_SELECTED_ITEM_START,
                                                          ListView::EventType::ON_SELECTED_ITEM_END}));
    // The editor listener hears the same two events as plain numbers, 0 for the start and 1 for
    // the end.
    EXPECT_EQ(generic, (std::vector<int32_t>{0, 1}));

    // The second item fills y 30 to 60. The touch at 45 lands on the nested widget, two levels
    // below the list, and the selection is still index 1.
    ASSERT_TRUE(window.began(1, 20, 45));
    window.ended(1, 20, 45);
    EXPECT_EQ(list->getCurSelectedIndex(), 1);
    EXPECT_EQ(reported.size(), 4u);
    // The listeners hold references to the two local vectors, so the list leaves the scene while
    // those still exist.
    list->removeFromParent();
}

}  // namespace
}  // namespace mirel2d::ui
