// The rows of the table view and of the three script delegates: a script makes a data source and a
// delegate, sets its callables on them and makes the table with the data source. The table's own
// pointers to both are plain, so the rows keep the objects they hand it: the data source for the
// table's life, the delegate until another replaces it.
#include <Python.h>

#include "engine/mirel2d/mirel/extension/table_view.h"
#include "engine/pymirel/ccext/ccext_delegates.h"
#include "engine/pymirel/ccext/ccext_rows.h"
#include "engine/pymirel/pymirel_call.h"
#include "engine/pymirel/pymirel_callback.h"

namespace zubo::pymirel {
namespace {

using mirel2d::Node;
using mirel2d::Size;
using mirel2d::extension::ScrollViewDelegateEx;
using mirel2d::extension::TableView;
using mirel2d::extension::TableViewDataSourceEx;
using mirel2d::extension::TableViewDelegateEx;

// Stops the build on platforms where the two types differ, such as 64-bit Windows, where long has
// 32 bits and ptrdiff_t 64.
static_assert(std::is_same_v<ptrdiff_t, long>, "the callbacks' count and index are spelled long");

// The table is made first, because the hold belongs to it; with no table there is nothing to keep
// the source on, and null is passed back.
TableView* CreateTable(TableViewDataSourceEx* source, const Size& size, Node* container) {
    TableView* table = TableView::create(source, size, container);
    if (table != nullptr) {
        table->keepDataSourceObject(source);
    }
    return table;
}

// The pointer is switched before the hold: keeping the new delegate lets go of the previous one,
// and by then the table no longer points at it.
void SetTableDelegate(TableView& table, TableViewDelegateEx* delegate) {
    table.setDelegate(delegate);
    table.keepDelegateObject(delegate);
}

// The script object the table's interface pointer is part of; any arguments are ignored.
template <Name WrapperName, typename Ex, auto Read>
PyObject* TableInterface(PyObject* self, PyObject*) {
    // Null when the script object has no table behind it; the call then ends with the error made
    // from the wrapper's name.
    TableView* table = NativeOf<TableView>(self);
    if (table == nullptr) {
        return python::bind::pymirel_self_null(WrapperName.value);
    }
    // The table hands out an interface pointer, so the cast finds the script-side object it
    // belongs to. It gives null when the table has none, or one of another class.
    return pymirel_to_python(dynamic_cast<Ex*>((table->*Read)()));
}

// Picks the form without arguments from the overloads of create; CreateTable above covers the one
// with a source.
constexpr auto kCreateEmpty = static_cast<TableView* (*)()>(&TableView::create);
// Default arguments do not survive in a function pointer, so the missing container is supplied to
// the wrapper as a trailing default.
constexpr Node* kNoContainer = nullptr;

#define WRAPPER(T, NAME) "pymirel_mirel2d_extension_" #T "_" #NAME
// Extra arguments are defaults for the function's last parameters; __VA_OPT__ writes the comma
// before them just when there are some.
#define R(T, NAME, FN, ...)                                                                  \
    Row {                                                                                    \
#NAME, &pymirel_method < WRAPPER(T, NAME), FN __VA_OPT__(, ) __VA_ARGS__>, false, {} \
    }
#define RS(T, NAME, FN)                                                    \
    Row {                                                                  \
#NAME, &pymirel_method < WRAPPER(T, NAME) "_static", FN>, true, {} \
    }
// TV(initWithViewSize, kNoContainer) binds TableView::initWithViewSize and lets a script leave the
// container out.
#define TV(NAME, ...) R(TableView, NAME, &TableView::NAME __VA_OPT__(, ) __VA_ARGS__)

// The forms of create are tried without arguments first, then with source, size and optional
// container. The getters for source and delegate go through TableInterface, and setDelegate
// through SetTableDelegate so the delegate is kept. There is no setDataSource row: a script gives
// the source to create.
const Row kTableViewRows[] = {
    Row{"create",
        &pymirel_dispatcher<WRAPPER(TableView, create) "_static",
                            &pymirel_overload<WRAPPER(TableView, create) "_static", kCreateEmpty>,
                            &pymirel_overload<WRAPPER(TableView, create) "_static", &CreateTable, kNoContainer>>,
        true,
        {}},
    TV(_updateContentSize),
    TV(cellAtIndex),
    TV(dequeueCell),
    Row{"getDataSource",
        &TableInterface<WRAPPER(TableView, getDataSource), TableViewDataSourceEx, &TableView::getDataSource>,
        false,
        {}},
    Row{"getDelegate",
        &TableInterface<WRAPPER(TableView, getDelegate), TableViewDelegateEx, &TableView::getDelegate>,
        false,
        {}},
    TV(getVerticalFillOrder),
    TV(initWithViewSize, kNoContainer),
    TV(insertCellAtIndex),
    TV(reloadData),
    TV(removeCellAtIndex),
    TV(scrollToIndex),
    TV(scrollViewDidScroll),
    TV(scrollViewDidZoom),
    R(TableView, setDelegate, &SetTableDelegate),
    TV(setVerticalFillOrder),
    TV(updateCellAtIndex),
};

#undef TV
#define S(NAME) R(ScrollViewDelegateEx, NAME, &ScrollViewDelegateEx::NAME)

// Scripts can set the two callables and also call the two notifications directly.
const Row kScrollViewDelegateExRows[] = {
    RS(ScrollViewDelegateEx, create, &ScrollViewDelegateEx::create),
    S(scrollViewDidScroll),
    S(scrollViewDidZoom),
    S(setDidScrollCB),
    S(setDidZoomCB),
};

#undef S
#define D(NAME) R(TableViewDataSourceEx, NAME, &TableViewDataSourceEx::NAME)

// Four questions a table asks, each with a setter for the callable that answers it: cell size,
// number of cells, the cell at an index and the size at an index.
const Row kTableViewDataSourceExRows[] = {
    RS(TableViewDataSourceEx, create, &TableViewDataSourceEx::create),
    D(cellSizeForTable),
    D(numberOfCellsInTableView),
    D(setCellSizeForTableCB),
    D(setNumberOfCellsInTableViewCB),
    D(setTableCellAtIndexCB),
    D(setTableCellSizeForIndexCB),
    D(tableCellAtIndex),
    D(tableCellSizeForIndex),
};

#undef D
#define E(NAME) R(TableViewDelegateEx, NAME, &TableViewDelegateEx::NAME)

// Six notifications, each with its setter. setOntableCellWillRecycle has a small t, unlike its
// neighbours; the row's name is what scripts must write.
const Row kTableViewDelegateExRows[] = {
    RS(TableViewDelegateEx, create, &TableViewDelegateEx::create),
    E(scrollViewDidScroll),
    E(scrollViewDidZoom),
    E(setDidScrollCB),
    E(setDidZoomCB),
    E(setOnTableCellHighlight),
    E(setOnTableCellTouched),
    E(setOnTableCellUnhighlight),
    E(setOntableCellWillRecycle),
    E(tableCellHighlight),
    E(tableCellTouched),
    E(tableCellUnhighlight),
    E(tableCellWillRecycle),
};

#undef E
#undef RS
#undef R
#undef WRAPPER

// The names are the keys the module searches by, and must equal those in kCcextTypes.
const CcTypeMethods kCcextTableTypes[] = {
    {"TableView", kTableViewRows, nullptr},
    {"ScrollViewDelegateEx", kScrollViewDelegateExRows, nullptr},
    {"TableViewDataSourceEx", kTableViewDataSourceExRows, nullptr},
    {"TableViewDelegateEx", kTableViewDelegateExRows, nullptr},
};

}  // namespace

std::span<const CcTypeMethods> ExtensionTableViewMethods() { return kCcextTableTypes; }

}  // namespace zubo::pymirel
