#pragma once

#include <vector>

#include "engine/collision_2d/col_object.h"
#include "engine/collision_2d/shapes.h"

namespace zubo::collision_2d {

// Where a map keeps its objects for the tests: the active ones, which every test sees, and the
// parked ones, which only the queries over parked objects see. It holds the objects, never owns
// them. Results list ids in the container's own order.
class Container {
public:
    virtual ~Container() = default;

    // False when the active objects are at their limit.
    virtual bool Add(ColObject* object) = 0;
    virtual bool IsFull() const = 0;
    // Out of whichever list the object's status names; false when it is not there.
    virtual bool Remove(ColObject* object) = 0;
    virtual void Move(ColObject* object, const float position[2]) = 0;
    // Active objects but the given one whose circles overlap it.
    virtual void CollideStatic(const ColObject& object, int groupMask, int filter, std::vector<int>& out) const = 0;
    // Active objects but the given one that a circle of its radius, moving from `from` to its centre,
    // touches first: those overlapping it at the first point of the way where it touches any.
    virtual void CollideDynamic(const ColObject& object, const float from[2], int groupMask, int filter,
                                std::vector<int>& out) const = 0;
    // Objects of the active or the parked list inside the shape; blocks are never reported.
    virtual void QueryShape(const Shape& shape, int groupMask, int filter, std::vector<int>& out,
                            bool active) const = 0;
    // The id of such an object nearest to the shape's centre, within a squared distance of 65535; 0
    // for none.
    virtual int QueryNearest(const Shape& shape, int groupMask, int filter, bool active) const = 0;
    // 0 parks an active object, 1 activates a parked one while there is room; other values do nothing.
    virtual void SetStatus(ColObject* object, int status) = 0;
    // Objects whose radius is above it are queried as circles from their next activation on.
    virtual void SetThreshold(float threshold) = 0;
};

}  // namespace zubo::collision_2d
