/*
 * Supplies what the concrete widgets share: enabled and bright state, highlighting, touch
 * registration, layout parameters and a liveness token. init builds the renderers through a
 * virtual hook and then applies the bright state, anchor and sizing mode, so a subclass has its
 * children before the state hooks run. The touch listener exists only while touch is enabled.
 * Layout parameters, the action object and the listener are reference counted by hand, each retain
 * being matched by a release on replacement, on disabling or in the destructor.
 */
#include "engine/mirel2d/mirel/ui/widget.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/ui/focus_navigation_controller.h"

namespace mirel2d::ui {

Widget::Widget() { setVisitFlags(getVisitFlags() | kVisitWidgetPreVisit); }

Widget::~Widget() {
    // Before the animations go, so that none of them touches this widget while it is destroyed.
    destroying = true;
    // Expires the tokens already handed out. With destroying set first, a getLiveness call made
    // during the releases below cannot create a new one.
    liveness.reset();
    if (attachedActionObject != nullptr) {
        attachedActionObject->release();
    }
    // Unregisters the listener, whose callbacks capture this widget.
    setTouchEnabled(false);
    if (getCurrentFocusedWidget() == this) {
        FocusNavigationController::forgetFocusedWidget();
    }
    for (LayoutParameter*& parameter : layoutParameters) {
        if (parameter != nullptr) {
            parameter->release();
            parameter = nullptr;
        }
    }
}

Widget* Widget::create() {
    return autoreleasedIfInitialised(new (std::nothrow) Widget(), [](Widget* widget) { return widget->init(); });
}

bool Widget::init() {
    if (!ProtectedNode::init()) {
        return false;
    }
    // Runs before setBright because the state hooks called from there may draw on the renderers.
    createRenderers();
    setBright(true);
    focusChangedCallback = [this](Widget* lost, Widget* gained) { onFocusChange(lost, gained); };
    nextFocusedWidgetCallback = nullptr;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    ignoreContentAdaptWithSize(true);
    return true;
}

size_t Widget::GetMemSize() const {
    return (touchListener != nullptr ? kMemSizeWithTouchListener : kMemSize) + callbackName.capacity() +
           callbackType.capacity();
}

void Widget::onEnter() {
    if (!usingLayoutComponent) {
        updateSizeAndPosition();
    }
    ProtectedNode::onEnter();
}

void Widget::onExit() {
    // Subclasses that need update must schedule it again in onEnter.
    unscheduleUpdate();
    ProtectedNode::onExit();
}

// Looks at this widget and its chain of parent widgets. The walk ends at the first parent that is
// not a Widget, so a disabled widget above a plain node has no effect here.
bool Widget::isReallyEnabled() const {
    for (const Widget* widget = this; widget != nullptr; widget = widget->getParentWidget()) {
        if (!widget->enabled) {
            return false;
        }
    }
    return true;
}

void Widget::setBright(bool value) {
    bright = value;
    if (bright) {
        // Clearing the style first gets past the early return in setBrightStyle, so the normal
        // look is applied again even when it was already current.
        brightStyle = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        showDisabledState();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    if (brightStyle == style) {
        return;
    }
    brightStyle = style;
    if (style == BrightStyle::NORMAL) {
        showNormalState();
    } else if (style == BrightStyle::HIGHLIGHT) {
        showPressedState();
    }
}

void Widget::setHighlighted(bool value) {
    if (highlighted == value) {
        return;
    }
    highlighted = value;
    if (bright) {
        setBrightStyle(highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
    } else {
        // A widget that is not bright keeps its disabled look, though the highlight flag is still
        // recorded.
        showDisabledState();
    }
}

void Widget::setTouchEnabled(bool enable) {
    if (enable == touchEnabled) {
        return;
    }
    touchEnabled = enable;
    if (touchEnabled) {
        touchListener = EventListenerTouchOneByOne::create();
        // The widget's own reference keeps touchListener valid apart from the dispatcher's
        // handling of it, and is released when touch is disabled.
        touchListener->retain();
        touchListener->setSwallowTouches(true);
        touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
        touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
        touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
        touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
        eventDispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);
    } else if (touchListener != nullptr) {
        eventDispatcher->removeEventListener(touchListener);
        touchListener->release();
        touchListener = nullptr;
    }
}

// Has no effect while touch is disabled, and enabling touch creates a listener that swallows. To
// let touches through, call this after setTouchEnabled(true).
void Widget::setSwallowTouches(bool swallow) {
    if (touchListener != nullptr) {
        touchListener->setSwallowTouches(swallow);
    }
}

bool Widget::isSwallowTouches() const { return touchListener != nullptr && touchListener->isSwallowTouches(); }

Widget* Widget::getParentWidget() const { return dynamic_cast<Widget*>(getParent()); }

void Widget::setLayoutParameter(LayoutParameter* parameter) {
    if (parameter == nullptr) {
        return;
    }
    // Retained before the old one is released: if the same object is set again and the slot holds
    // its last reference, the reverse order would destroy it.
    parameter->retain();
    LayoutParameter*& slot = layoutParameters.at(static_cast<size_t>(parameter->getLayoutType()));
    if (slot != nullptr) {
        slot->release();
    }
    slot = parameter;
    // There is one slot per layout type, and the type set last is the one the getter without
    // arguments returns. Parameters of other types stay in their slots.
    layoutParameterType = parameter->getLayoutType();
}

LayoutParameter* Widget::getLayoutParameter() const { return getLayoutParameter(layoutParameterType); }

LayoutParameter* Widget::getLayoutParameter(LayoutParameter::Type type) const {
    return layoutParameters.at(static_cast<size_t>(type));
}

// Lets a caller find out later whether the widget still exists, without keeping it alive. The
// token is made on first request and shared afterwards; only its lifetime matters, not the number
// in it. During destruction the result is already expired.
std::weak_ptr<const void> Widget::getLiveness() const {
    if (destroying) {
        return {};
    }
    if (liveness == nullptr) {
        liveness = std::make_shared<const int>(0);
    }
    return liveness;
}

void Widget::setAttachedActionObject(Ref* object) {
    if (object == attachedActionObject) {
        return;
    }
    if (object != nullptr) {
        // The new object is retained first, in case releasing the old one would drop the last
        // other reference to it.
        object->retain();
    }
    if (attachedActionObject != nullptr) {
        attachedActionObject->release();
    }
    attachedActionObject = object;
}

void Widget::updateRGBAToRenderer(Node* renderer) {
    renderer->updateDisplayedColor(getDisplayedColor());
    renderer->updateDisplayedOpacity(getDisplayedOpacity());
}

void Widget::refreshDisplayedRGBA() {
    // Both values are read before either is written back; the setters are called for their effect,
    // not to change the values.
    const Color3B color = getColor();
    const uint8_t opacity = getOpacity();
    setColor(color);
    setOpacity(opacity);
}

}  // namespace mirel2d::ui
