#pragma once

#include <cstdint>

namespace zubo::collision {

// The margin every new box, capsule, cylinder, convex hull and triangle mesh takes (spheres keep the
// library's, their radius). Read wherever shapes are made, loader workers included.
float GetShapeMargin();
void SetShapeMargin(float margin);

// Triangles whose first vertex colour shares a bit with it are left out of new mesh data; 0 keeps all.
uint32_t GetColourToRemove();
void SetColourToRemove(uint32_t colour);

}  // namespace zubo::collision
