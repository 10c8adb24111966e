// The rows of the extension scroll view and of the table view's cell. The view clips its container's
// children to itself; a script gives it a container and reads and sets its offset and zoom.
#include <Python.h>

#include "engine/mirel2d/mirel/extension/scroll_view.h"
#include "engine/mirel2d/mirel/extension/table_view.h"
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/pymirel/ccext/ccext_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::Node;
using mirel2d::Size;
// Beside the widget toolkit's scroll view of the same short name.
using ExtensionScrollView = mirel2d::extension::ScrollView;
using mirel2d::extension::TableViewCell;

// A cell's index crosses as the scripts' int.
int32_t ExtensionCellIndex(TableViewCell& cell) { return static_cast<int32_t>(cell.getIdx()); }
// Takes the same 32-bit integer the getter above returns, so a script reads back an index in the
// type it set.
void SetExtensionCellIndex(TableViewCell& cell, int32_t index) { cell.setIdx(index); }

// create is overloaded, so the casts name one form each; the empty one is tried before the sized
// one.
constexpr auto kExtCreateEmpty = static_cast<ExtensionScrollView* (*)()>(&ExtensionScrollView::create);
constexpr auto kExtCreateSized =
    static_cast<ExtensionScrollView* (*)(const Size&, Node*)>(&ExtensionScrollView::create);
// The form with the flag is tried first: setZoomScale(2.0, True) matches it, while
// setZoomScale(2.0) falls through to the form below.
constexpr auto kExtZoomAnimated =
    static_cast<void (ExtensionScrollView::*)(float, bool)>(&ExtensionScrollView::setZoomScale);
constexpr auto kExtZoom = static_cast<void (ExtensionScrollView::*)(float)>(&ExtensionScrollView::setZoomScale);
// Passed as a trailing default, which makes the container optional for create and
// initWithViewSize.
constexpr Node* kExtNoContainer = nullptr;

#define WRAPPER(T, NAME) "pymirel_mirel2d_extension_" #T "_" #NAME
// The wrapper's name is written with ScrollView while the call goes to ExtensionScrollView, an
// alias local to this file. Arguments after the name become defaults for the last parameters.
#define V(NAME, ...)                                                                                                \
    Row {                                                                                                           \
#NAME, &pymirel_method < WRAPPER(ScrollView, NAME), &ExtensionScrollView::NAME __VA_OPT__(, ) __VA_ARGS__>, \
            false, {}                                                                                               \
    }

// Overloaded methods, create and setZoomScale, are written out with a dispatcher; V serves the
// rest. setContentOffset has false as the default of its last parameter, so a script may pass the
// offset alone. The two visitHelper methods and the touch handlers are open to scripts like any
// other method.
const Row kExtScrollViewRows[] = {
    Row{"create",
        &pymirel_dispatcher<WRAPPER(ScrollView, create) "_static",
                            &pymirel_overload<WRAPPER(ScrollView, create) "_static", kExtCreateEmpty>,
                            &pymirel_overload<WRAPPER(ScrollView, create) "_static", kExtCreateSized, kExtNoContainer>>,
        true,
        {}},
    V(getContainer),
    V(getContentOffset),
    V(getDirection),
    V(getViewSize),
    V(getZoomScale),
    V(hasVisibleParents),
    V(init),
    V(initWithViewSize, kExtNoContainer),
    V(isBounceable),
    V(isClippingToBounds),
    V(isDragging),
    V(isNodeVisible),
    V(isTouchEnabled),
    V(isTouchMoved),
    V(maxContainerOffset),
    V(minContainerOffset),
    V(onTouchBegan),
    V(onTouchCancelled),
    V(onTouchEnded),
    V(onTouchMoved),
    V(pause),
    V(resume),
    V(setBounceable),
    V(setClippingToBounds),
    V(setContainer),
    V(setContentOffset, false),
    V(setContentOffsetInDuration),
    V(setDirection),
    V(setMaxScale),
    V(setMinScale),
    V(setTouchEnabled),
    V(setViewSize),
    Row{"setZoomScale",
        &pymirel_dispatcher<WRAPPER(ScrollView, setZoomScale),
                            &pymirel_overload<WRAPPER(ScrollView, setZoomScale), kExtZoomAnimated>,
                            &pymirel_overload<WRAPPER(ScrollView, setZoomScale), kExtZoom>>,
        false,
        {}},
    V(setZoomScaleInDuration),
    V(updateInset),
    V(updateTweenAction),
    V(visitHelper_after_children),
    V(visitHelper_before_children),
};

#undef V

// Written in full because V is tied to the scroll view. getIdx and setIdx use the two converting
// functions above, not the cell's own methods; create is the static one, marked by true and by the
// suffix in its wrapper name.
const Row kExtTableViewCellRows[] = {
    Row{"create", &pymirel_method<WRAPPER(TableViewCell, create) "_static", &TableViewCell::create>, true, {}},
    Row{"getIdx", &pymirel_method<WRAPPER(TableViewCell, getIdx), &ExtensionCellIndex>, false, {}},
    Row{"reset", &pymirel_method<WRAPPER(TableViewCell, reset), &TableViewCell::reset>, false, {}},
    Row{"setIdx", &pymirel_method<WRAPPER(TableViewCell, setIdx), &SetExtensionCellIndex>, false, {}},
};

#undef WRAPPER

// Two types share this table, and the module picks the rows by these names. TableView is not here:
// its rows come from ExtensionTableViewMethods.
const CcTypeMethods kCcextViewTypes[] = {
    {"ScrollView", kExtScrollViewRows, nullptr},
    {"TableViewCell", kExtTableViewCellRows, nullptr},
};

}  // namespace

// Returns a view of static data, so it may be called at any time after start-up and as often as
// needed.
std::span<const CcTypeMethods> ExtensionScrollViewMethods() { return kCcextViewTypes; }

}  // namespace zubo::pymirel
