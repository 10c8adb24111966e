// The emission shapes: where a particle starts and how fast it leaves, in the emission frame.
#include <cmath>

#include "engine/world/effects/emitter.h"
#include "engine/world/effects/fx_group.h"

namespace zubo::world {
namespace {

// Null when the emitter has neither a stream of its own nor a group. Run then returns at once and
// leaves the position and velocity it was given unchanged.
math3d::Random* Stream(Emitter& emitter) {
    return emitter.ownStream || emitter.GetGroup() != nullptr ? &emitter.GetRandom() : nullptr;
}

float Uniform(math3d::Random& random, float min, float max) { return random.GetFloat(min, max); }

// Each component uniform in [-1, 1), then normalised: drawn from a cube, not from the sphere.
Vector3 CubeDirection(math3d::Random& random) {
    // Braces evaluate left to right, so x, y and z take three successive draws in that order and a
    // seed gives the same direction again.
    Vector3 d{Uniform(random, -1.0f, 1.0f), Uniform(random, -1.0f, 1.0f), Uniform(random, -1.0f, 1.0f)};
    d.Normalize();
    return d;
}

// A sample that falls on the origin has no direction: it takes the axis.
Vector3 UnitOrAxis(Vector3 v, const Vector3& axis) {
    // The zero test comes after Normalize, so it relies on a zero vector leaving Normalize still
    // zero.
    v.Normalize();
    return v.IsZero() ? axis : v;
}

struct ShapeFrame {
    math3d::Random& random;
    Emitter& emitter;
    float radius;
    float height;
    float thickness;

