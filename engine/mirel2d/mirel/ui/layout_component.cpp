/*
 * Keeps a node placed and sized relative to its parent through edges, margins and fractions of the
 * parent's extent. Setters that are given a position or size apply it to the owner at once and
 * derive the margins or fractions from the result. refreshLayout goes the other way: it works out
 * position and size from the stored settings, one axis at a time through placeAxis. A pinned edge
 * and a percentage position exclude each other in their setters, as do stretching and a percentage
 * size. Without a parent there is nothing to measure against, so the relative values are then only
 * stored or left alone.
 */
#include "engine/mirel2d/mirel/ui/layout_component.h"

#include <algorithm>
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/ui/helper.h"

namespace mirel2d::ui {

namespace {

// The getters return references, so the values for a component without an owner need static
// storage; a temporary would dangle.
const Vec2 kNoVec2;
const Size kNoSize;

}  // namespace

// Under this name bindLayoutComponent finds the component again, and adaptPositionToParent finds
// the parent's.
LayoutComponent::LayoutComponent() { setName(Node::kLayoutComponentName); }

LayoutComponent* LayoutComponent::create() {
    return autoreleasedIfInitialised(new (std::nothrow) LayoutComponent(),
                                     [](LayoutComponent* component) { return component->init(); });
}

// Repeated calls for a node give back the component it already has, so its settings survive. The
// node must not be null; the result is null if creation fails.
LayoutComponent* LayoutComponent::bindLayoutComponent(Node* node) {
    if (auto* existing = dynamic_cast<LayoutComponent*>(node->getComponent(Node::kLayoutComponentName))) {
        return existing;
    }
    LayoutComponent* component = create();
    if (component != nullptr) {
        node->addComponent(component);
    }
    return component;
}

// Copies settings only: the owner does not move until a layout pass or a setter applies them. A
// component of another type gets no further than the base class copy.
void LayoutComponent::copyProperties(const Component* other) {
    Component::copyProperties(other);
    const auto* model = dynamic_cast<const LayoutComponent*>(other);
    if (model == nullptr) {
        return;
    }
    horizontalEdge = model->horizontalEdge;
    verticalEdge = model->verticalEdge;
    leftMargin = model->leftMargin;
    rightMargin = model->rightMargin;
    bottomMargin = model->bottomMargin;
    topMargin = model->topMargin;
    positionPercentXEnabled = model->positionPercentXEnabled;
    positionPercentX = model->positionPercentX;
    positionPercentYEnabled = model->positionPercentYEnabled;
    positionPercentY = model->positionPercentY;
    stretchWidthEnabled = model->stretchWidthEnabled;
    stretchHeightEnabled = model->stretchHeightEnabled;
    percentWidth = model->percentWidth;
    percentWidthEnabled = model->percentWidthEnabled;
    percentHeight = model->percentHeight;
    percentHeightEnabled = model->percentHeightEnabled;
    active = model->active;
    percentOnly = model->percentOnly;
}

// A result other than null also proves that there is an owner, which is why callers use getOwner()
// unchecked after testing the parent.
Node* LayoutComponent::getOwnerParentNode() const { return getOwner() != nullptr ? getOwner()->getParent() : nullptr; }

const Vec2& LayoutComponent::getPosition() const { return getOwner() != nullptr ? getOwner()->getPosition() : kNoVec2; }

const Vec2& LayoutComponent::getAnchorPosition() const {
    return getOwner() != nullptr ? getOwner()->getAnchorPoint() : kNoVec2;
}

const Size& LayoutComponent::getSize() const { return getOwner() != nullptr ? getOwner()->getContentSize() : kNoSize; }

// Measures the gaps between the owner's sides and the parent's. With a parent 200 wide and an
// owner 50 wide, anchored at 0.5 and placed at 60, the left margin is 60 - 25 = 35 and the right
// one 200 - (25 + 60) = 115. A side that sticks out of the parent gives a negative margin.
void LayoutComponent::refreshHorizontalMargin() {
    Node* parent = getOwnerParentNode();
    if (parent == nullptr) {
        return;
    }
    const float x = getOwner()->getPosition().x;
    const float ax = getOwner()->getAnchorPoint().x;
    const float w = getOwner()->getContentSize().width;
    leftMargin = x - ax * w;
    rightMargin = parent->getContentSize().width - ((1.0f - ax) * w + x);
}

// The same on y, where the bottom is the near side. An owner 40 high at y 10 with anchor 0 in a
// parent 100 high has margins of 10 and 50.
void LayoutComponent::refreshVerticalMargin() {
    Node* parent = getOwnerParentNode();
    if (parent == nullptr) {
        return;
    }
    const float y = getOwner()->getPosition().y;
    const float ay = getOwner()->getAnchorPoint().y;
    const float h = getOwner()->getContentSize().height;
    bottomMargin = y - ay * h;
    topMargin = parent->getContentSize().height - ((1.0f - ay) * h + y);
}

// Pinning to an edge ends percentage positioning; None leaves that flag as it was. The fraction
// and margins are then taken from the present position, so the next pass starts from where the
// owner stands.
void LayoutComponent::setHorizontalEdge(HorizontalEdge edge) {
    horizontalEdge = edge;
    if (edge != HorizontalEdge::None) {
        positionPercentXEnabled = false;
    }
    Node* parent = getOwnerParentNode();
    if (parent == nullptr) {
        return;
    }
    Vec2 position = getOwner()->getPosition();
    const float width = parent->getContentSize().width;
    // A parent without width allows no division, so the fraction becomes 0. The owner itself moves
    // to 0 only if it is positioned by percentage.
    if (width == 0.0f) {
        positionPercentX = 0.0f;
        position.x = 0.0f;
        if (positionPercentXEnabled) {
            getOwner()->setPosition(position);
        }
    } else {
        // Centre placement uses this fraction although the percentage flag is off: x 50 in a
        // parent 200 wide gives 0.25.
        positionPercentX = position.x / width;
    }
    refreshHorizontalMargin();
}

// The vertical counterpart, using the parent's height and the bottom and top margins.
void LayoutComponent::setVerticalEdge(VerticalEdge edge) {
    verticalEdge = edge;
    if (edge != VerticalEdge::None) {
        positionPercentYEnabled = false;
    }
    Node* parent = getOwnerParentNode();
    if (parent == nullptr) {
        return;
    }
    Vec2 position = getOwner()->getPosition();
    const float height = parent->getContentSize().height;
    if (height == 0.0f) {
        positionPercentY = 0.0f;
        position.y = 0.0f;
        if (positionPercentYEnabled) {
            getOwner()->setPosition(position);
        }
    } else {
        positionPercentY = position.y / height;
    }
    refreshVerticalMargin();
}

// Switching percentages on unpins the owner; switching them off does not bring the earlier edge
// back. The owner is not moved here.
void LayoutComponent::setPositionPercentXEnabled(bool value) {
    positionPercentXEnabled = value;
    if (value) {
        horizontalEdge = HorizontalEdge::None;
    }
}

void LayoutComponent::setPositionPercentYEnabled(bool value) {
    positionPercentYEnabled = value;
    if (value) {
        verticalEdge = VerticalEdge::None;
    }
}

// Moves the owner at once, whether or not percentage positioning is enabled: 0.25 in a parent 200
// wide gives x 50. Without a parent the fraction waits for a later layout pass.
void LayoutComponent::setPositionPercentX(float value) {
    positionPercentX = value;
    if (Node* parent = getOwnerParentNode()) {
        getOwner()->setPositionX(parent->getContentSize().width * value);
        refreshHorizontalMargin();
    }
}

void LayoutComponent::setPositionPercentY(float value) {
    positionPercentY = value;
    if (Node* parent = getOwnerParentNode()) {
        getOwner()->setPositionY(parent->getContentSize().height * value);
        refreshVerticalMargin();
    }
}

// Sets a size in units and keeps the matching fractions, so 50 in a parent 200 wide stores 0.25.
// Without a parent the size is applied as given and the fractions stay as they were.
void LayoutComponent::setSize(const Size& size) {
    Node* parent = getOwnerParentNode();
    if (parent == nullptr) {
        if (getOwner() != nullptr) {
            getOwner()->setContentSize(size);
        }
        return;
    }
    Size owned = size;
    const Size extent = parent->getContentSize();
    // The fraction of an empty parent is 0. An owner sized by percentage collapses with it, while
    // any other owner keeps the requested width.
    if (extent.width == 0.0f) {
        percentWidth = 0.0f;
        if (percentWidthEnabled) {
            owned.width = 0.0f;
        }
    } else {
        percentWidth = owned.width / extent.width;
    }
    if (extent.height == 0.0f) {
        percentHeight = 0.0f;
        if (percentHeightEnabled) {
            owned.height = 0.0f;
        }
    } else {
        percentHeight = owned.height / extent.height;
    }
    getOwner()->setContentSize(owned);
    // The margins are computed from the owner's content size, so the new size has to be set first.
    refreshHorizontalMargin();
    refreshVerticalMargin();
}

// Changes one axis only: the height, its fraction and the vertical margins stay untouched.
void LayoutComponent::setSizeWidth(float width) {
    if (getOwner() == nullptr) {
        return;
    }
    Size owned = getOwner()->getContentSize();
    owned.width = width;
    Node* parent = getOwnerParentNode();
    if (parent == nullptr) {
        getOwner()->setContentSize(owned);
        return;
    }
    const float extent = parent->getContentSize().width;
    if (extent == 0.0f) {
        percentWidth = 0.0f;
        if (percentWidthEnabled) {
            owned.width = 0.0f;
        }
    } else {
        percentWidth = owned.width / extent;
    }
    getOwner()->setContentSize(owned);
    refreshHorizontalMargin();
}

// Works like setSizeWidth, with the parent's height and the vertical margins.
void LayoutComponent::setSizeHeight(float height) {
    if (getOwner() == nullptr) {
        return;
    }
    Size owned = getOwner()->getContentSize();
    owned.height = height;
    Node* parent = getOwnerParentNode();
    if (parent == nullptr) {
        getOwner()->setContentSize(owned);
        return;
    }
    const float extent = parent->getContentSize().height;
    if (extent == 0.0f) {
        percentHeight = 0.0f;
        if (percentHeightEnabled) {
            owned.height = 0.0f;
        }
    } else {
        percentHeight = owned.height / extent;
    }
    getOwner()->setContentSize(owned);
    refreshVerticalMargin();
}

// Stretching and a percentage size both decide the width, so enabling one disables the other.
// Disabling one leaves the other as it is.
void LayoutComponent::setStretchWidthEnabled(bool value) {
    stretchWidthEnabled = value;
    if (value) {
        percentWidthEnabled = false;
    }
}

void LayoutComponent::setStretchHeightEnabled(bool value) {
    stretchHeightEnabled = value;
    if (value) {
        percentHeightEnabled = false;
    }
}

void LayoutComponent::setPercentWidthEnabled(bool value) {
    percentWidthEnabled = value;
    if (value) {
        stretchWidthEnabled = false;
    }
}

void LayoutComponent::setPercentHeightEnabled(bool value) {
    percentHeightEnabled = value;
    if (value) {
        stretchHeightEnabled = false;
    }
}

// Resizes the owner at once, whatever the enabling flags say: 0.5 in a parent 200 wide gives 100.
// The width changes around the anchor point, so the margins have to be measured again.
void LayoutComponent::setPercentWidth(float value) {
    percentWidth = value;
    if (Node* parent = getOwnerParentNode()) {
        Size owned = getOwner()->getContentSize();
        owned.width = parent->getContentSize().width * value;
        getOwner()->setContentSize(owned);
        refreshHorizontalMargin();
    }
}

void LayoutComponent::setPercentHeight(float value) {
    percentHeight = value;
    if (Node* parent = getOwnerParentNode()) {
        Size owned = getOwner()->getContentSize();
        owned.height = parent->getContentSize().height * value;
        getOwner()->setContentSize(owned);
        refreshVerticalMargin();
    }
}

void LayoutComponent::setPercentContentSize(const Vec2& percent) {
    setPercentWidth(percent.x);
    setPercentHeight(percent.y);
}

void LayoutComponent::setUsingPercentContentSize(bool value) {
    percentWidthEnabled = value;
    percentHeightEnabled = value;
}

namespace {

// One axis of the owner seen from the parent: the parent's extent, the owner's anchor, extent and
// position on it.
struct Axis {
    float parent;
    float anchor;
    float extent;
    // The place of the anchor point, not of the near side, which lies at position - anchor *
    // extent.
    float position;
};

// The component's settings for one axis of the layout pass; edge 0 none, 1 the near edge (left, bottom), 2 the far edge
// (right, top), 3 centre.
struct AxisRule {
    // refreshLayout casts the edge enumerators to this number, so their values must stay in step
    // with the cases of placeAxis.
    int32_t edge;
    bool stretch;
    bool percentSize;
    float percentSizeValue;
    bool percentPosition;
    float percentPositionValue;
    float nearMargin;
    float farMargin;
};

// Updates extent and position in place. The extent comes first wherever the position is derived
// from it. With percentOnly set, an axis pinned to an edge or the centre is left alone, and an
// unpinned one follows its percentages only.
void placeAxis(const AxisRule& rule, bool percentOnly, Axis& axis) {
    switch (rule.edge) {
        case 0:
            // Stretching without an edge scales the extent and keeps the near margin. With parent
            // 200, fraction 0.5, anchor 0.5 and margin 10, the extent is 100 and the position 60.
            if (rule.stretch && !percentOnly) {
                axis.extent = rule.percentSizeValue * axis.parent;
                axis.position = axis.anchor * axis.extent + rule.nearMargin;
            } else {
                if (rule.percentPosition) {
                    axis.position = rule.percentPositionValue * axis.parent;
                }
                if (rule.percentSize) {
                    axis.extent = rule.percentSizeValue * axis.parent;
                }
            }
            break;
        case 1:
            if (percentOnly) {
                break;
            }
            if (rule.percentSize || rule.stretch) {
                axis.extent = rule.percentSizeValue * axis.parent;
            }
            axis.position = axis.anchor * axis.extent + rule.nearMargin;
            break;
        case 2:
            if (percentOnly) {
                break;
            }
            if (rule.percentSize || rule.stretch) {
                axis.extent = rule.percentSizeValue * axis.parent;
            }
            // Counts back from the far side. With parent 200, extent 50, anchor 0.5 and margin 10,
            // the position is 200 - (25 + 10) = 165, so the owner ends at 190.
            axis.position = axis.parent - ((1.0f - axis.anchor) * axis.extent + rule.farMargin);
            break;
        case 3:
            if (percentOnly) {
                break;
            }
            if (rule.stretch) {
                // Both margins are kept and the extent fills the rest: parent 200 with margins 10
                // and 30 gives 160, and a position of 90 at anchor 0.5. Margins wider than the
                // parent give 0 instead of a negative extent.
                axis.extent = std::max(0.0f, axis.parent - rule.nearMargin - rule.farMargin);
                axis.position = axis.anchor * axis.extent + rule.nearMargin;
            } else {
                if (rule.percentSize) {
                    axis.extent = rule.percentSizeValue * axis.parent;
                }
                // Keeps the anchor point at its stored fraction of the parent without consulting
                // percentPosition, which choosing an edge switches off.
                axis.position = rule.percentPositionValue * axis.parent;
            }
            break;
        default:
            break;
    }
}

}  // namespace

// Recomputes the owner from the stored settings and does not write to them itself. With margins of
// 10 and 30, a parent shrunk to 20 squeezes a stretched owner to 0, and a parent back at 200 gives
// it 160 again. An inactive component or a missing parent skips the pass.
void LayoutComponent::refreshLayout() {
    Node* parent = getOwnerParentNode();
    if (!active || parent == nullptr) {
        return;
    }
    Node* owner = getOwner();
    const Size parentSize = parent->getContentSize();
    const Vec2 anchor = owner->getAnchorPoint();
    const Size size = owner->getContentSize();
    const Vec2 position = owner->getPosition();
    Axis horizontal{parentSize.width, anchor.x, size.width, position.x};
    Axis vertical{parentSize.height, anchor.y, size.height, position.y};
    // The values are matched to AxisRule by position, so their order must follow its fields; the
    // near margin is left or bottom, the far one right or top.
    placeAxis({static_cast<int32_t>(horizontalEdge), stretchWidthEnabled, percentWidthEnabled, percentWidth,
               positionPercentXEnabled, positionPercentX, leftMargin, rightMargin},
              percentOnly, horizontal);
    placeAxis({static_cast<int32_t>(verticalEdge), stretchHeightEnabled, percentHeightEnabled, percentHeight,
               positionPercentYEnabled, positionPercentY, bottomMargin, topMargin},
              percentOnly, vertical);
    owner->setPosition(Vec2(horizontal.position, vertical.position));
    owner->setContentSize(Size(horizontal.extent, vertical.extent));
    // Comes last because the layout below the owner depends on the size just set.
    Helper::doLayout(owner);
}

// Converts a position meant for the parent's design size to its present size, changing only the
// argument and not the owner. The position stays as given if the parent has no layout component to
// supply a design size.
void LayoutComponent::adaptPositionToParent(Vec2& position) {
    Node* parent = getOwnerParentNode();
    if (!active || parent == nullptr) {
        return;
    }
    auto* parentComponent = dynamic_cast<LayoutComponent*>(parent->getComponent(Node::kLayoutComponentName));
    if (parentComponent == nullptr) {
        return;
    }
    const Size now = parent->getContentSize();
    const Size design = parentComponent->getDesignSize();
    // A design extent of 0 (a cloned parent carries none) gives no scale to apply.
    auto scaled = [](float value, float current, float designed) {
        return designed != 0.0f ? current / designed * value : value;
    };
    switch (horizontalEdge) {
        case HorizontalEdge::None:
            if (positionPercentXEnabled) {
                // Keeps the same fraction of the parent: x 100 in a design width of 400 becomes
                // 200 when the parent is 800 wide.
                position.x = scaled(position.x, now.width, design.width);
            }
            break;
        case HorizontalEdge::Left:
            break;
        case HorizontalEdge::Right:
            // Keeps the distance to the right side: x 350 in a design width of 400 is 50 away from
            // it, so a width of 500 gives 450.
            position.x = now.width - design.width + position.x;
            break;
        case HorizontalEdge::Center:
            position.x = scaled(position.x, now.width, design.width);
            break;
    }
    // The vertical axis follows the same rules: Bottom keeps the value, Top keeps the distance to
    // the upper side, and Center scales.
    switch (verticalEdge) {
        case VerticalEdge::None:
            if (positionPercentYEnabled) {
                position.y = scaled(position.y, now.height, design.height);
            }
            break;
        case VerticalEdge::Bottom:
            break;
        case VerticalEdge::Top:
            position.y = now.height - design.height + position.y;
            break;
        case VerticalEdge::Center:
            position.y = scaled(position.y, now.height, design.height);
            break;
    }
}

}  // namespace mirel2d::ui
