#pragma once

#include <cstddef>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_interval.h"
#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirel2d {

// The control points of a spline action.
class PointArray : public Ref {
public:
    static PointArray* create();

    void addControlPoint(const Vec2& point) { points.push_back(point); }
    size_t count() const { return points.size(); }
    const Vec2& getControlPointAtIndex(size_t index) const { return points.at(index); }

private:
    PointArray() = default;

    std::vector<Vec2> points;
};

// Of the spline actions only the initialisers exist, for the script side to keep its meaning:
// nothing moves along the points (an update only logs); updatePosition places the target.
class CardinalSplineTo : public ActionInterval {
public:
    CardinalSplineTo() = default;
    ~CardinalSplineTo() override;

    bool initWithDuration(float duration, PointArray* points, float tension);
    PointArray* getPoints() const { return points; }
    void setPoints(PointArray* value);
    float getTension() const { return tension; }
    // Places the target, when there is one, at the point.
    virtual void updatePosition(Vec2& newPos);

private:
    PointArray* points = nullptr;
    float tension = 0.0f;
};

class CardinalSplineBy : public CardinalSplineTo {};

// A cardinal spline of tension 0.5.
class CatmullRomTo : public CardinalSplineTo {
public:
    bool initWithDuration(float duration, PointArray* points);
};

class CatmullRomBy : public CardinalSplineBy {
public:
    bool initWithDuration(float duration, PointArray* points);
};

}  // namespace mirel2d
