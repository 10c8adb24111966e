// The page view's rows: pages and their snapshots, turning to a page, the drag threshold, and its
// turning listener (the only listener a page view has). Page indexes cross as the scripts' size
// type, but for the insert's.
#include <Python.h>

#include <cstdint>

#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/ui/page_view.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/ccui/ccui_scroll_callbacks.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using Page = mirel2d::ui::Layout;
using mirel2d::ui::PageView;
using mirel2d::ui::Widget;

// A copy: the script's list stays as it is while the pages change.
mirel2d::Vector<Page*> Pages(PageView& view) { return view.getPages(); }

// The script's index comes in as a long and is cut to 32 bits before the call. Indexes up to
// 2147483647 pass unchanged; where long has 64 bits a larger one keeps only its low half, so
// 4294967296 becomes 0. No range check against the page count is made here.
Page* PageAt(PageView& view, long index) { return view.getPage(static_cast<int32_t>(index)); }
void RemovePageAt(PageView& view, long index) { view.removePageAtIndex(static_cast<int32_t>(index)); }
void ScrollToPage(PageView& view, long index) { view.scrollToPage(static_cast<int32_t>(index)); }
// Only the page index needs converting; the widget and the flag go through as given.
void AddWidgetToPage(PageView& view, Widget* widget, long pageIdx, bool forceCreate) {
    view.addWidgetToPage(widget, static_cast<int32_t>(pageIdx), forceCreate);
}

// Instance methods only: the row is marked as not static and the wrapper name has no suffix.
#define P(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_PageView_" #NAME, FN>, false, kDeclared < DECL> }
// The static twin of P: the flag is true and the wrapper name ends in "_static", as in
// "pymirel_mirel2d_ui_PageView_create_static".
#define PS(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_PageView_" #NAME "_static", FN>, true, kDeclared < DECL> }

// Methods whose declared index is ssize_t go through the adapters above, while insertPage,
// declared with an int, is bound directly. The declaration text keeps the engine's ssize_t even
// where the adapter takes a long.
const Row kPageViewRows[] = {
    P(addEventListener, &PageView::addEventListener, "void addEventListener(const ccPageViewCallback& callback);"),
    P(addPage, &PageView::addPage, "void addPage(Layout* page);"),
    P(addWidgetToPage, &AddWidgetToPage, "void addWidgetToPage(Widget* widget, ssize_t pageIdx, bool forceCreate);"),
    PS(create, &PageView::create, "static PageView* create();"),
    PS(createInstance, &PageView::createInstance, "static Ref* createInstance();"),
    P(getCurPageIndex, &PageView::getCurPageIndex, "ssize_t getCurPageIndex() const;"),
    P(getCustomScrollThreshold, &PageView::getCustomScrollThreshold, "float getCustomScrollThreshold() const;"),
    P(getPage, &PageAt, "Layout* getPage(ssize_t index);"),
    P(getPages, &Pages, "Vector<Layout*>& getPages();"),
    P(insertPage, &PageView::insertPage, "void insertPage(Layout* page, int idx);"),
    P(isUsingCustomScrollThreshold, &PageView::isUsingCustomScrollThreshold,
      "bool isUsingCustomScrollThreshold() const;"),
    P(removeAllPages, &PageView::removeAllPages, "void removeAllPages();"),
    P(removePage, &PageView::removePage, "void removePage(Layout* page);"),
    P(removePageAtIndex, &RemovePageAt, "void removePageAtIndex(ssize_t index);"),
    P(scrollToPage, &ScrollToPage, "void scrollToPage(ssize_t idx);"),
    P(setCustomScrollThreshold, &PageView::setCustomScrollThreshold, "void setCustomScrollThreshold(float threshold);"),
    P(setUsingCustomScrollThreshold, &PageView::setUsingCustomScrollThreshold,
      "void setUsingCustomScrollThreshold(bool flag);"),
};

#undef P
#undef PS

const CcTypeMethods kPageViews[] = {
    {"PageView", kPageViewRows, nullptr},
};

}  // namespace

// Returns a view of the static table, not a copy, so it can be kept.
std::span<const CcTypeMethods> PageViewMethods() { return kPageViews; }

}  // namespace zubo::pymirel
