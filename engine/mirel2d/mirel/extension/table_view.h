#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/extension/scroll_view.h"
#include "engine/mirel2d/mirel/ui/clipping_view.h"

namespace mirel2d::extension {

class TableView;

// One row (or column) of a table; -1 while it is not in use.
class TableViewCell : public Node {
public:
    static TableViewCell* create();
    void reset() { idx = -1; }
    ptrdiff_t getIdx() const { return idx; }
    void setIdx(ptrdiff_t index) { idx = index; }

private:
    ptrdiff_t idx = -1;
};

// Where a table's cells come from; cells should be taken back through dequeueCell.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, ptrdiff_t) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView*) { return Size(); }
    virtual TableViewCell* tableCellAtIndex(TableView* table, ptrdiff_t index) = 0;
    virtual ptrdiff_t numberOfCellsInTableView(TableView* table) = 0;
};

// Hears the table's touches, highlights and recycling besides its scrolling.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

// A list of rows (vertical) or columns (horizontal) from a data source that makes only the cells
// in view and recycles those that leave it.
class TableView : public ScrollView, public ScrollViewDelegate, public ui::ClippingView {
public:
    enum class VerticalFillOrder : int32_t { TOP_DOWN = 0, BOTTOM_UP = 1 };

    static constexpr float kChildCancelOffset = 5.0f;
    // A data source's count is cut to this before any cell position is made: a script's count of
    // 2**40 costs no memory. Negative counts are 0.
    static constexpr ptrdiff_t kMaxCellCount = ptrdiff_t{1} << 16;

    static TableView* create(TableViewDataSource* dataSource, const Size& size, Node* container = nullptr);
    static TableView* create();
    ~TableView() override;

    bool initWithViewSize(const Size& size, Node* container = nullptr);

    TableViewDataSource* getDataSource() const { return dataSource; }
    // For tables made by scripts: the counted object that is the data source, or the delegate, is
    // retained until it is replaced or the table goes, so the plain pointers cannot dangle.
    void keepDataSourceObject(Ref* object) { replaceRetained(&dataSourceObject, object); }
    void keepDelegateObject(Ref* object) { replaceRetained(&delegateObject, object); }
    void setDelegate(TableViewDelegate* value) { tableDelegate = value; }
    TableViewDelegate* getDelegate() const { return tableDelegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder; }

    void reloadData();
    TableViewCell* cellAtIndex(ptrdiff_t index);
    void updateCellAtIndex(ptrdiff_t index);
    void insertCellAtIndex(ptrdiff_t index);
    void removeCellAtIndex(ptrdiff_t index);
    TableViewCell* dequeueCell();
    void scrollToIndex(ptrdiff_t index, bool animated, bool centre);
    void _updateContentSize();

    // The index of the cell at a point of the container, -1 past the end.
    ptrdiff_t cellIndexAtOffset(Vec2 offset);
    const Vector<TableViewCell*>& getUsedCells() const { return usedCells; }
    const std::set<ptrdiff_t>& getUsedIndices() const { return usedIndices; }
    size_t getFreeCellCount() const { return freeCells.size(); }

    void setVisible(bool visible) override;
    void interceptTouchEventByNode(int32_t event, Node* sender, Touch* touch) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void scrollViewDidScroll(ScrollView* view) override;
    void scrollViewDidZoom(ScrollView*) override {}
    Size getClippingViewSize() const override { return getViewSize(); }

private:
    TableView() = default;

    ptrdiff_t cellCount();
    void updateCellPositions();
    Vec2 cellStartOffset(ptrdiff_t index) const;
    Vec2 cellOrigin(ptrdiff_t index);
    void placeCell(ptrdiff_t index, TableViewCell* cell);
    void adoptCell(TableViewCell* cell);
    void recycleCell(TableViewCell* cell);
    ptrdiff_t searchCellIndex(Vec2 offset) const;
    void forgetTouchedCell(bool unhighlight);

    TableViewCell* touchedCell = nullptr;
    VerticalFillOrder fillOrder = VerticalFillOrder::BOTTOM_UP;
    std::set<ptrdiff_t> usedIndices;
    std::vector<float> cellPositions;
    Vector<TableViewCell*> usedCells;
    Vector<TableViewCell*> freeCells;
    TableViewDataSource* dataSource = nullptr;
    TableViewDelegate* tableDelegate = nullptr;
    Ref* dataSourceObject = nullptr;
    Ref* delegateObject = nullptr;
    int32_t oldDirection = -1;
    bool usedCellsUnsorted = false;
};

}  // namespace mirel2d::extension
