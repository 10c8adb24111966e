/*
 * Runs a TableView over a data source whose row count and heights the tests set directly, and
 * checks which cells exist, where they lie and what the delegate hears. The source returns
 * recycled cells when the table has some and counts those it has to create, which makes reuse
 * visible. The table's list of used cells and its set of used indices must agree, so the tests
 * compare them after scrolling, inserting and removing. A test that changes the number of rows has
 * to change the source's count itself, because the table asks the source for it.
 */
#include "engine/mirel2d/mirel/extension/table_view.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/ui/widget.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"

namespace mirel2d::extension {
namespace {

#include "table_expectations.inc"

using zubo::testing::UiWindow;

// Rows of the given heights (44 each without them); cells come back through dequeueCell.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Rows(ptrdiff_t count) : count(count) {}
    Size tableCellSizeForIndex(TableView*, ptrdiff_t index) override {
        // Once heights are given there must be one for every row, since the access is unchecked.
        return Size(320, heights.empty() ? 44.0f : heights[static_cast<size_t>(index)]);
    }
    TableViewCell* tableCellAtIndex(TableView* table, ptrdiff_t) override {
        // The cell is returned without an index: the table assigns it, and name() and CellIndices
        // read it back. A cell from the queue is handed out again as it is.
        TableViewCell* cell = table->dequeueCell();
        if (cell == nullptr) {
            cell = TableViewCell::create();
            ++made;
        }
        return cell;
    }
    ptrdiff_t numberOfCellsInTableView(TableView*) override { return count; }
    void tableCellTouched(TableView*, TableViewCell* cell) override { heard.push_back("touched " + name(cell)); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override { heard.push_back("highlight " + name(cell)); }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override {
        heard.push_back("unhighlight " + name(cell));
    }
    static std::string name(TableViewCell* cell) { return std::to_string(cell->getIdx()); }

    // Tests change this directly, which the table does not notice until it next asks for the
    // count.
    ptrdiff_t count;
    std::vector<float> heights;
    // Cells created because the queue had none; reused cells do not add to it.
    int made = 0;
    std::vector<std::string> heard;
};

// Collects the indices in ascending order, so the first and last elements are the ends of the
// visible range. The set alone would hide two cells sharing an index, which is why each insertion
// is checked for being new.
std::set<ptrdiff_t> CellIndices(const TableView* table) {
    std::set<ptrdiff_t> indices;
    for (TableViewCell* cell : table->getUsedCells()) {
        EXPECT_TRUE(indices.insert(cell->getIdx()).second) << "two cells for " << cell->getIdx();
    }
    return indices;
}

class MirelTableViewTest : public ::testing::Test {
protected:
    TableView* addTable(Rows* rows, TableView::VerticalFillOrder order = TableView::VerticalFillOrder::TOP_DOWN) {
        TableView* table = TableView::create(rows, Size(320, 440));
        table->setDelegate(rows);
        table->setVerticalFillOrder(order);
        window.scene->root->addChild(table);
        // The layout is made here, after the delegate and the fill order have been set. The view
        // of 440 has room for exactly ten rows of 44.
        table->reloadData();
        return table;
    }

