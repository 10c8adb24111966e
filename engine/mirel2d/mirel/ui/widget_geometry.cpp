/*
 * Keeps a widget's points and its fractions of the parent in step. setContentSize and setPosition
 * record fractions while the widget is running, the percent setters go the other way, and
 * updateSizeAndPosition redoes both after the parent has changed. A new size reaches descendants
 * through handleSizeChanged, level by level. With the layout component in use, fractions are read
 * from and written to it instead.
 */
#include "engine/mirel2d/mirel/ui/layout_component.h"
#include "engine/mirel2d/mirel/ui/widget.h"

// Sizes and positions in points or as fractions of the parent, and the flips folded into the
// node's scale. A parent extent of zero gives fractions of zero, never infinities.
namespace mirel2d::ui {

namespace {

// 50 of 200 gives 0.25; an extent of zero or below gives 0.
float fraction(float value, float extent) { return extent > 0.0f ? value / extent : 0.0f; }

}  // namespace

Size Widget::parentSize() const {
    if (getParent() == nullptr) {
        return Size();
    }
    return getParent()->getContentSize();
}

LayoutComponent* Widget::layoutComponent() const {
    return dynamic_cast<LayoutComponent*>(getComponent(kLayoutComponentName));
}

void Widget::setContentSize(const Size& size) {
    ProtectedNode::setContentSize(size);
    customSize = size;
    // The node has the requested size by now; only the remembered custom size is replaced by the
    // renderer's.
    if (!unifySize && ignoreSize) {
        customSize = getVirtualRendererSize();
    }
    // Outside a running scene the parent may not have its final size, so a fraction set earlier is
    // kept for later.
    if (!usingLayoutComponent && isRunning()) {
        const Size parent = parentSize();
        sizePercent = Vec2(fraction(customSize.width, parent.width), fraction(customSize.height, parent.height));
    }
    // Comes last, because the children measure themselves against the size just set.
    handleSizeChanged();
}

void Widget::setSizePercent(const Vec2& percent) {
    sizePercent = percent;
    // The component owns the fraction from here on; if the flag is set but none is attached, only
    // the stored value changes.
    if (usingLayoutComponent) {
        if (LayoutComponent* component = layoutComponent()) {
            component->setUsingPercentContentSize(true);
            component->setPercentContentSize(percent);
            component->refreshLayout();
        }
        return;
    }
    // Stays the answer while not running. When running, (0.5, 0.25) in a 400 by 200 parent makes
    // 200 by 50.
    Size size = customSize;
    if (isRunning()) {
        const Size parent = parentSize();
        size = Size(parent.width * percent.x, parent.height * percent.y);
    }
    setContentSize(ignoreSize ? getVirtualRendererSize() : size);
    // setContentSize may have put the renderer's size into customSize, so the computed size is
    // written back.
    customSize = size;
}

Vec2 Widget::getSizePercent() {
    if (usingLayoutComponent) {
        if (LayoutComponent* component = layoutComponent()) {
            sizePercent = component->getPercentContentSize();
        }
    }
    return sizePercent;
}

void Widget::setSizeType(SizeType type) {
    sizeType = type;
    if (usingLayoutComponent) {
        if (LayoutComponent* component = layoutComponent()) {
            component->setUsingPercentContentSize(type == SizeType::PERCENT);
        }
    }
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    // The unified size overrules the request, and ignoreSize isn't touched.
    if (unifySize) {
        setContentSize(customSize);
        return;
    }
    if (ignoreSize == ignore) {
        return;
    }
    // Must change before the call below, since setContentSize reads the flag to decide what
    // customSize becomes.
    ignoreSize = ignore;
    setContentSize(ignoreSize ? getVirtualRendererSize() : customSize);
}

void Widget::fitContentSizeToTexture(const Size& textureSize) {
    setContentSize(unifySize || ignoreSize ? textureSize : customSize);
}

void Widget::handleSizeChanged() {
    if (usingLayoutComponent) {
        return;
    }
    // Each child's own setContentSize calls this again, so one resize reaches grandchildren too.
    // Children that aren't widgets are passed over, along with whatever is under them.
    for (Node* child : getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            widget->updateSizeAndPosition();
        }
    }
}

void Widget::setPosition(const Vec2& position) {
    if (!usingLayoutComponent && isRunning() && getParentWidget() != nullptr) {
        const Size parent = parentSize();
        // Both extents must be positive, or both fractions become zero, even for the axis that has
        // an extent. Position (100, 50) in a 400 by 200 parent gives (0.25, 0.25).
        if (parent.width > 0.0f && parent.height > 0.0f) {
            positionPercent = Vec2(position.x / parent.width, position.y / parent.height);
        } else {
            positionPercent = Vec2();
        }
    }
    ProtectedNode::setPosition(position);
}

