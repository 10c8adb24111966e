/*
 * Builds an independent copy of a widget and its subtree. clone() makes an empty instance through
 * the virtual createCloneInstance, fills it with copyProperties, then adds the children and a copy
 * of the layout component. Subclasses join in through copyTypeProperties and copyChildWidgets, so
 * clone() itself needs no knowledge of the concrete type.
 */
#include "engine/mirel2d/mirel/nodes/component.h"
#include "engine/mirel2d/mirel/ui/widget.h"

// Deep clones: the properties in the order their setters depend on, the child widgets, the layout
// component and clones of the layout parameters, the current type ending on the last one set.
namespace mirel2d::ui {

Widget* Widget::clone() const {
    // The cast holds only if an override of createCloneInstance returns a Widget or a subclass of
    // it.
    auto* copy = static_cast<Widget*>(createCloneInstance());
    copy->copyProperties(this);
    copy->copyChildWidgets(this);
    // Added last, so the component joins a copy that already has its geometry and children. A
    // component that can't be cloned is left out and the copy is still returned.
    if (Component* component = getComponent(kLayoutComponentName)) {
        if (Component* componentCopy = component->clone()) {
            copy->addComponent(componentCopy);
        }
    }
    return copy;
}

Node* Widget::createCloneInstance() const { return create(); }

void Widget::copyProperties(const Node* node) {
    const auto* model = dynamic_cast<const Widget*>(node);
    // Nothing widget-specific can be read from a plain node, so the base copies what it can.
    if (model == nullptr) {
        ProtectedNode::copyProperties(node);
        return;
    }
    setEnabled(model->isEnabled());
    setVisible(model->isVisible());
    setBright(model->isBright());
    setTouchEnabled(model->isTouchEnabled());
    setLocalZOrder(model->getLocalZOrder());
    setTag(model->getTag());
    setName(model->getName());
    setActionTag(model->getActionTag());
    // Set directly, since ignoreContentAdaptWithSize would resize the widget at once, and before
    // setContentSize, which reads it.
    ignoreSize = model->ignoreSize;
    setContentSize(model->getContentSize());
    // Must follow setContentSize, which has just overwritten customSize with the content size or
    // the renderer's size.
    customSize = model->customSize;
    setSizeType(model->getSizeType());
    sizePercent = model->sizePercent;
    setPositionType(model->getPositionType());
    positionPercent = model->positionPercent;
    setAnchorPoint(model->getAnchorPoint());
    setPosition(model->getPosition());
    // The getters answer the unflipped scale, and the flips below keep it. A model flipped in x
    // with scale 2 passes 2 here, and setFlippedX then turns the node's own scale into -2.
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotationSkewX(model->getRotationSkewX());
    setRotationSkewY(model->getRotationSkewY());
    setFlippedX(model->isFlippedX());
    setFlippedY(model->isFlippedY());
    setColor(model->getColor());
    setOpacity(model->getOpacity());
    setUserObject(model->getUserObject());
    touchEventCallback = model->touchEventCallback;
    clickCallback = model->clickCallback;
    setFocused(model->isFocused());
    setFocusEnabled(model->isFocusEnabled());
    setPropagateTouchEvents(model->isPropagateTouchEvents());
    cascadeOpacityEnabled = model->isCascadeOpacityEnabled();
    copyTypeProperties(model);
    for (LayoutParameter* parameter : model->layoutParameters) {
        if (parameter != nullptr) {
            // Cloned rather than shared, so changing the copy's margins or alignment leaves the
            // model alone.
            setLayoutParameter(parameter->clone());
        }
    }
}

void Widget::copyChildNodes(Node* target, const Node* model) const {
    target->setUserObject(model->getUserObject());
    for (Node* child : model->getChildren()) {
        // A widget child brings its own subtree through clone(), while a plain node needs the
        // recursion below. A node that can't be cloned is dropped together with everything under
        // it.
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            target->addChild(widget->clone());
        } else if (child->canClone()) {
            Node* copy = child->cloneNode();
            copyChildNodes(copy, child);
            target->addChild(copy);
        }
    }
}

}  // namespace mirel2d::ui