    UiWindow window;
};

TEST_F(MirelTableViewTest, MakesCellsOnlyForVisibleRowsAndRecyclesThem) {
    Rows rows(100);
    TableView* table = addTable(&rows);
    EXPECT_FLOAT_EQ(table->getContainer()->getContentSize().height, 4400.0f);
    const std::set<ptrdiff_t> first = CellIndices(table);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(*first.begin(), 0) << "row 0 at the top";
    EXPECT_GE(first.size(), 10u);
    EXPECT_LE(first.size(), 11u);
    EXPECT_EQ(first, table->getUsedIndices());
    TableViewCell* top = table->cellAtIndex(0);
    ASSERT_NE(top, nullptr);
    // A cell's position is its lower edge, so adding the row height gives the upper edge, which
    // must meet the view's top at 440.
    EXPECT_FLOAT_EQ(table->getContainer()->convertToWorldSpace(top->getPosition()).y + 44.0f, 440.0f);
    const int made = rows.made;

    // The halving search gives the boundary at the view's bottom to row 9; 50 points on, row 0 has
    // left and rows 10 and 11 have come in.
    EXPECT_EQ(*first.rbegin(), 9);
    // 50 is more than one row of 44 but less than two, so row 0 is gone and row 1 still shows its
    // lower part.
    table->setContentOffset(Vec2(0, table->getContentOffset().y + 50.0f));
    const std::set<ptrdiff_t> next = CellIndices(table);
    EXPECT_EQ(*next.begin(), 1) << "row 0 left the view";
    EXPECT_EQ(*next.rbegin(), 11) << "the row that came in has a cell";
    // Two rows came in and one left, so one cell is reused, one is created and the queue ends up
    // empty.
    EXPECT_EQ(rows.made, made + 1) << "row 0's cell was reused for one of them";
    EXPECT_EQ(table->getFreeCellCount(), 0u);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(next, table->getUsedIndices());
}

// The heights and the expected rows come from the included table of expectations. In bottom-up
// order offsets grow with the row index, so the lookups compare directly with the running sum of
// the heights.
TEST_F(MirelTableViewTest, FindsRowsAtOffsetsAsBisectDoes) {
    Rows rows(static_cast<ptrdiff_t>(std::size(kRowHeights)));
    rows.heights.assign(std::begin(kRowHeights), std::end(kRowHeights));
    TableView* table = addTable(&rows, TableView::VerticalFillOrder::BOTTOM_UP);
    for (const RowLookup& lookup : kRowLookups) {
        EXPECT_EQ(table->cellIndexAtOffset(Vec2(0, lookup.offset)), lookup.row) << "offset " << lookup.offset;
    }
}

TEST_F(MirelTableViewTest, InsertAndRemoveKeepIndicesAndTheSetInStep) {
    Rows rows(100);
    TableView* table = addTable(&rows);
    // Raised before the insert, so the table finds 101 rows when it lays them out; 101 * 44 = 4444
    // is the height the positions below are measured from.
    ++rows.count;
    table->insertCellAtIndex(3);
    table->setContentOffset(table->getContentOffset());  // a visibility update
    std::set<ptrdiff_t> indices = CellIndices(table);
    EXPECT_EQ(indices, table->getUsedIndices());
    for (TableViewCell* cell : table->getUsedCells()) {
        // Top down, a row's lower edge is the content height less all rows up to and including it:
        // row 3 lies at 4444 - 44 * 4 = 4268.
        EXPECT_FLOAT_EQ(cell->getPosition().y, 4444.0f - 44.0f * static_cast<float>(cell->getIdx() + 1));
    }

    // Kept only to compare identity: after the removal the same cell must answer to index 4, moved
    // up and not made anew.
    const TableViewCell* fifth = table->cellAtIndex(5);
    table->removeCellAtIndex(4);
    --rows.count;
    EXPECT_EQ(table->cellAtIndex(4), fifth) << "the cell after the removed one takes its index";
    table->setContentOffset(table->getContentOffset());
    EXPECT_EQ(CellIndices(table), table->getUsedIndices());

    table->insertCellAtIndex(-1);
    // Valid rows are now 0 to 99, so 100 is refused by the insert as well as by the removal;
    // inserting there does not append.
    table->insertCellAtIndex(rows.count);
    table->removeCellAtIndex(rows.count);
    EXPECT_EQ(CellIndices(table), table->getUsedIndices()) << "out-of-range indices change nothing";
}

TEST_F(MirelTableViewTest, ScrollToIndexCentresAndClamps) {
    Rows rows(100);
    TableView* table = addTable(&rows);
    table->scrollToIndex(50, false, true);
    TableViewCell* cell = table->cellAtIndex(50);
    ASSERT_NE(cell, nullptr);
    // Half a row above the cell's lower edge is its middle, and 220 is the middle of the 440-high
    // view.
    EXPECT_FLOAT_EQ(table->getContainer()->convertToWorldSpace(cell->getPosition()).y + 22.0f, 220.0f);
    table->scrollToIndex(0, false, true);
    // Centring row 0 would leave empty space above it, so the offset stops at its lower limit, 440
    // - 4400 = -3960.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, table->minContainerOffset().y) << "the first row stays at the top";
    table->scrollToIndex(99, false, false);
    // Top down, the last row is at the bottom of the container, which an offset of 0 shows.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 0.0f);
    table->scrollToIndex(100, false, true);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 0.0f);
}

TEST_F(MirelTableViewTest, TouchesHighlightAndTouchCells) {
    Rows rows(100);
    addTable(&rows);
    // Row 0 spans 396..440.
    ASSERT_TRUE(window.began(1, 100, 420));
    // Half a point stays within the dead zone, so the release still counts as a tap on the row.
    window.moved(1, 100, 420.5f);
    window.ended(1, 100, 420.5f);
    EXPECT_EQ(rows.heard, (std::vector<std::string>{"highlight 0", "unhighlight 0", "touched 0"}));
    rows.heard.clear();

    ASSERT_TRUE(window.began(1, 100, 420));
    window.moved(1, 100, 380);
    window.ended(1, 100, 380);
    EXPECT_EQ(rows.heard, (std::vector<std::string>{"highlight 0", "unhighlight 0"})) << "dragged past the dead zone";
}

TEST_F(MirelTableViewTest, WidgetsInATableTakeNoTouchesOutsideItsView) {
    Rows rows(100);
    TableView* table = addTable(&rows);
    table->setPosition(Vec2(0, 0));
    // The view now covers 0 to 200 in height while the widget reaches from 150 to 250, so its
    // upper half sticks out.
    table->setViewSize(Size(320, 200));
    auto* widget = ui::Widget::create();
    widget->ignoreContentAdaptWithSize(false);
    widget->setContentSize(Size(100, 100));
    widget->setAnchorPoint(Vec2());
    widget->setTouchEnabled(true);
    table->getContainer()->addChild(widget, 5);
    // The container is shifted by the scroll offset, so the wanted window position has to be
    // converted into its coordinates.
    widget->setPosition(table->getContainer()->convertToNodeSpace(Vec2(10, 150)));  // 150..250 in the window
    // hitTest looks only at the widget's own rectangle and accepts a point the table has clipped
    // away; the clipping check is what rules it out.
    EXPECT_TRUE(widget->hitTest(Vec2(50, 230)));
    EXPECT_FALSE(widget->isClippingParentContainsPoint(Vec2(50, 230))) << "above the view";
    EXPECT_TRUE(widget->isClippingParentContainsPoint(Vec2(50, 180)));
}

// A count below 0 is none, and one past what a table holds is cut before any position is made.
TEST_F(MirelTableViewTest, CountsOutOfRangeAreBounded) {
    struct Case {
        ptrdiff_t count;
        float height;
    };
    for (const Case& c : {Case{-4, 0.0f}, Case{ptrdiff_t{1} << 40, TableView::kMaxCellCount * 44.0f}}) {
        Rows rows(c.count);
        TableView* table = addTable(&rows);
        EXPECT_FLOAT_EQ(table->getContainer()->getContentSize().height, c.height) << c.count;
        EXPECT_LE(table->getUsedCells().size(), 11u) << c.count;
        // Top down, an offset of 10 lies near the container's bottom and so in the last row kept;
        // with no rows there is nothing to find and the answer is -1.
        EXPECT_EQ(table->cellIndexAtOffset(Vec2(0, 10)), c.count < 0 ? -1 : TableView::kMaxCellCount - 1) << c.count;
        table->removeFromParent();
    }
}

// Indexes below 0 are out of range like -1, and an index the rows laid out have no place for yet
// (the count grew without a reload) finds their end.
TEST_F(MirelTableViewTest, IndexesWithoutAPlaceChangeNothingOrGoToTheEnd) {
    Rows rows(5);
    TableView* table = addTable(&rows);
    const std::set<ptrdiff_t> before = CellIndices(table);
    const Vec2 offset = table->getContentOffset();
    table->updateCellAtIndex(-5);
    table->insertCellAtIndex(-3);
    table->removeCellAtIndex(-2);
    table->scrollToIndex(-7, false, false);
    EXPECT_EQ(CellIndices(table), before);
    EXPECT_EQ(table->getContentOffset(), offset);
    rows.count = 40;
    table->updateCellAtIndex(30);
    ASSERT_NE(table->cellAtIndex(30), nullptr);
    // The layout still holds five rows, 220 high. The place after them, counted top down, is 220 -
    // 6 * 44 = -44, below the container's lower edge.
    EXPECT_FLOAT_EQ(table->cellAtIndex(30)->getPositionY(), -44.0f) << "just past the five rows' end, top down";
    table->reloadData();
    EXPECT_FLOAT_EQ(table->getContainer()->getContentSize().height, 40 * 44.0f);
}

TEST(MirelTableViewBareTest, WithoutADataSourceThereAreNoCells) {
    UiWindow window;
    TableView* table = TableView::create();
    ASSERT_NE(table, nullptr);
    table->reloadData();
    // With no source to ask for a count or a cell, each of these calls has to return without doing
    // anything.
    table->scrollToIndex(0, false, false);
    table->insertCellAtIndex(0);
    EXPECT_TRUE(table->getUsedCells().empty());
    EXPECT_EQ(table->cellIndexAtOffset(Vec2()), -1);
}

}  // namespace
}  // namespace mirel2d::extension
