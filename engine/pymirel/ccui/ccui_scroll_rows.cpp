// The widget scroll view's rows: its settings and tuning, the inner container, the jumps and the
// animated scrolls, and its event listener.
#include <Python.h>

#include <cstdint>

#include "engine/mirel2d/mirel/ui/scroll_view.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/ccui/ccui_scroll_callbacks.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::ui::ScrollView;

// GetMemSize is declared to return size_t, and this narrows the count to 32 bits before it is
// converted for Python. Where size_t has 64 bits the cast keeps the low 32, so 4294967301 would
// come out as 5. It takes the view as its first parameter, so a row can bind it in place of a
// member function.
uint32_t ScrollViewMemory(ScrollView& view) { return static_cast<uint32_t>(view.GetMemSize()); }

// Builds the row of an instance method from its bare name, which is spelled once and used three
// times. S(jumpToTop, "void jumpToTop();") gives the Python name "jumpToTop", the wrapper name
// "pymirel_mirel2d_ui_ScrollView_jumpToTop" and the member &ScrollView::jumpToTop. The name must
// stand for one function: the address of an overloaded member has no single type to deduce here.
#define S(NAME, DECL)                                                                                                 \
    Row {                                                                                                             \
#NAME, &pymirel_method < "pymirel_mirel2d_ui_ScrollView_" #NAME, &ScrollView::NAME>, false, kDeclared < DECL> \
    }
// The same for a static function: the flag is true and the wrapper name gains "_static", while the
// Python name stays plain. SS(create, ...) is "create" to Python and
// "pymirel_mirel2d_ui_ScrollView_create_static" as a wrapper.
#define SS(NAME, DECL)                                                                                       \
    Row {                                                                                                    \
#NAME, &pymirel_method < "pymirel_mirel2d_ui_ScrollView_" #NAME "_static", &ScrollView::NAME>, true, \
            kDeclared < DECL>                                                                                \
    }

// GetMemSize is written out because it binds the helper above, and S can only point at a member of
// the same name. The addEventListener row needs the ccui_scroll_callbacks.h include, which
// supplies the listener's spelling for a failed conversion.
const Row kScrollViewRows[] = {
    S(addEventListener, "virtual void addEventListener(const ccScrollViewCallback& callback);"),
    SS(create, "static ScrollView* create();"),
    SS(createInstance, "static Ref* createInstance();"),
    S(getDirection, "Direction getDirection() const;"),
    S(getInnerContainer, "Layout* getInnerContainer() const;"),
    S(getInnerContainerSize, "const Size& getInnerContainerSize() const;"),
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_ui_ScrollView_GetMemSize", &ScrollViewMemory>, false,
        kDeclared<"virtual size_t GetMemSize() const;">},
    S(isBounceEnabled, "bool isBounceEnabled() const;"),
    S(isInertiaScrollEnabled, "bool isInertiaScrollEnabled() const;"),
    S(jumpToBottom, "void jumpToBottom();"),
    S(jumpToBottomLeft, "void jumpToBottomLeft();"),
    S(jumpToBottomRight, "void jumpToBottomRight();"),
    S(jumpToLeft, "void jumpToLeft();"),
    S(jumpToPercentBothDirection, "void jumpToPercentBothDirection(const Vec2& percent);"),
    S(jumpToPercentHorizontal, "void jumpToPercentHorizontal(float percent);"),
    S(jumpToPercentVertical, "void jumpToPercentVertical(float percent);"),
    S(jumpToRight, "void jumpToRight();"),
    S(jumpToTop, "void jumpToTop();"),
    S(jumpToTopLeft, "void jumpToTopLeft();"),
    S(jumpToTopRight, "void jumpToTopRight();"),
    S(scrollToBottom, "void scrollToBottom(float time, bool attenuated);"),
    S(scrollToBottomLeft, "void scrollToBottomLeft(float time, bool attenuated);"),
    S(scrollToBottomRight, "void scrollToBottomRight(float time, bool attenuated);"),
    S(scrollToLeft, "void scrollToLeft(float time, bool attenuated);"),
    S(scrollToPercentBothDirection,
      "void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated);"),
    S(scrollToPercentHorizontal, "void scrollToPercentHorizontal(float percent, float time, bool attenuated);"),
    S(scrollToPercentVertical, "void scrollToPercentVertical(float percent, float time, bool attenuated);"),
    S(scrollToRight, "void scrollToRight(float time, bool attenuated);"),
    S(scrollToTop, "void scrollToTop(float time, bool attenuated);"),
    S(scrollToTopLeft, "void scrollToTopLeft(float time, bool attenuated);"),
    S(scrollToTopRight, "void scrollToTopRight(float time, bool attenuated);"),
    S(setAccelerationRelease, "void setAccelerationRelease(float acceleration);"),
    S(setAutoScrollSpeedLastAverage, "void setAutoScrollSpeedLastAverage(bool lastaverage);"),
    S(setBounceEnabled, "void setBounceEnabled(bool enabled);"),
    S(setBounceScale, "void setBounceScale(float scale);"),
    S(setChildFocusCancelOffset, "void setChildFocusCancelOffset(float offset);"),
    S(setDirection, "virtual void setDirection(Direction dir);"),
    S(setInertiaScrollEnabled, "void setInertiaScrollEnabled(bool enabled);"),
    S(setInnerContainerSize, "void setInnerContainerSize(const Size& size);"),
};

#undef S
#undef SS

// Ties the Python type name to its rows. The span returned below takes its length from this array,
// so a further entry needs no other change here.
const CcTypeMethods kScrollViews[] = {
    {"ScrollView", kScrollViewRows, nullptr},
};

}  // namespace

// Hands out a view, not a copy; the array has static storage, so the span stays valid for the
// whole run.
std::span<const CcTypeMethods> ScrollViewMethods() { return kScrollViews; }

}  // namespace zubo::pymirel
