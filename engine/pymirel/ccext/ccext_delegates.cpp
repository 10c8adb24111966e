/*
 * Forwards the toolkit's scroll and table view calls to stored function objects. Notifications
 * pass through one of the two `Run` helpers, which skip an empty function, while the data-source
 * queries choose between the stored function and a fixed fallback because they must return a
 * value. The factories share one creation path that hands back autoreleased objects.
 */
#include "engine/pymirel/ccext/ccext_delegates.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"

namespace mirel2d::extension {
namespace {

// The creation helper expects an initialiser; these objects are complete once constructed, so it
// simply reports success.
constexpr auto kNothingToInit = [](Ref*) { return true; };

// Calling an empty `std::function` throws, so an unset callback has to be tested first.
void Run(const ScrollViewCallback& callback, ScrollView* view) {
    if (callback) {
        callback(view);
    }
}

void Run(const TableCellCallback& callback, TableView* table, TableViewCell* cell) {
    if (callback) {
        callback(table, cell);
    }
}

}  // namespace

// With `std::nothrow`, a failed allocation yields null and not an exception.
ScrollViewDelegateEx* ScrollViewDelegateEx::create() {
    return autoreleasedIfInitialised(new (std::nothrow) ScrollViewDelegateEx(), kNothingToInit);
}

void ScrollViewDelegateEx::scrollViewDidScroll(ScrollView* view) { Run(didScroll, view); }
void ScrollViewDelegateEx::scrollViewDidZoom(ScrollView* view) { Run(didZoom, view); }

TableViewDataSourceEx* TableViewDataSourceEx::create() {
    return autoreleasedIfInitialised(new (std::nothrow) TableViewDataSourceEx(), kNothingToInit);
}

void TableViewDataSourceEx::setTableCellSizeForIndexCB(ScriptSizeForIndexCallback callback) {
    // Without this test an empty callback would be wrapped in a lambda that itself counts as set,
    // and the zero-size fallback would be bypassed.
    if (!callback) {
        sizeForIndex = nullptr;
        return;
    }
    // Narrows the toolkit's index to the scripts' int: row 7 arrives as 7. The lambda owns the
    // callback, which was moved into it.
    sizeForIndex = [callback = std::move(callback)](TableView* table, ptrdiff_t index) {
        return callback(table, static_cast<int>(index));
    };
}

Size TableViewDataSourceEx::tableCellSizeForIndex(TableView* table, ptrdiff_t index) {
    return sizeForIndex ? sizeForIndex(table, index) : Size(0, 0);
}

Size TableViewDataSourceEx::cellSizeForTable(TableView* table) { return cellSize ? cellSize(table) : Size(0, 0); }

// The fallback makes a new cell on every call, so a table without this callback still gets a cell
// to place.
TableViewCell* TableViewDataSourceEx::tableCellAtIndex(TableView* table, ptrdiff_t index) {
    return cellAtIndex ? cellAtIndex(table, index) : TableViewCell::create();
}

ptrdiff_t TableViewDataSourceEx::numberOfCellsInTableView(TableView* table) { return count ? count(table) : 0; }

TableViewDelegateEx* TableViewDelegateEx::create() {
    return autoreleasedIfInitialised(new (std::nothrow) TableViewDelegateEx(), kNothingToInit);
}

void TableViewDelegateEx::scrollViewDidScroll(ScrollView* view) { Run(didScroll, view); }
void TableViewDelegateEx::scrollViewDidZoom(ScrollView* view) { Run(didZoom, view); }
void TableViewDelegateEx::tableCellTouched(TableView* table, TableViewCell* cell) { Run(touched, table, cell); }
void TableViewDelegateEx::tableCellHighlight(TableView* table, TableViewCell* cell) { Run(highlight, table, cell); }
void TableViewDelegateEx::tableCellUnhighlight(TableView* table, TableViewCell* cell) { Run(unhighlight, table, cell); }
void TableViewDelegateEx::tableCellWillRecycle(TableView* table, TableViewCell* cell) { Run(willRecycle, table, cell); }

}  // namespace mirel2d::extension
