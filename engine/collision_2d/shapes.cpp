#include "engine/collision_2d/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zubo::collision_2d {
namespace {

// Cross products below this are read as a point on the edge's line.
constexpr float kOnEdge = 1e-6f;

void Normalise(float v[2]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    if (length > 0.0f) {
        v[0] /= length;
        v[1] /= length;
    }
}

}  // namespace

bool Circle::ContainsPoint(const float p[2]) const { return SquaredDistance(x, z, p[0], p[1]) <= radius * radius; }

bool Circle::IntersectsCircle(const Circle& circle) const {
    const float reach = radius + circle.radius;
    return SquaredDistance(x, z, circle.x, circle.z) <= reach * reach;
}

Rect::Rect(float x, float z, float width, float length, float dirX, float dirZ)
    : Shape(x, z), width(width), length(length), dirX(dirX), dirZ(dirZ) {
    // D = (dirX, dirZ), P = (-dirZ, dirX).
    corners[0][0] = x - length / 2 * dirX + width / 2 * -dirZ;
    corners[0][1] = z - length / 2 * dirZ + width / 2 * dirX;
    corners[1][0] = corners[0][0] + length * dirX;
    corners[1][1] = corners[0][1] + length * dirZ;
    corners[3][0] = x - length / 2 * dirX - width / 2 * -dirZ;
    corners[3][1] = z - length / 2 * dirZ - width / 2 * dirX;
    corners[2][0] = corners[3][0] + length * dirX;
    corners[2][1] = corners[3][1] + length * dirZ;
}

// Inside when the point lies on one side of every edge. A point on an edge's line counts with
// either side, so the boundary is in, and a point beyond a corner on that line is still refused by
// the other edges.
bool Rect::ContainsPoint(const float p[2]) const {
    float side = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const float* from = corners[i];
        const float* to = corners[(i + 1) % 4];
        const float cross = (p[0] - from[0]) * (to[1] - from[1]) - (p[1] - from[1]) * (to[0] - from[0]);
        if (std::fabs(cross) < kOnEdge) {
            continue;
        }
        if (side != 0.0f && (cross > 0.0f) != (side > 0.0f)) {
            return false;
        }
        side = cross;
    }
    return true;
}

bool Rect::IntersectsCircle(const Circle& circle) const {
    const float dx = circle.x - x;
    const float dz = circle.z - z;
    const float scale = std::sqrt(dirX * dirX + dirZ * dirZ);
    const float across = std::max(std::fabs(dx * dirZ - dz * dirX) / scale - width / 2, 0.0f);
    const float along = std::max(std::fabs(dx * dirX + dz * dirZ) / scale - length / 2, 0.0f);
    return across * across + along * along <= circle.radius * circle.radius;
}

Sector::Sector(float x, float z, float dirX, float dirZ, float angle, float radius)
    : Shape(x, z), dirX(dirX), dirZ(dirZ), halfAngle(angle * 0.5f), radius(radius) {
    const float c = std::cos(halfAngle);
    const float s = std::sin(halfAngle);
    edge1[0] = dirX * c - dirZ * s;
    edge1[1] = dirZ * c + dirX * s;
    edge2[0] = dirX * c + dirZ * s;
    edge2[1] = dirZ * c - dirX * s;
    Normalise(edge1);
    Normalise(edge2);
    end1[0] = x + radius * edge1[0];
    end1[1] = z + radius * edge1[1];
    end2[0] = x + radius * edge2[0];
    end2[1] = z + radius * edge2[1];
}

// Within both edges' half-planes; an opening wider than π is the union of the two, not their
// intersection (which would be the narrow wedge on the far side).
bool Sector::WithinAngle(float dx, float dz) const {
    const bool insideEdge1 = edge1[1] * dx - edge1[0] * dz >= 0.0f;
    const bool insideEdge2 = edge2[1] * dx - edge2[0] * dz <= 0.0f;
    return halfAngle > std::numbers::pi_v<float> / 2 ? insideEdge1 || insideEdge2 : insideEdge1 && insideEdge2;
}

bool Sector::ContainsPoint(const float p[2]) const {
    return SquaredDistance(x, z, p[0], p[1]) <= radius * radius && WithinAngle(p[0] - x, p[1] - z);
}

bool Sector::TouchesEdge(const float edge[2], const Circle& circle) const {
    const float t = edge[0] * (circle.x - x) + edge[1] * (circle.z - z);
    const float clamped = t <= 0.0f ? 0.0f : (t >= radius ? radius : t);
    const float nearestX = x + edge[0] * clamped;
    const float nearestZ = z + edge[1] * clamped;
    return SquaredDistance(nearestX, nearestZ, circle.x, circle.z) <= circle.radius * circle.radius;
}

bool Sector::IntersectsCircle(const Circle& circle) const {
    const float reach = radius + circle.radius;
    if (SquaredDistance(x, z, circle.x, circle.z) > reach * reach) {
        return false;
    }
    return WithinAngle(circle.x - x, circle.z - z) || TouchesEdge(edge1, circle) || TouchesEdge(edge2, circle);
}

}  // namespace zubo::collision_2d
