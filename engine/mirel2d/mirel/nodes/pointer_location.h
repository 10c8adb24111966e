#pragma once

#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirel2d {

// Where a touch or the mouse started, was and is, in window points as the view gave them; the
// plain getters convert to the toolkit's coordinates through the director.
class PointerLocation {
public:
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const;
    Vec2 getLocationInView() const { return point; }
    Vec2 getPreviousLocationInView() const { return previousPoint; }
    Vec2 getStartLocationInView() const { return startPoint; }

protected:
    bool startPointCaptured = false;
    Vec2 startPoint;
    Vec2 point;
    Vec2 previousPoint;
};

}  // namespace mirel2d
