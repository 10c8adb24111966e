// The widget base's rows: states, touches and their listener, sizes and positions, layout
// parameters, focus and the engine's additions.
#include <Python.h>

#include <cstdint>

#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/ui/widget.h"
#include "engine/pymirel/ccui/ccui_callbacks.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::ui::LayoutParameter;
using mirel2d::ui::Widget;

// The process-wide focused widget, asked through any widget.
Widget* CurrentFocused(Widget&) { return Widget::getCurrentFocusedWidget(); }

// The visit step refits the renderers whatever it is given.
void AdaptRenderers(Widget& widget, mirel2d::IRenderer*, const mirel2d::Mat4&, uint32_t) {
    widget.forceAdaptRenderers();
}

uint32_t WidgetMemory(Widget& widget) { return static_cast<uint32_t>(widget.GetMemSize()); }

// Takes any arguments and looks at none of them.
PyObject* IsReallyEnabled(PyObject* self, PyObject*) {
    auto* widget = NativeOf<Widget>(self);
    if (widget == nullptr) {
        return python::bind::pymirel_self_null("pymirel_mirel2d_ui_Widget_isReallyEnabled");
    }
    return PyBool_FromLong(widget->isReallyEnabled() ? 1 : 0);
}

using TouchCallback = std::function<void(mirel2d::Ref*, Widget::TouchEventType)>;
void AddTouchEventListener(Widget& widget, TouchCallback callback) { widget.addTouchEventListener(callback); }

constexpr auto kGetLayoutParameter = static_cast<LayoutParameter* (Widget::*)() const>(&Widget::getLayoutParameter);
constexpr auto kUpdateWithSize = static_cast<void (Widget::*)(const mirel2d::Size&)>(&Widget::updateSizeAndPosition);
constexpr auto kUpdate = static_cast<void (Widget::*)()>(&Widget::updateSizeAndPosition);

#define W(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_Widget_" #NAME, FN>, false, kDeclared < DECL> }
#define WS(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_ui_Widget_" #NAME "_static", FN>, true, kDeclared < DECL> }

