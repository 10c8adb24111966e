#pragma once

#include <cstdint>
#include <span>

#include "engine/math3d/vector2.h"

namespace zubo::game {

// An object's circle against an axis-aligned box query (centre, half extent): true when the
// radius plus the half extent reaches both axis distances.
bool InBox(const Vector2& position, float radius, const Vector2& centre, float halfExtent);
// An object's circle against a circle: true when the squared distance between the centres is at
// most the squared sum of the radii.
bool IsWithinCircle(const Vector2& position, float radius, const Vector2& centre, float circleRadius);
// Even-odd rule; false for an empty polygon.
bool InPolygon(const Vector2& point, std::span<const Vector2> corners);
// Scales the vector to length 1 and answers its old length; a zero vector stays (0, 0) and answers 0.
float Normalize(Vector2& v);
// The smallest power of two not below the value; 0 and values above 2^31 give 0.
uint32_t NextPowerOfTwo(uint32_t value);

}  // namespace zubo::game
