#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d::ui {

// Space kept around a widget by the layout that places it, in points.
struct Margin {
    Margin() = default;
    Margin(float left, float top, float right, float bottom) : left(left), top(top), right(right), bottom(bottom) {}
    void setMargin(float l, float t, float r, float b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    bool equals(const Margin& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }

    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// What a widget carries for the layout that holds it: margins for every layout type.
class LayoutParameter : public Ref {
public:
    enum class Type : int32_t { NONE = 0, LINEAR = 1, RELATIVE = 2 };
    static constexpr int32_t kTypeCount = 3;

    static LayoutParameter* create();

    LayoutParameter* clone() const;
    virtual LayoutParameter* createCloneInstance() const;
    virtual void copyProperties(const LayoutParameter* model);

    Type getLayoutType() const { return layoutType; }
    void setMargin(const Margin& value) { margin = value; }
    Margin getMargin() const { return margin; }

protected:
    explicit LayoutParameter(Type type = Type::NONE) : layoutType(type) {}

private:
    Margin margin;
    Type layoutType;
};

// The parameter of the vertical and horizontal layouts: margins and a gravity.
class LinearLayoutParameter : public LayoutParameter {
public:
    enum class LinearGravity : int32_t {
        NONE = 0,
        LEFT = 1,
        TOP = 2,
        RIGHT = 3,
        BOTTOM = 4,
        CENTER_VERTICAL = 5,
        CENTER_HORIZONTAL = 6,
    };

    static LinearLayoutParameter* create();

    LayoutParameter* createCloneInstance() const override;
    void copyProperties(const LayoutParameter* model) override;

    void setGravity(LinearGravity value) { gravity = value; }
    LinearGravity getGravity() const { return gravity; }

protected:
    LinearLayoutParameter() : LayoutParameter(Type::LINEAR) {}

private:
    LinearGravity gravity = LinearGravity::NONE;
};

// The parameter of the relative layout: margins, an alignment, the widget's own name there and the
// name of the sibling it is placed against.
class RelativeLayoutParameter : public LayoutParameter {
public:
    enum class RelativeAlign : int32_t {
        NONE = 0,
        PARENT_TOP_LEFT = 1,
        PARENT_TOP_CENTER_HORIZONTAL = 2,
        PARENT_TOP_RIGHT = 3,
        PARENT_LEFT_CENTER_VERTICAL = 4,
        CENTER_IN_PARENT = 5,
        PARENT_RIGHT_CENTER_VERTICAL = 6,
        PARENT_LEFT_BOTTOM = 7,
        PARENT_BOTTOM_CENTER_HORIZONTAL = 8,
        PARENT_RIGHT_BOTTOM = 9,
        LOCATION_ABOVE_LEFTALIGN = 10,
        LOCATION_ABOVE_CENTER = 11,
        LOCATION_ABOVE_RIGHTALIGN = 12,
        LOCATION_LEFT_OF_TOPALIGN = 13,
        LOCATION_LEFT_OF_CENTER = 14,
        LOCATION_LEFT_OF_BOTTOMALIGN = 15,
        LOCATION_RIGHT_OF_TOPALIGN = 16,
        LOCATION_RIGHT_OF_CENTER = 17,
        LOCATION_RIGHT_OF_BOTTOMALIGN = 18,
        LOCATION_BELOW_LEFTALIGN = 19,
        LOCATION_BELOW_CENTER = 20,
        LOCATION_BELOW_RIGHTALIGN = 21,
    };

    static RelativeLayoutParameter* create();

    LayoutParameter* createCloneInstance() const override;
    // The put flag belongs to the layout pass in progress and is not copied.
    void copyProperties(const LayoutParameter* model) override;

    void setAlign(RelativeAlign value) { align = value; }
    RelativeAlign getAlign() const { return align; }
    void setRelativeToWidgetName(const std::string& value) {
        if (&value != &relativeToWidgetName) {
            relativeToWidgetName = value;
        }
    }
    const std::string& getRelativeToWidgetName() const { return relativeToWidgetName; }
    void setRelativeName(const std::string& value) {
        if (&value != &relativeName) {
            relativeName = value;
        }
    }
    const std::string& getRelativeName() const { return relativeName; }
    void setPut(bool value) { put = value; }
    bool isPut() const { return put; }

protected:
    RelativeLayoutParameter() : LayoutParameter(Type::RELATIVE) {}

private:
    RelativeAlign align = RelativeAlign::NONE;
    std::string relativeToWidgetName;
    std::string relativeName;
    bool put = false;
};

// What a layout asks of the widgets it places.
class LayoutParameterProtocol {
public:
    virtual ~LayoutParameterProtocol() = default;
    virtual LayoutParameter* getLayoutParameter() const = 0;
};

}  // namespace mirel2d::ui