    // On the shell [r, r + thickness]; with "Inside", [thickness, r].
    float Radial() const {
        // With radius 2 and thickness 0.5 the distance lies between 2 and 2.5, or between 0.5 and
        // 2 with "Inside".
        return emitter.shapeInside ? Uniform(random, thickness, radius) : Uniform(random, radius, radius + thickness);
    }
    float Speed() const { return Uniform(random, emitter.minSpeed, emitter.maxSpeed); }
    Vector3 Across() const {
        // The cross product is perpendicular to planeDir, so this picks a random direction in the
        // plane that planeDir is the normal of.
        Vector3 d = emitter.planeDir.Cross(CubeDirection(random));
        d.Normalize();
        return d;
    }
};

// Taking the shape as a template argument gives each one a plain function with the signature
// PickShape returns, and keeps the stream check in one place.
template <void (*Shape)(const ShapeFrame&, Vector3&, Vector3&)>
void Run(Emitter& emitter, Vector3& position, Vector3& velocity, float at) {
    math3d::Random* random = Stream(emitter);
    if (random == nullptr)
        return;
    // Only the radius follows the curve at the given time; height and thickness are constants of
    // the emitter.
    const ShapeFrame frame{*random, emitter, emitter.spreadCurve.Evaluate(at), emitter.spreadWidth1,
                           emitter.spreadWidth2};
    Shape(frame, position, velocity);
}

void Sphere(const ShapeFrame& f, Vector3& position, Vector3& velocity) {
    // One direction serves both position and velocity, so a particle leaves along its own radius.
    const Vector3 d = UnitOrAxis(CubeDirection(f.random), f.emitter.planeDir);
    position = d * f.Radial();
    velocity = d * f.Speed();
}

void Point(const ShapeFrame& f, Vector3& position, Vector3& velocity) {
    position = {};
    velocity = CubeDirection(f.random) * f.Speed();
}

void Ring(const ShapeFrame& f, Vector3& position, Vector3& velocity) {
    position = f.Across() * f.Radial();
    velocity = f.emitter.planeDir * f.Speed();
}

void Cone(const ShapeFrame& f, Vector3& position, Vector3& velocity) {
    const Emitter& e = f.emitter;
    // A sideways direction in the plane of axisU and axisV. Here p is only a point to aim at: the
    // particle itself starts at the origin.
    Vector3 p =
        UnitOrAxis(e.axisU * Uniform(f.random, -1.0f, 1.0f) + e.axisV * Uniform(f.random, -1.0f, 1.0f), e.planeDir);
    if (e.shapeInside) {
        // s picks the height and also limits the sideways reach, which keeps the point within the
        // cone. With radius 2, height 4 and s = 0.5 the point is at height 2 and at most 1 off the
        // axis.
        const float s = Uniform(f.random, 0.0f, 1.0f);
        p = p * Uniform(f.random, 0.0f, f.radius * s) + e.planeDir * (f.height * s);
    } else {
        p = p * f.radius + e.planeDir * f.height;
    }
    // Radius and height both 0 leave nothing to aim at, so the particle rests at the origin and no
    // speed is drawn.
    if (p.IsZero()) {
        position = p;
        velocity = p;
        return;
    }
    position = {};
    Vector3 direction = p;
    direction.Normalize();
    velocity = direction * f.Speed();
}

void Column(const ShapeFrame& f, Vector3& position, Vector3& velocity) {
    position = f.Across() * f.Radial() + f.emitter.planeDir * Uniform(f.random, 0.0f, f.height);
    velocity = f.emitter.planeDir * f.Speed();
}

void Cylinder(const ShapeFrame& f, Vector3& position, Vector3& velocity) {
    position = f.Across() * f.Radial();
    // Taken before the lift along planeDir, so the velocity stays perpendicular to the axis. It
    // also grows with the distance: a particle 2 out with a drawn speed of 3 leaves at 6.
    velocity = position * f.Speed();
    position += f.emitter.planeDir * Uniform(f.random, 0.0f, f.height);
}

void Fan(const ShapeFrame& f, Vector3& position, Vector3& velocity) {
    // The half angle whose tangent is radius / height: radius 1 and height 1 give 45 degrees to
    // each side of planeDir, in the plane of planeDir and axisU.
    const float half = std::atan2(f.radius, f.height);
    const float angle = Uniform(f.random, -half, half);
    const Vector3 direction = f.emitter.planeDir * std::cos(angle) + f.emitter.axisU * std::sin(angle);
    const float distance =
        f.emitter.shapeInside ? Uniform(f.random, 0.0f, f.height) : Uniform(f.random, f.height, f.height + f.thickness);
    position = direction * distance;
    velocity = direction * f.Speed();
}

void TrackShape(const ShapeFrame& f, Vector3& position, Vector3& velocity) {
    const std::vector<Vector2>& points = f.emitter.shapePoints;
    if (points.empty())
        return;
    const Vector2& point = points[f.random.GetInt(0, static_cast<uint32_t>(points.size()))];
    const Vector2& jitter = f.emitter.shapeJitter;
    const float x = point.x + Uniform(f.random, -jitter.x, jitter.x);
    const float z = point.y + Uniform(f.random, -jitter.y, jitter.y);
    // The point's y becomes the emission z, and radius scales the outline. Height is a half
    // extent, so 3 spreads particles from -3 to 3, and they then move straight down whatever
    // planeDir is.
    position = {x * f.radius, Uniform(f.random, -f.height, f.height), z * f.radius};
    velocity = {0.0f, -f.Speed(), 0.0f};
}

void Hemisphere(const ShapeFrame& f, Vector3& position, Vector3& velocity) {
    // A random turn of axisU about planeDir picks the side. Both weights below are at least 0, so
    // the direction never points behind the plane.
    const Vector3 turned =
        RotateAboutAxis(f.emitter.axisU, f.emitter.planeDir, Uniform(f.random, 0.0f, 2.0f * kEmitterPi));
    const Vector3 direction =
        UnitOrAxis(turned * Uniform(f.random, 0.0f, 1.0f) + f.emitter.planeDir * Uniform(f.random, 0.0f, 1.0f),
                   f.emitter.planeDir);
    // Speed is drawn before the distance, the reverse of Sphere; swapping the two lines would
    // change what a given seed produces.
    velocity = direction * f.Speed();
    position = direction * f.Radial();
}

}  // namespace

// Rodrigues' rotation formula. The axis must have unit length, or the result is scaled as well as
// turned.
Vector3 RotateAboutAxis(const Vector3& v, const Vector3& axis, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return v * c + axis.Cross(v) * s + axis * (axis.Dot(v) * (1.0f - c));
}

Emitter::SpawnFunction Emitter::PickShape(int32_t type) {
    switch (type) {
        case 0:
            return &Run<Sphere>;
        case 1:
        case kBoneEmission:
            return &Run<Point>;
        case 2:
            return &Run<Ring>;
        case 3:
            return &Run<Cone>;
        case 4:
            return &Run<Column>;
        case 5:
            return &Run<Cylinder>;
        case 6:
            return &Run<Fan>;
        case kRainBoxEmission:
            // Used directly, without Run, so the stream check made there does not cover this
            // shape.
            return &RainBoxShape;
        case kShapeEmission:
            return &Run<TrackShape>;
        case 10:
            return &Run<Hemisphere>;
        default:
            // An unknown type has no shape, so the result must be tested before it is called.
            return nullptr;
    }
}

void Emitter::BuildEmissionBasis(float angleDegrees) {
    const Vector3& d = planeDir;
    // A planeDir along y would be parallel to the usual reference and give a zero cross product,
    // so x stands in. For planeDir (0, 1, 0) and angle 0, axisU is (0, 0, -1) and axisV is (-1, 0,
    // 0).
    const Vector3 reference = d.y == 1.0f || d.y == -1.0f ? Vector3{1.0f, 0.0f, 0.0f} : Vector3{0.0f, 1.0f, 0.0f};
    axisU = RotateAboutAxis(d.Cross(reference), d, angleDegrees * kEmitterPi / 180.0f);
    axisV = d.Cross(axisU);
}

}  // namespace zubo::world
