#pragma once

#include <memory>

#include "engine/math3d/vector2.h"

namespace zubo::game {

class CircleQuery;
class Tiling;
class UnitBase;

// The area in which a movement counts as arrived. Points not reachable from its centre (outside
// the inner bounds or in incompatible coarse regions) are never in range and 1e9 away.
class IShapeQuery {
public:
    static constexpr float kUnreachableDistance = 1000000000.0f;

    virtual ~IShapeQuery() = default;
    // The shape as a circle: the shape itself when it is one, else the scratch circle in the slot
    // (made on first use).
    virtual CircleQuery& ToCircle(std::unique_ptr<CircleQuery>& scratch) = 0;
    virtual bool Contains(const Vector2& point) const = 0;
    virtual bool InRange(const Tiling& grid, const Vector2& point, float extra) const = 0;
    virtual float Distance(const Tiling& grid, const Vector2& point) const = 0;
};

// A fixed circle; its boundary is outside.
class CircleQuery : public IShapeQuery {
public:
    CircleQuery(const Vector2& centre, float radius, float squaredRadius);

    void Set(const Vector2& centre, float radius, float squaredRadius);
    CircleQuery& ToCircle(std::unique_ptr<CircleQuery>& scratch) override;
    bool Contains(const Vector2& point) const override;
    bool InRange(const Tiling& grid, const Vector2& point, float extra) const override;
    float Distance(const Tiling& grid, const Vector2& point) const override;

    Vector2 centre;
    float radius;
    float squaredRadius;
};

// Sets the scratch circle, making it when the slot is empty.
CircleQuery& SetScratchCircle(std::unique_ptr<CircleQuery>& scratch, const Vector2& centre, float radius,
                              float squaredRadius);

// A circle that moves with a unit, at an offset turned with the unit's orientation; its boundary
// is inside. The unit must outlive the query.
class MovingCircleQuery : public IShapeQuery {
public:
    MovingCircleQuery(const UnitBase& target, float squaredRadius) : target(target), squaredRadius(squaredRadius) {}

    CircleQuery& ToCircle(std::unique_ptr<CircleQuery>& scratch) override;
    bool Contains(const Vector2& point) const override;
    bool InRange(const Tiling& grid, const Vector2& point, float extra) const override;
    float Distance(const Tiling& grid, const Vector2& point) const override;

protected:
    virtual Vector2 Centre() const;

    const UnitBase& target;
    float squaredRadius;
};

class MovingCircleOffsetQuery : public MovingCircleQuery {
public:
    MovingCircleOffsetQuery(const UnitBase& target, const Vector2& offset, float squaredRadius)
        : MovingCircleQuery(target, squaredRadius), offset(offset) {}

private:
    Vector2 Centre() const override;

    Vector2 offset;
};

}  // namespace zubo::game