void Widget::setPositionPercent(const Vec2& percent) {
    positionPercent = percent;
    if (usingLayoutComponent) {
        if (LayoutComponent* component = layoutComponent()) {
            component->setPositionPercentX(percent.x);
            component->setPositionPercentY(percent.y);
            component->refreshLayout();
        }
        return;
    }
    // Otherwise the fraction only waits in positionPercent until updateSizeAndPosition applies it
    // under PERCENT.
    if (isRunning() && getParentWidget() != nullptr) {
        const Size parent = parentSize();
        setPosition(Vec2(percent.x * parent.width, percent.y * parent.height));
    }
}

Vec2 Widget::getPositionPercent() {
    if (usingLayoutComponent) {
        if (LayoutComponent* component = layoutComponent()) {
            positionPercent = Vec2(component->getPositionPercentX(), component->getPositionPercentY());
        }
    }
    return positionPercent;
}

void Widget::setPositionType(PositionType type) {
    positionType = type;
    if (usingLayoutComponent) {
        if (LayoutComponent* component = layoutComponent()) {
            component->setPositionPercentXEnabled(type != PositionType::ABSOLUTE);
            component->setPositionPercentYEnabled(type != PositionType::ABSOLUTE);
        }
    }
}

void Widget::updateSizeAndPosition() { updateSizeAndPosition(parentSize()); }

void Widget::updateSizeAndPosition(const Size& parent) {
    // If a parent grows from 200 to 400 wide, an ABSOLUTE width of 50 stays 50 and its fraction
    // falls from 0.25 to 0.125, while a PERCENT width of 0.25 grows from 50 to 100.
    if (sizeType == SizeType::ABSOLUTE) {
        setContentSize(ignoreSize ? getVirtualRendererSize() : customSize);
        // Worked out again here because setContentSize does it only while running, and against the
        // actual parent rather than the size passed in.
        sizePercent = Vec2(fraction(customSize.width, parent.width), fraction(customSize.height, parent.height));
    } else {
        // Computed before setContentSize, which may rewrite sizePercent.
        const Size size(sizePercent.x * parent.width, sizePercent.y * parent.height);
        setContentSize(ignoreSize ? getVirtualRendererSize() : size);
        customSize = size;
    }
    Vec2 position = getPosition();
    if (positionType == PositionType::ABSOLUTE) {
        if (parent.width <= 0.0f || parent.height <= 0.0f) {
            positionPercent = Vec2();
        } else {
            positionPercent = Vec2(position.x / parent.width, position.y / parent.height);
        }
    } else {
        position = Vec2(positionPercent.x * parent.width, positionPercent.y * parent.height);
    }
    // Called for ABSOLUTE too, though the point is unchanged, so an override of setPosition hears
    // of each update.
    setPosition(position);
}

// In the parent's space and without regard to scale or rotation: x 100, anchor 0.5 and width 40
// give a left edge of 80 and a right edge of 120.
float Widget::getLeftBoundary() const { return getPosition().x - getAnchorPoint().x * getContentSize().width; }

float Widget::getRightBoundary() const { return getLeftBoundary() + getContentSize().width; }

float Widget::getBottomBoundary() const { return getPosition().y - getAnchorPoint().y * getContentSize().height; }

float Widget::getTopBoundary() const { return getBottomBoundary() + getContentSize().height; }

Vec2 Widget::getWorldPosition() const {
    // Converts the anchor's place inside the widget: 40 by 20 with anchor (0.5, 0.5) is the local
    // point (20, 10).
    return convertToWorldSpace(
        Vec2(getContentSize().width * getAnchorPoint().x, getContentSize().height * getAnchorPoint().y));
}

void Widget::refreshLayout() {
    if (!usingLayoutComponent) {
        return;
    }
    if (LayoutComponent* component = layoutComponent()) {
        component->refreshLayout();
    }
}

// The flip lives in the sign of the node's scale: 2 on a flipped widget is stored as -2, and
// getScaleX turns it back to 2.
void Widget::setScaleX(float s) { ProtectedNode::setScaleX(flippedX ? -s : s); }

float Widget::getScaleX() const {
    const float s = ProtectedNode::getScaleX();
    return flippedX ? -s : s;
}

void Widget::setScaleY(float s) { ProtectedNode::setScaleY(flippedY ? -s : s); }

float Widget::getScaleY() const {
    const float s = ProtectedNode::getScaleY();
    return flippedY ? -s : s;
}

void Widget::setScale(float x, float y) {
    // Goes through the widget's own setters, so the flips survive a change of scale.
    setScaleX(x);
    setScaleY(y);
}

void Widget::setScale(float s) {
    setScaleX(s);
    setScaleY(s);
    setScaleZ(s);
}

void Widget::setFlippedX(bool flipped) {
    // Read under the old flag and written under the new one. Unflipped at 2, it reads 2 and stores
    // -2; flipping back reads 2 again and stores 2. Setting the same flag twice changes nothing.
    const float s = getScaleX();
    flippedX = flipped;
    setScaleX(s);
}

void Widget::setFlippedY(bool flipped) {
    const float s = getScaleY();
    flippedY = flipped;
    setScaleY(s);
}

}  // namespace mirel2d::ui