const Row kWidgetRows[] = {
    W(addTouchEventListener, &AddTouchEventListener,
      "void addTouchEventListener(const ccWidgetTouchCallback& callback);"),
    W(cancelUpEvent, &Widget::cancelUpEvent, "virtual void cancelUpEvent();"),
    W(clone, &Widget::clone, "Widget* clone() const;"),
    WS(create, &Widget::create, "static Widget* create();"),
    WS(enableDpadNavigation, &Widget::enableDpadNavigation, "static void enableDpadNavigation(bool enable);"),
    W(findNextFocusedWidget, &Widget::findNextFocusedWidget,
      "virtual Widget* findNextFocusedWidget(FocusDirection direction, Widget* current);"),
    W(forceAdaptRenderers, &Widget::forceAdaptRenderers, "void forceAdaptRenderers();"),
    W(getActionTag, &Widget::getActionTag, "int getActionTag() const;"),
    W(getAttachedActionObject, &Widget::getAttachedActionObject, "Ref* getAttachedActionObject() const;"),
    W(getBottomBoundary, &Widget::getBottomBoundary, "float getBottomBoundary() const;"),
    W(getCallbackName, &Widget::getCallbackName, "const std::string& getCallbackName() const;"),
    W(getCallbackType, &Widget::getCallbackType, "const std::string& getCallbackType() const;"),
    W(getCurrentFocusedWidget, &CurrentFocused, "Widget* getCurrentFocusedWidget() const;"),
    W(getCustomSize, &Widget::getCustomSize, "const Size& getCustomSize() const;"),
    W(getLayoutParameter, kGetLayoutParameter, "LayoutParameter* getLayoutParameter() const;"),
    W(getLayoutSize, &Widget::getLayoutSize, "virtual Size getLayoutSize();"),
    W(getLeftBoundary, &Widget::getLeftBoundary, "float getLeftBoundary() const;"),
    W(GetMemSize, &WidgetMemory, "virtual size_t GetMemSize() const;"),
    W(getPositionPercent, &Widget::getPositionPercent, "const Vec2& getPositionPercent();"),
    W(getPositionType, &Widget::getPositionType, "PositionType getPositionType() const;"),
    W(getRightBoundary, &Widget::getRightBoundary, "float getRightBoundary() const;"),
    W(getSizePercent, &Widget::getSizePercent, "const Vec2& getSizePercent();"),
    W(getSizeType, &Widget::getSizeType, "SizeType getSizeType() const;"),
    W(getTopBoundary, &Widget::getTopBoundary, "float getTopBoundary() const;"),
    W(getTouchBeganPosition, &Widget::getTouchBeganPosition, "const Vec2& getTouchBeganPosition() const;"),
    W(getTouchEndPosition, &Widget::getTouchEndPosition, "const Vec2& getTouchEndPosition() const;"),
    W(getTouchId, &Widget::getTouchId, "int getTouchId() const;"),
    W(getTouchMovePosition, &Widget::getTouchMovePosition, "const Vec2& getTouchMovePosition() const;"),
    W(getVirtualRenderer, &Widget::getVirtualRenderer, "virtual Node* getVirtualRenderer();"),
    W(getVirtualRendererSize, &Widget::getVirtualRendererSize, "virtual Size getVirtualRendererSize() const;"),
    W(getWorldPosition, &Widget::getWorldPosition, "Vec2 getWorldPosition() const;"),
    W(hitTest, &Widget::hitTest, "virtual bool hitTest(const Vec2& pt);"),
    W(ignoreContentAdaptWithSize, &Widget::ignoreContentAdaptWithSize,
      "virtual void ignoreContentAdaptWithSize(bool ignore);"),
    W(isBright, &Widget::isBright, "bool isBright() const;"),
    W(isClippingParentContainsPoint, &Widget::isClippingParentContainsPoint,
      "bool isClippingParentContainsPoint(const Vec2& pt);"),
    W(isDelayLoadTexture, &Widget::isDelayLoadTexture, "bool isDelayLoadTexture() const;"),
    W(isEnabled, &Widget::isEnabled, "bool isEnabled() const;"),
    W(isFlippedX, &Widget::isFlippedX, "virtual bool isFlippedX() const;"),
    W(isFlippedY, &Widget::isFlippedY, "virtual bool isFlippedY() const;"),
    W(isFocused, &Widget::isFocused, "bool isFocused() const;"),
    W(isFocusEnabled, &Widget::isFocusEnabled, "bool isFocusEnabled() const;"),
    W(isHighlighted, &Widget::isHighlighted, "bool isHighlighted() const;"),
    W(isIgnoreContentAdaptWithSize, &Widget::isIgnoreContentAdaptWithSize,
      "bool isIgnoreContentAdaptWithSize() const;"),
    W(isLayoutComponentEnabled, &Widget::isLayoutComponentEnabled, "bool isLayoutComponentEnabled() const;"),
    W(isPropagateTouchEvents, &Widget::isPropagateTouchEvents, "bool isPropagateTouchEvents() const;"),
    Row{"isReallyEnabled", &IsReallyEnabled, false, kDeclared<"bool isReallyEnabled() const;">},
    W(isSupportReloadTexture, &Widget::isSupportReloadTexture, "virtual bool isSupportReloadTexture() const;"),
    W(isSwallowTouches, &Widget::isSwallowTouches, "bool isSwallowTouches() const;"),
    W(isTouchEnabled, &Widget::isTouchEnabled, "bool isTouchEnabled() const;"),
    W(isUnifySizeEnabled, &Widget::isUnifySizeEnabled, "bool isUnifySizeEnabled() const;"),
    W(isUnloadTexture, &Widget::isUnloadTexture, "bool isUnloadTexture() const;"),
    W(moveEvent, &Widget::moveEvent, "void moveEvent();"),
    W(pushDownEvent, &Widget::pushDownEvent, "void pushDownEvent();"),
    W(refreshLayout, &Widget::refreshLayout, "virtual void refreshLayout();"),
    W(releaseUpEvent, &Widget::releaseUpEvent, "virtual void releaseUpEvent();"),
    W(requestFocus, &Widget::requestFocus, "void requestFocus();"),
    W(setActionTag, &Widget::setActionTag, "void setActionTag(int tag);"),
    W(setAttachedActionObject, &Widget::setAttachedActionObject, "void setAttachedActionObject(Ref* object);"),
    W(setBright, &Widget::setBright, "void setBright(bool bright);"),
    W(setBrightStyle, &Widget::setBrightStyle, "void setBrightStyle(BrightStyle style);"),
    W(setCallbackName, &Widget::setCallbackName, "void setCallbackName(const std::string& callbackName);"),
    W(setCallbackType, &Widget::setCallbackType, "void setCallbackType(const std::string& callbackType);"),
    W(setDelayLoadTexture, &Widget::setDelayLoadTexture, "void setDelayLoadTexture(bool isDelay);"),
    W(setEnabled, &Widget::setEnabled, "virtual void setEnabled(bool enabled);"),
    W(setFlippedX, &Widget::setFlippedX, "virtual void setFlippedX(bool flippedX);"),
    W(setFlippedY, &Widget::setFlippedY, "virtual void setFlippedY(bool flippedY);"),
    W(setFocused, &Widget::setFocused, "void setFocused(bool focus);"),
    W(setFocusEnabled, &Widget::setFocusEnabled, "void setFocusEnabled(bool enable);"),
    W(setHighlighted, &Widget::setHighlighted, "void setHighlighted(bool highlight);"),
    W(setLayoutComponentEnabled, &Widget::setLayoutComponentEnabled, "void setLayoutComponentEnabled(bool enable);"),
    W(setLayoutParameter, &Widget::setLayoutParameter, "void setLayoutParameter(LayoutParameter* parameter);"),
    W(setPositionPercent, &Widget::setPositionPercent, "void setPositionPercent(const Vec2& percent);"),
    W(setPositionType, &Widget::setPositionType, "void setPositionType(PositionType type);"),
    W(setPropagateTouchEvents, &Widget::setPropagateTouchEvents, "void setPropagateTouchEvents(bool isPropagate);"),
    W(setSizePercent, &Widget::setSizePercent, "virtual void setSizePercent(const Vec2& percent);"),
    W(setSizeType, &Widget::setSizeType, "void setSizeType(SizeType type);"),
    W(setSwallowTouches, &Widget::setSwallowTouches, "void setSwallowTouches(bool swallow);"),
    W(setTouchEnabled, &Widget::setTouchEnabled, "virtual void setTouchEnabled(bool enabled);"),
    W(setUnifySizeEnabled, &Widget::setUnifySizeEnabled, "void setUnifySizeEnabled(bool enable);"),
    W(setUnloadTexture, &Widget::setUnloadTexture, "void setUnloadTexture(bool isUnload);"),
    W(updateRGBAToRenderer, &Widget::updateRGBAToRenderer, "void updateRGBAToRenderer(Node* renderer);"),
    Row{"updateSizeAndPosition",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_Widget_updateSizeAndPosition",
                            &pymirel_overload<"pymirel_mirel2d_ui_Widget_updateSizeAndPosition", kUpdateWithSize>,
                            &pymirel_overload<"pymirel_mirel2d_ui_Widget_updateSizeAndPosition", kUpdate>>,
        false, kDeclaredTwo<"void updateSizeAndPosition(const Size& parentSize);", "void updateSizeAndPosition();">},
    W(visitHelper_adaptRenderers, &AdaptRenderers,
      "void visitHelper_adaptRenderers(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);"),
};

#undef W
#undef WS

const CcTypeMethods kWidgets[] = {
    {"Widget", kWidgetRows, nullptr},
};

}  // namespace

std::span<const CcTypeMethods> WidgetMethods() { return kWidgets; }

}  // namespace zubo::pymirel
