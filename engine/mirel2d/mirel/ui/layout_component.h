#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/nodes/component.h"

namespace mirel2d {
class Node;
}

namespace mirel2d::ui {

// Keeps its owner placed and sized inside the owner's parent: per axis an edge it is pinned to
// (with margins to the parent's edges), a position as a fraction of the parent, and a size as a
// fraction of the parent or stretched between the margins. A node carries at most one, under the
// node's layout-component name. Without a parent every setter only stores its value.
class LayoutComponent : public Component {
public:
    enum class HorizontalEdge : int32_t { None = 0, Left = 1, Right = 2, Center = 3 };
    enum class VerticalEdge : int32_t { None = 0, Bottom = 1, Top = 2, Center = 3 };

    static LayoutComponent* create();
    // The node's own component, or a new one added to it.
    static LayoutComponent* bindLayoutComponent(Node* node);

    LayoutComponent();

    size_t GetMemSize() const override { return sizeof(LayoutComponent); }
    Component* createCloneInstance() const override { return create(); }
    // Every setting but the design size.
    void copyProperties(const Component* other) override;

    HorizontalEdge getHorizontalEdge() const { return horizontalEdge; }
    void setHorizontalEdge(HorizontalEdge edge);
    VerticalEdge getVerticalEdge() const { return verticalEdge; }
    void setVerticalEdge(VerticalEdge edge);

    float getLeftMargin() const { return leftMargin; }
    void setLeftMargin(float value) { leftMargin = value; }
    float getRightMargin() const { return rightMargin; }
    void setRightMargin(float value) { rightMargin = value; }
    float getBottomMargin() const { return bottomMargin; }
    void setBottomMargin(float value) { bottomMargin = value; }
    float getTopMargin() const { return topMargin; }
    void setTopMargin(float value) { topMargin = value; }

    const Vec2& getPosition() const;
    const Vec2& getAnchorPosition() const;
    bool isPositionPercentXEnabled() const { return positionPercentXEnabled; }
    void setPositionPercentXEnabled(bool value);
    float getPositionPercentX() const { return positionPercentX; }
    // Moves the owner there whether or not the percentage is in use.
    void setPositionPercentX(float value);
    bool isPositionPercentYEnabled() const { return positionPercentYEnabled; }
    void setPositionPercentYEnabled(bool value);
    float getPositionPercentY() const { return positionPercentY; }
    void setPositionPercentY(float value);

    const Size& getSize() const;
    float getSizeWidth() const { return getSize().width; }
    float getSizeHeight() const { return getSize().height; }
    void setSize(const Size& size);
    void setSizeWidth(float width);
    void setSizeHeight(float height);

    bool isStretchWidthEnabled() const { return stretchWidthEnabled; }
    void setStretchWidthEnabled(bool value);
    bool isStretchHeightEnabled() const { return stretchHeightEnabled; }
    void setStretchHeightEnabled(bool value);
    bool isPercentWidthEnabled() const { return percentWidthEnabled; }
    void setPercentWidthEnabled(bool value);
    float getPercentWidth() const { return percentWidth; }
    // Sizes the owner whether or not the percentage is in use.
    void setPercentWidth(float value);
    bool isPercentHeightEnabled() const { return percentHeightEnabled; }
    void setPercentHeightEnabled(bool value);
    float getPercentHeight() const { return percentHeight; }
    void setPercentHeight(float value);
    Vec2 getPercentContentSize() const { return Vec2(percentWidth, percentHeight); }
    void setPercentContentSize(const Vec2& percent);
    bool getUsingPercentContentSize() const { return percentWidthEnabled && percentHeightEnabled; }
    void setUsingPercentContentSize(bool value);

    void setActiveEnabled(bool value) { active = value; }
    void setPercentOnlyEnabled(bool value) { percentOnly = value; }
    void setDesignSize(const Size& size) { designSize = size; }
    const Size& getDesignSize() const { return designSize; }

    // Places and sizes the owner from the parent's size, then the components of its children.
    void refreshLayout();
    // Rescales a position given against the parent's design size to the parent's size now; an
    // axis whose design extent is 0 is left as it is.
    void adaptPositionToParent(Vec2& position);

private:
    Node* getOwnerParentNode() const;
    void refreshHorizontalMargin();
    void refreshVerticalMargin();

    HorizontalEdge horizontalEdge = HorizontalEdge::None;
    VerticalEdge verticalEdge = VerticalEdge::None;
    float leftMargin = 0.0f;
    float rightMargin = 0.0f;
    float bottomMargin = 0.0f;
    float topMargin = 0.0f;
    bool positionPercentXEnabled = false;
    float positionPercentX = 0.0f;
    bool positionPercentYEnabled = false;
    float positionPercentY = 0.0f;
    bool stretchWidthEnabled = false;
    bool stretchHeightEnabled = false;
    float percentWidth = 0.0f;
    bool percentWidthEnabled = false;
    float percentHeight = 0.0f;
    bool percentHeightEnabled = false;
    Size designSize;
    bool active = true;
    bool percentOnly = false;
};

}  // namespace mirel2d::ui
