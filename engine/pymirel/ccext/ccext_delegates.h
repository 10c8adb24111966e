/*
 * Lets function objects stand in for classes derived from the toolkit's view interfaces. A view
 * calls an interface method, the override looks up the matching stored function and passes the
 * view, cell or index on to it. The setters fill those slots one by one, in any order and at any
 * time, and setting an empty function returns the slot to its fallback. The slots are private, so
 * the setters are the one way to change them.
 */
#pragma once

// The table and scroll views' delegate and data-source interfaces answered by function objects,
// which the bindings fill with script callables. Each is a counted object first (the scripts hold
// it as a `cc.Ref`) and the toolkit's interface second; an empty function calls nothing and answers
// the interface's fallback (no cells, a zero size, a new empty cell). Main thread only.
#include <cstddef>
#include <functional>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/extension/scroll_view.h"
#include "engine/mirel2d/mirel/extension/table_view.h"

namespace mirel2d::extension {

using ScrollViewCallback = std::function<void(ScrollView*)>;
using TableCellCallback = std::function<void(TableView*, TableViewCell*)>;

// Answers a plain scroll view; a table view's delegate has the same two scroll slots and more in
// `TableViewDelegateEx`.
class ScrollViewDelegateEx : public Ref, public ScrollViewDelegate {
public:
    // Autoreleased, every function empty.
    static ScrollViewDelegateEx* create();
    // Counts the object itself, not memory that a stored function may hold on the heap.
    size_t GetMemSize() const override { return sizeof(ScrollViewDelegateEx); }

    void scrollViewDidScroll(ScrollView* view) override;
    void scrollViewDidZoom(ScrollView* view) override;

    // Replaces the earlier callback and destroys it. The new one, with whatever it captured, lives
    // until it is replaced or this object is destroyed.
    void setDidScrollCB(ScrollViewCallback callback) { didScroll = std::move(callback); }
    void setDidZoomCB(ScrollViewCallback callback) { didZoom = std::move(callback); }

private:
    // Private, so that objects come from `create` alone and are always on the heap and counted.
    ScrollViewDelegateEx() = default;

    ScrollViewCallback didScroll;
    ScrollViewCallback didZoom;
};

// Supplies a table view with its cell count, cells and sizes. Each of the four slots is
// independent: with only the count set, the table gets that many new empty cells of zero size.
class TableViewDataSourceEx : public Ref, public TableViewDataSource {
public:
    using SizeForIndexCallback = std::function<Size(TableView*, ptrdiff_t)>;
    // The scripts' index is an int.
    using ScriptSizeForIndexCallback = std::function<Size(TableView*, int)>;
    using CellSizeCallback = std::function<Size(TableView*)>;
    using CellAtIndexCallback = std::function<TableViewCell*(TableView*, ptrdiff_t)>;
    using CountCallback = std::function<ptrdiff_t(TableView*)>;

    static TableViewDataSourceEx* create();
    size_t GetMemSize() const override { return sizeof(TableViewDataSourceEx); }

    Size tableCellSizeForIndex(TableView* table, ptrdiff_t index) override;
    Size cellSizeForTable(TableView* table) override;
    TableViewCell* tableCellAtIndex(TableView* table, ptrdiff_t index) override;
    ptrdiff_t numberOfCellsInTableView(TableView* table) override;

    // The one setter that adapts its argument: the function takes an int index, while the slot and
    // the interface use `ptrdiff_t`.
    void setTableCellSizeForIndexCB(ScriptSizeForIndexCallback callback);
    // The size for the table as a whole, held apart from the size for an index; neither falls back
    // to the other.
    void setCellSizeForTableCB(CellSizeCallback callback) { cellSize = std::move(callback); }
    void setTableCellAtIndexCB(CellAtIndexCallback callback) { cellAtIndex = std::move(callback); }
    void setNumberOfCellsInTableViewCB(CountCallback callback) { count = std::move(callback); }

private:
    TableViewDataSourceEx() = default;

    // Holds the adapted function and not the one the script gave.
    SizeForIndexCallback sizeForIndex;
    CellSizeCallback cellSize;
    CellAtIndexCallback cellAtIndex;
    CountCallback count;
};

// Adds four cell notifications to the two scroll ones. None of them returns a value, so an unset
// slot just means that the event is ignored.
class TableViewDelegateEx : public Ref, public TableViewDelegate {
public:
    static TableViewDelegateEx* create();
    size_t GetMemSize() const override { return sizeof(TableViewDelegateEx); }

    void scrollViewDidScroll(ScrollView* view) override;
    void scrollViewDidZoom(ScrollView* view) override;
    void tableCellTouched(TableView* table, TableViewCell* cell) override;
    void tableCellHighlight(TableView* table, TableViewCell* cell) override;
    void tableCellUnhighlight(TableView* table, TableViewCell* cell) override;
    void tableCellWillRecycle(TableView* table, TableViewCell* cell) override;

    void setOnTableCellTouched(TableCellCallback callback) { touched = std::move(callback); }
    void setOnTableCellHighlight(TableCellCallback callback) { highlight = std::move(callback); }
    void setOnTableCellUnhighlight(TableCellCallback callback) { unhighlight = std::move(callback); }
    // The small t after `On` is part of the name, unlike in the three setters above, and callers
    // must spell it so.
    void setOntableCellWillRecycle(TableCellCallback callback) { willRecycle = std::move(callback); }
    void setDidScrollCB(ScrollViewCallback callback) { didScroll = std::move(callback); }
    void setDidZoomCB(ScrollViewCallback callback) { didZoom = std::move(callback); }

private:
    TableViewDelegateEx() = default;

    // The four cell slots share one type, so the compiler would not notice a setter that fills the
    // wrong one.
    TableCellCallback touched;
    TableCellCallback highlight;
    TableCellCallback unhighlight;
    TableCellCallback willRecycle;
    ScrollViewCallback didScroll;
    ScrollViewCallback didZoom;
};

}  // namespace mirel2d::extension
