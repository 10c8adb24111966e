#include "engine/mirel2d/mirel/nodes/component.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

namespace {

// The clone of the layout component a node carries, added to the copy.
void copyLayoutComponent(const Node* model, Node* copy) {
    Component* layout = model->getComponent(Node::kLayoutComponentName);
    if (layout == nullptr) {
        return;
    }
    if (Component* layoutCopy = layout->clone()) {
        copy->addComponent(layoutCopy);
    }
}

}  // namespace

Node* Node::clone() const {
    Node* copy = createCloneInstance();
    copy->copyProperties(this);
    copy->copyClonedChildren(this);
    copyLayoutComponent(this, copy);
    return copy;
}

Node* Node::cloneNode() const {
    Node* copy = createCloneNodeInstance();
    copyLayoutComponent(this, copy);
    copy->copyNodeProperties(this);
    return copy;
}

void Node::copyProperties(const Node* model) {
    setName(model->getName());
    setVisible(model->isVisible());
    setLocalZOrder(model->getLocalZOrder());
    setTag(model->getTag());
    setAnchorPoint(model->getAnchorPoint());
    setPosition(model->getPosition());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotationSkewX(model->getRotationSkewX());
    setRotationSkewY(model->getRotationSkewY());
    setSkewX(model->getSkewX());
    setSkewY(model->getSkewY());
    setOpacity(model->getOpacity());
    setColor(model->getColor());
    setUserObject(model->getUserObject());
    cascadeOpacityEnabled = model->isCascadeOpacityEnabled();
}

void Node::copyClonedChildren(const Node* model) {
    for (Node* child : model->getChildren()) {
        addChild(child->clone());
    }
}

void Node::copyNodeProperties(const Node* node) {
    copyNodeSpecialProperties(node);
    setName(node->getName());
    setPosition(node->getPosition());
    setScaleX(node->getScaleX());
    setScaleY(node->getScaleY());
    setRotationSkewX(node->getRotationSkewX());
    setRotationSkewY(node->getRotationSkewY());
    setAnchorPoint(node->getAnchorPoint());
    setLocalZOrder(node->getLocalZOrder());
    setVisible(node->isVisible());
    setContentSize(node->getContentSize());
    setColor(node->getColor());
    setTag(node->getTag());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setOpacity(node->getOpacity());
    setUserObject(node->getUserObject());
}

}  // namespace mirel2d
