/*
 * Lays cells end to end in the container and attaches them as they come into view.
 * updateCellPositions caches where each cell starts and _updateContentSize sizes the container
 * from that, so it runs second. The table is its own scroll view delegate, so scroll steps arrive
 * at scrollViewDidScroll, which recycles cells that left the window and asks the data source for
 * those missing. The source can reuse a cell through dequeueCell. usedCells and usedIndices
 * describe the same cells and have to change together.
 */
#include "engine/mirel2d/mirel/extension/table_view.h"

#include <algorithm>
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"

// The table's cells: where each one starts, which of them are in view after a scroll, and their
// reuse through the free list.
namespace mirel2d::extension {

TableViewCell* TableViewCell::create() {
    return autoreleasedIfInitialised(new (std::nothrow) TableViewCell(),
                                     [](TableViewCell* cell) { return cell->init(); });
}

TableView* TableView::create(TableViewDataSource* source, const Size& size, Node* container) {
    auto* table = new (std::nothrow) TableView();
    if (table == nullptr || !table->initWithViewSize(size, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    // The source is set only after initialisation, so the first layout follows here. Without a
    // source the count is 0 and the content size stays empty.
    table->dataSource = source;
    table->updateCellPositions();
    table->_updateContentSize();
    return table;
}

TableView* TableView::create() { return create(nullptr, Size()); }

TableView::~TableView() {
    keepDelegateObject(nullptr);
    keepDataSourceObject(nullptr);
}

bool TableView::initWithViewSize(const Size& size, Node* container) {
    if (!ScrollView::initWithViewSize(size, container)) {
        return false;
    }
    usedIndices.clear();
    fillOrder = VerticalFillOrder::BOTTOM_UP;
    setDirection(Direction::VERTICAL);
    // The table takes the scroll view's delegate slot itself; the user's delegate is kept in
    // tableDelegate and is told from scrollViewDidScroll.
    ScrollView::setDelegate(this);
    return true;
}

// Asks the source afresh on each call, so the answer can differ from the count cellPositions was
// built for. A missing source or a negative count gives 0.
ptrdiff_t TableView::cellCount() {
    const ptrdiff_t count = dataSource != nullptr ? dataSource->numberOfCellsInTableView(this) : 0;
    return std::clamp<ptrdiff_t>(count, 0, kMaxCellCount);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (fillOrder == order) {
        return;
    }
    fillOrder = order;
    // With no cells in use there is nothing placed in the old order to redo.
    if (!usedCells.empty()) {
        reloadData();
    }
}

// Stores one entry more than there are cells: heights 40 and 60 give 0, 40, 100. The last entry is
// the total length and also the end of the last cell, which searchCellIndex relies on.
void TableView::updateCellPositions() {
    const ptrdiff_t count = cellCount();
    cellPositions.assign(static_cast<size_t>(std::max<ptrdiff_t>(count, 0)) + 1, 0.0f);
    float position = 0.0f;
    for (ptrdiff_t i = 0; i < count; ++i) {
        cellPositions[static_cast<size_t>(i)] = position;
        const Size size = dataSource->tableCellSizeForIndex(this, i);
        position += getDirection() == Direction::HORIZONTAL ? size.width : size.height;
    }
    cellPositions[static_cast<size_t>(std::max<ptrdiff_t>(count, 0))] = position;
}

void TableView::_updateContentSize() {
    const ptrdiff_t count = cellCount();
    Size size;
    if (count > 0) {
        // Valid only while the count is the one cellPositions was made with, since the total sits
        // at that index.
        const float total = cellPositions[static_cast<size_t>(count)];
        size = getDirection() == Direction::HORIZONTAL ? Size(total, getViewSize().height)
                                                       : Size(getViewSize().width, total);
    }
    setContentSize(size);
    // Scrolls to the beginning only when the direction changed or reloadData set oldDirection to
    // -1; otherwise the user's position is kept.
    if (static_cast<int32_t>(getDirection()) != oldDirection) {
        setContentOffset(getDirection() == Direction::HORIZONTAL ? Vec2() : Vec2(0.0f, minContainerOffset().y));
        oldDirection = static_cast<int32_t>(getDirection());
    }
}

Vec2 TableView::cellStartOffset(ptrdiff_t index) const {
    // A count that grew since the positions were made (no reloadData yet) finds its rows past the end.
    if (cellPositions.empty()) {
        return Vec2();
    }
    const float start = cellPositions[std::min(static_cast<size_t>(index), cellPositions.size() - 1)];
    return getDirection() == Direction::HORIZONTAL ? Vec2(start, 0.0f) : Vec2(0.0f, start);
}

Vec2 TableView::cellOrigin(ptrdiff_t index) {
    Vec2 origin = cellStartOffset(index);
    // Positions are counted from the first cell, but the container's y grows upwards. In a
    // container 500 high, a cell 50 high starting at 100 gets y = 500 - 100 - 50 = 350.
    if (fillOrder == VerticalFillOrder::TOP_DOWN) {
        origin.y =
            getContainer()->getContentSize().height - origin.y - dataSource->tableCellSizeForIndex(this, index).height;
    }
    return origin;
}

void TableView::placeCell(ptrdiff_t index, TableViewCell* cell) {
    cell->setAnchorPoint(Vec2());
    cell->setPosition(cellOrigin(index));
    cell->setIdx(index);
}

// The cell must have been through placeCell first, because the set takes the index stored in it.
void TableView::adoptCell(TableViewCell* cell) {
    if (cell->getParent() != getContainer()) {
        getContainer()->addChild(cell);
    }
    usedCells.pushBack(cell);
    usedIndices.insert(cell->getIdx());
    usedCellsUnsorted = true;
}

void TableView::recycleCell(TableViewCell* cell) {
    if (tableDelegate != nullptr) {
        tableDelegate->tableCellWillRecycle(this, cell);
    }
    // The free list takes the cell before the used list lets go, so one of them holds it
    // throughout. The index is read for the set before reset() is called.
    freeCells.pushBack(cell);
    usedCells.eraseObject(cell);
    usedCellsUnsorted = true;
    usedIndices.erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == getContainer()) {
        getContainer()->removeChild(cell, true);
    }
}

// Returns null when nothing is free. The retain and autorelease pair keeps the cell alive after
// the list drops it, so the caller gets it without owning it.
TableViewCell* TableView::dequeueCell() {
    if (freeCells.empty()) {
        return nullptr;
    }
    TableViewCell* cell = freeCells.front();
    cell->retain();
    freeCells.erase(static_cast<size_t>(0));
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(ptrdiff_t index) {
    if (usedIndices.count(index) == 0) {
        return nullptr;
    }
    for (TableViewCell* cell : usedCells) {
        if (cell->getIdx() == index) {
            return cell;
        }
    }
    return nullptr;
}

// Binary search over the cached starts. An offset before the first cell gives 0 and one past the
// last end gives -1. Both ends of a cell count as inside, so at a shared edge the cell probed
// first wins.
ptrdiff_t TableView::searchCellIndex(Vec2 offset) const {
    const float search = getDirection() == Direction::HORIZONTAL ? offset.x : offset.y;
    ptrdiff_t low = 0;
    // The last entry is only an end, so the last cell is two below the size.
    ptrdiff_t high = static_cast<ptrdiff_t>(cellPositions.size()) - 2;
    while (high >= low) {
        const ptrdiff_t mid = low + (high - low) / 2;
        const float start = cellPositions[static_cast<size_t>(mid)];
        const float end = cellPositions[static_cast<size_t>(mid) + 1];
        if (search >= start && search <= end) {
            return mid;
        }
        if (search < start) {
            high = mid - 1;
        } else {
            low = mid + 1;
        }
    }
    return low <= 0 ? 0 : -1;
}

ptrdiff_t TableView::cellIndexAtOffset(Vec2 offset) {
    const ptrdiff_t last = cellCount() - 1;
    if (fillOrder == VerticalFillOrder::TOP_DOWN) {
        offset.y = getContainer()->getContentSize().height - offset.y;
    }
    ptrdiff_t index = searchCellIndex(offset);
    if (index != -1) {
        index = std::max<ptrdiff_t>(0, index);
        // Covers an empty table, where the search answers 0 while last is -1, and a count that has
        // shrunk since the positions were made.
        if (index > last) {
            index = -1;
        }
    }
    return index;
}

void TableView::scrollViewDidScroll(ScrollView*) {
    const ptrdiff_t count = cellCount();
    if (count == 0) {
        return;
    }
    // The recycling loops below work from the two ends of the list and need it in index order;
    // adopted cells are appended wherever they belong.
    if (usedCellsUnsorted) {
        std::sort(usedCells.begin(), usedCells.end(),
                  [](const TableViewCell* a, const TableViewCell* b) { return a->getIdx() < b->getIdx(); });
        usedCellsUnsorted = false;
    }
    if (tableDelegate != nullptr) {
        tableDelegate->scrollViewDidScroll(this);
    }
    const Vec2 contentOffset = getContentOffset();
    Vec2 offset(-contentOffset.x, -contentOffset.y);
    const ptrdiff_t maxIndex = std::max<ptrdiff_t>(count - 1, 0);
    // The window's height in the container's units: 200 at scale 2 covers 100.
    const float viewHeight = getViewSize().height / getContainer()->getScaleY();
    if (fillOrder == VerticalFillOrder::TOP_DOWN) {
        // Top-down, the first visible cell is at the window's upper edge. With content 500 high, a
        // window of 200 and offset -300, this gives 500, which cellIndexAtOffset flips to 0; the
        // lower edge, 300, flips to 200.
        offset.y += viewHeight;
    }
    ptrdiff_t start = cellIndexAtOffset(offset);
    if (start == -1) {
        start = count - 1;
    }
    offset.y += fillOrder == VerticalFillOrder::TOP_DOWN ? -viewHeight : viewHeight;
    offset.x += getViewSize().width / getContainer()->getScaleX();
    ptrdiff_t end = cellIndexAtOffset(offset);
    if (end == -1) {
        end = count - 1;
    }
    // Recycling comes before filling, so the cells freed here are available to the data source in
    // the last loop.
    while (!usedCells.empty() && usedCells.front()->getIdx() < start) {
        recycleCell(usedCells.front());
    }
    while (!usedCells.empty() && usedCells.back()->getIdx() <= maxIndex && usedCells.back()->getIdx() > end) {
        recycleCell(usedCells.back());
    }
    for (ptrdiff_t i = start; i <= end; ++i) {
        if (usedIndices.count(i) == 0) {
            updateCellAtIndex(i);
        }
    }
}

void TableView::updateCellAtIndex(ptrdiff_t index) {
    if (index < 0 || index > cellCount() - 1) {
        return;
    }
    if (TableViewCell* used = cellAtIndex(index)) {
        // Done before asking the source, which may then dequeue this same cell.
        recycleCell(used);
    }
    TableViewCell* cell = dataSource->tableCellAtIndex(this, index);
    // The index stays out of usedIndices, so a later scroll step asks for it again.
    if (cell == nullptr) {
        return;
    }
    placeCell(index, cell);
    adoptCell(cell);
}

// The source must already count the new cell, as the index is checked against its present count.
void TableView::insertCellAtIndex(ptrdiff_t index) {
    if (index < 0 || index > cellCount() - 1) {
        return;
    }
    // The new length first: top-down cells are placed from the container's top.
    updateCellPositions();
    _updateContentSize();
    if (TableViewCell* existing = cellAtIndex(index)) {
        // The cells from the index on move one place down the table; the set follows them.
        const ptrdiff_t from = usedCells.getIndex(existing);
        // All old indices go before any new one is added. In a single pass over 3, 4, 5, each
        // erase would remove the index just inserted, leaving only 6.
        for (size_t i = static_cast<size_t>(from); i < usedCells.size(); ++i) {
            TableViewCell* cell = usedCells.at(i);
            usedIndices.erase(cell->getIdx());
        }
        for (size_t i = static_cast<size_t>(from); i < usedCells.size(); ++i) {
            TableViewCell* cell = usedCells.at(i);
            placeCell(cell->getIdx() + 1, cell);
            usedIndices.insert(cell->getIdx());
        }
    }
    // Top-down, the cells before it move with the container's grown top as well.
    for (TableViewCell* used : usedCells) {
        placeCell(used->getIdx(), used);
    }
    TableViewCell* cell = dataSource->tableCellAtIndex(this, index);
    if (cell != nullptr) {
        placeCell(index, cell);
        adoptCell(cell);
    }
}

void TableView::removeCellAtIndex(ptrdiff_t index) {
    if (index < 0 || index > cellCount() - 1) {
        return;
    }
    TableViewCell* cell = cellAtIndex(index);
    if (cell == nullptr) {
        return;
    }
    // Looked up before recycling, which takes the cell out of the list; afterwards this position
    // holds its successor.
    const ptrdiff_t from = usedCells.getIndex(cell);
    recycleCell(cell);
    updateCellPositions();
    for (size_t i = static_cast<size_t>(from); i < usedCells.size(); ++i) {
        usedIndices.erase(usedCells.at(i)->getIdx());
    }
    for (size_t i = static_cast<size_t>(from); i < usedCells.size(); ++i) {
        TableViewCell* shifted = usedCells.at(i);
        placeCell(shifted->getIdx() - 1, shifted);
        usedIndices.insert(shifted->getIdx());
    }
}

void TableView::reloadData() {
    oldDirection = -1;
    // Repeats the steps of recycleCell instead of calling it, since that would erase from the list
    // being walked.
    for (TableViewCell* cell : usedCells) {
        if (tableDelegate != nullptr) {
            tableDelegate->tableCellWillRecycle(this, cell);
        }
        freeCells.pushBack(cell);
        cell->reset();
        if (cell->getParent() == getContainer()) {
            getContainer()->removeChild(cell, true);
        }
    }
    usedIndices.clear();
    usedCells.clear();
    updateCellPositions();
    _updateContentSize();
    if (cellCount() > 0) {
        scrollViewDidScroll(this);
    }
}

// Scrolls a cell to the window's far edge, top or right, or to its middle. For a vertical cell 50
// high at 300 in a window of 200 at scale 1, the offset is -300 + 150 = -150, or -225 when
// centred, before limiting.
void TableView::scrollToIndex(ptrdiff_t index, bool animated, bool centre) {
    if (index < 0 || index > cellCount() - 1) {
        return;
    }
    Vec2 origin = cellOrigin(index);
    origin = Vec2(-std::abs(origin.x), -std::abs(origin.y));
    const Size size = dataSource->tableCellSizeForIndex(this, index);
    const float share = centre ? 0.5f : 1.0f;
    if (getDirection() == Direction::HORIZONTAL) {
        origin.x += (getViewSize().width / getContainer()->getScaleX() - size.width) * share;
    } else {
        origin.y += (getViewSize().height / getContainer()->getScaleY() - size.height) * share;
    }
    const Vec2 most = maxContainerOffset();
    const Vec2 least = minContainerOffset();
    // Here the lower limit is applied last on both axes, so it wins if the two limits cross.
    origin.x = std::max(least.x, std::min(most.x, origin.x));
    origin.y = std::max(least.y, std::min(most.y, origin.y));
    setContentOffset(origin, animated);
}

}  // namespace mirel2d::extension
