#pragma once

#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/nodes/component.h"

namespace mirel2d::ui {

// The component under the node's layout-component name that holds a widget's percentages while
// the widget's layout component is in use; it sizes and places its owner from the parent's size.
class LayoutComponent : public Component {
public:
    virtual void setUsingPercentContentSize(bool value) = 0;
    virtual void setPercentContentSize(const Vec2& percent) = 0;
    virtual Vec2 getPercentContentSize() const = 0;
    virtual void setPositionPercentX(float value) = 0;
    virtual void setPositionPercentY(float value) = 0;
    virtual float getPositionPercentX() const = 0;
    virtual float getPositionPercentY() const = 0;
    virtual void setPositionPercentXEnabled(bool value) = 0;
    virtual void setPositionPercentYEnabled(bool value) = 0;
    virtual void refreshLayout() = 0;
};

}  // namespace mirel2d::ui
