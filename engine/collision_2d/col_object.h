#pragma once

#include "engine/collision_2d/shapes.h"

namespace zubo::collision_2d {

inline constexpr int kParked = 0;
inline constexpr int kActive = 1;

// One circle of a map: a movable object or a static block. `group` is a bit mask; `filter` holds a
// 16-bit code (bits 0 to 15), a sub-code (bits 16 to 23, 0 matching any) and flag bits that match
// whenever two filters share one (0x70000000).
struct ColObject : Circle {
    int id = 0;
    int group = 0;
    int filter = 0;
    // Whether the radius was above the container's threshold when the object became active: a
    // large object is queried as a circle, any other by its centre.
    bool large = false;
    int status = kActive;
    bool block = false;
    // Its index in the active array while active.
    int slot = 0;

    ColObject(float x, float z, float radius) : Circle(x, z, radius) {}
};

// Whether a query with the group mask and filter word sees the object; a block is always seen.
bool PassesFilter(const ColObject& object, int groupMask, int filter);

}  // namespace zubo::collision_2d
