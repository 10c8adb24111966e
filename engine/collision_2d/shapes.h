#pragma once

// The shapes of the 2D collision map, on the plane (x, z). Every test counts its boundary in.
namespace zubo::collision_2d {

inline float SquaredDistance(float ax, float az, float bx, float bz) {
    const float dx = ax - bx;
    const float dz = az - bz;
    return dx * dx + dz * dz;
}

struct Circle;

struct Shape {
    float x = 0.0f;
    float z = 0.0f;

    Shape(float x, float z) : x(x), z(z) {}
    virtual ~Shape() = default;
    virtual bool ContainsPoint(const float p[2]) const = 0;
    virtual bool IntersectsCircle(const Circle& circle) const = 0;
};

struct Circle : Shape {
    float radius = 0.0f;

    Circle(float x, float z, float radius) : Shape(x, z), radius(radius) {}
    bool ContainsPoint(const float p[2]) const override;
    bool IntersectsCircle(const Circle& circle) const override;
};

// Width across the direction, length along it. A direction of another length than 1 scales the
// corners with it (the circle test keeps the unscaled sizes), as scripts have always had it.
struct Rect : Shape {
    float width;
    float length;
    float dirX;
    float dirZ;
    // c0 and c3 at the back, c1 and c2 at the front; walked in order they go round the rectangle.
    float corners[4][2];

    Rect(float x, float z, float width, float length, float dirX, float dirZ);
    bool ContainsPoint(const float p[2]) const override;
    bool IntersectsCircle(const Circle& circle) const override;
};

// A slice of a disc: angle is the whole opening in radians, centred on the direction.
struct Sector : Shape {
    float dirX;
    float dirZ;
    float halfAngle;
    float radius;
    float edge1[2];
    float edge2[2];
    float end1[2];
    float end2[2];

    Sector(float x, float z, float dirX, float dirZ, float angle, float radius);
    bool ContainsPoint(const float p[2]) const override;
    bool IntersectsCircle(const Circle& circle) const override;

private:
    bool WithinAngle(float dx, float dz) const;
    bool TouchesEdge(const float edge[2], const Circle& circle) const;
};

}  // namespace zubo::collision_2d
