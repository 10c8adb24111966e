/*
 * Decides whether a point lies in an arrival area and how far away it is, for circles that are
 * fixed or follow a unit. The moving variants ask for their centre on every call, so their answers
 * change as the unit moves; the offset variant replaces just that centre. Turning a moving query
 * into a circle freezes its present position in a reusable scratch object.
 */
#include "engine/battle/shape_query.h"

#include <algorithm>
#include <cmath>

#include "engine/battle/angles.h"
#include "engine/battle/tiling.h"
#include "engine/battle/unit_base.h"

namespace zubo::game {
CircleQuery::CircleQuery(const Vector2& c, float r, float r2) : centre(c), radius(r), squaredRadius(r2) {}

void CircleQuery::Set(const Vector2& c, float r, float r2) {
    centre = c;
    radius = r;
    // Kept separately from the radius: Contains reads this one, while InRange and Distance read
    // the plain radius.
    squaredRadius = r2;
}

CircleQuery& CircleQuery::ToCircle(std::unique_ptr<CircleQuery>&) { return *this; }

bool CircleQuery::Contains(const Vector2& point) const { return (point - centre).LengthSquared() < squaredRadius; }

bool CircleQuery::InRange(const Tiling& grid, const Vector2& point, float extra) const {
    if (grid.IsNotReachable(point, centre)) {
        return false;
    }
    // With radius 3 and extra 2 the reach is 5, and a point offset by (3, 4) is just out, as 25 is
    // not below 25.
    const float reach = radius + extra;
    return (point - centre).LengthSquared() < reach * reach;
}

float CircleQuery::Distance(const Tiling& grid, const Vector2& point) const {
    if (grid.IsNotReachable(point, centre)) {
        return kUnreachableDistance;
    }
    return std::max(0.0f, std::sqrt((point - centre).LengthSquared()) - radius);
}

CircleQuery& SetScratchCircle(std::unique_ptr<CircleQuery>& scratch, const Vector2& centre, float radius,
                              float squaredRadius) {
    if (!scratch) {
        scratch = std::make_unique<CircleQuery>(centre, radius, squaredRadius);
    } else {
        // Overwrites the shared object, so a reference from an earlier call with this slot now
        // shows the new circle.
        scratch->Set(centre, radius, squaredRadius);
    }
    return *scratch;
}

Vector2 MovingCircleQuery::Centre() const { return target.Position(); }

CircleQuery& MovingCircleQuery::ToCircle(std::unique_ptr<CircleQuery>& scratch) {
    // Radius 0 makes the circle measure range and distance from the centre, as the moving query
    // does.
    return SetScratchCircle(scratch, Centre(), 0.0f, squaredRadius);
}

bool MovingCircleQuery::Contains(const Vector2& point) const {
    return (point - Centre()).LengthSquared() <= squaredRadius;
}

bool MovingCircleQuery::InRange(const Tiling& grid, const Vector2& point, float extra) const {
    const Vector2 centre = Centre();
    // The extra alone is the reach here; the query's own radius plays no part.
    return !grid.IsNotReachable(point, centre) && (point - centre).LengthSquared() < extra * extra;
}

float MovingCircleQuery::Distance(const Tiling& grid, const Vector2& point) const {
    const Vector2 centre = Centre();
    if (grid.IsNotReachable(point, centre)) {
        return kUnreachableDistance;
    }
    return std::sqrt((point - centre).LengthSquared());
}

Vector2 MovingCircleOffsetQuery::Centre() const {
    return target.Position() + RotateVector(offset, target.Orientation());
}

}  // namespace zubo::game
