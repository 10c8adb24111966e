/*
 * Draws, picks and drags the three editor handles. GetSegments gives the lines of the arrows or
 * rings in axis order, and SnapTest measures the screen point against those same lines to choose
 * the highlight. StartDragging turns the point into one number on the highlighted axis, a distance
 * along it or an angle round it, and each DoDragging call turns the difference from the last
 * number into a matrix. A drag therefore needs a highlight from an earlier SnapTest.
 */
#include "engine/world/scene/gizmo.h"

#include <cmath>
#include <limits>
#include <memory>

#include "engine/render/i_camera_base.h"
#include "engine/world/space/i_camera.h"

namespace zubo::world {
namespace {

// The target picking converts screen points on.
constexpr uint8_t kMainTarget = 255;
constexpr float kTwoPi = 6.2831853f;
// Below this the ray runs along the axis or in the ring's plane.
constexpr float kParallel = 1e-6f;

float g_scale = Gizmo::kDefaultScale;

Vector3 Axis(int32_t index) { return {index == 0 ? 1.0f : 0.0f, index == 1 ? 1.0f : 0.0f, index == 2 ? 1.0f : 0.0f}; }

// Two unit directions across the axis, the second the axis crossed with the first.
void RingBasis(int32_t axis, Vector3& u, Vector3& v) {
    // Axis x gives u = y and v = z; axis y gives u = z and v = x. Angles from u towards v thus
    // grow in the same sense as the turn TurnAbout makes.
    u = Axis((axis + 1) % 3);
    v = Axis(axis).Cross(u);
}

float DistanceToSegment(const Vector2& p, const Vector2& a, const Vector2& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    // The nearest point's place on the segment, 0 at a and 1 at b, held to that range. For a (0,
    // 0), b (10, 0) and p (14, 3) it is 1.4, cut to 1, and the distance is 5. A segment of no
    // length counts as the point a.
    float s = lengthSquared > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0f;
    s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
    const float ex = a.x + s * dx - p.x;
    const float ey = a.y + s * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// The row-vector matrix of a turn by the angle about a unit axis through the point.
Matrix TurnAbout(const Vector3& point, const Vector3& axis, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix turn = Matrix::Identity();
    for (int32_t row = 0; row < 3; ++row) {
        const Vector3 e = Axis(row);
        // Rodrigues' formula applied to one world axis; with row vectors its image is that row of
        // the matrix.
        const Vector3 turned = e * c + axis.Cross(e) * s + axis * (axis.Dot(e) * (1.0f - c));
        turn.m[row][0] = turned.x;
        turn.m[row][1] = turned.y;
        turn.m[row][2] = turned.z;
    }
    // The translation that puts the point back where it was, so the turn leaves it fixed.
    const Vector3 moved = point - point.TransformNormal(turn);
    turn.m[3][0] = moved.x;
    turn.m[3][1] = moved.y;
    turn.m[3][2] = moved.z;
    return turn;
}

// The camera's ray through the screen point; false when it makes none.
bool ScreenRay(ICamera& camera, const Vector2& point, render::Ray& ray) {
    // Cleared first, so a camera that writes no ray leaves a zero direction, which reads as
    // failure.
    ray = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    camera.ScreenToWorld(point, ray, kMainTarget);
    return !ray.direction.IsZero();
}

}  // namespace

Gizmo* Gizmo::Get(uint32_t index) {
    static const std::unique_ptr<Gizmo> handles[3] = {std::make_unique<Gizmo>(Kind::Position),
                                                      std::make_unique<Gizmo>(Kind::Rotation),
                                                      std::make_unique<Gizmo>(Kind::Scale)};
    return index < 3 ? handles[index].get() : nullptr;
}

void Gizmo::SetScale(float scale) { g_scale = scale; }

float Gizmo::GetScale() { return g_scale; }

void Gizmo::GetSegments(std::vector<Segment>& out) const {
    const float length = GetLength();
    for (int32_t axis = 0; axis < 3; ++axis) {
        const uint32_t color = axis == highlight ? kHighlightColor : kAxisColors[axis];
        if (kind != Kind::Rotation) {
            out.push_back({position, position + Axis(axis) * length, color});
            continue;
        }
        Vector3 u;
        Vector3 v;
        RingBasis(axis, u, v);
        for (int32_t i = 0; i < kRingSegments; ++i) {
            const float a0 = kTwoPi * static_cast<float>(i) / kRingSegments;
            const float a1 = kTwoPi * static_cast<float>(i + 1) / kRingSegments;
            out.push_back({position + (u * std::cos(a0) + v * std::sin(a0)) * length,
                           position + (u * std::cos(a1) + v * std::sin(a1)) * length, color});
        }
    }
}

bool Gizmo::SnapTest(ICamera& camera, const Vector2& point) {
    if (!visible)
        return false;
    std::vector<Segment> segments;
    GetSegments(segments);
    // One segment an axis for arrows, 48 for rings, so dividing an index by it gives the axis:
    // ring segment 100 belongs to axis 2.
    const size_t perAxis = segments.size() / 3;
    int32_t nearest = -1;
    float best = kSnapPixels;
    for (size_t i = 0; i < segments.size(); ++i) {
        Vector2 a;
        Vector2 b;
        if (!camera.WorldToScreen(segments[i].from, a, kMainTarget) ||
            !camera.WorldToScreen(segments[i].to, b, kMainTarget))
            continue;
        const float distance = DistanceToSegment(point, a, b);
        // A distance of exactly kSnapPixels still selects, and a tie goes to the later axis: on
        // the shared root of the arrows that is z.
        if (distance <= best) {
            best = distance;
            nearest = static_cast<int32_t>(i / perAxis);
        }
    }
    // A miss clears the highlight, while the early return for a hidden handle leaves it alone.
    highlight = nearest;
    return nearest >= 0;
}

bool Gizmo::AxisParameter(ICamera& camera, const Vector2& point, int32_t axis, float& t) const {
    render::Ray ray;
    if (!ScreenRay(camera, point, ray))
        return false;
    // The nearest points of the axis line position + t d and the ray origin + s r.
    const Vector3 d = Axis(axis);
    const Vector3 r = ray.direction;
    const Vector3 w = position - ray.origin;
    const float b = d.Dot(r);
    const float c = r.Dot(r);
    const float denominator = c - b * b;
    // The denominator shrinks to nothing as the ray turns along the axis. Comparing it with c
    // makes the test independent of the direction's length, and the negated form also rejects NaN.
    if (!(std::fabs(denominator) > kParallel * c))
        return false;
    // With the handle at the origin, axis x and a ray from (5, 3, 10) along (0, 0, -1), b is 0, c
    // is 1 and d.Dot(w) is -5, so t is 5.
    t = (b * r.Dot(w) - c * d.Dot(w)) / denominator;
    return std::isfinite(t);
}

bool Gizmo::RingAngle(ICamera& camera, const Vector2& point, int32_t axis, float& angle) const {
    render::Ray ray;
    if (!ScreenRay(camera, point, ray))
        return false;
    const Vector3 d = Axis(axis);
    const float across = ray.direction.Dot(d);
    if (!(std::fabs(across) > kParallel * ray.direction.Length()))
        return false;
    // The factor is how many ray directions lead to the plane: from (2, 10, 0) along (0, -2, 0) to
    // the plane y = 0 it is 5, meeting at (2, 0, 0), which is a quarter turn from u = z towards v
    // = x.
    const Vector3 met = ray.origin + ray.direction * ((position - ray.origin).Dot(d) / across);
    Vector3 u;
    Vector3 v;
    RingBasis(axis, u, v);
    const Vector3 offset = met - position;
    angle = std::atan2(offset.Dot(v), offset.Dot(u));
    return std::isfinite(angle);
}

void Gizmo::StartDragging(ICamera& camera, const Vector2& point) {
    if (!visible || highlight < 0)
        return;
    const bool started = kind == Kind::Rotation ? RingAngle(camera, point, highlight, dragValue)
                                                : AxisParameter(camera, point, highlight, dragValue);
    // A point that gives no value also ends a drag already under way.
    dragging = started;
}

Matrix Gizmo::DoDragging(ICamera& camera, const Vector2& point) {
    Matrix correction = Matrix::Identity();
    if (!dragging || highlight < 0)
        return correction;
    const Vector3 axis = Axis(highlight);
    float value = 0.0f;
    if (kind == Kind::Rotation) {
        if (!RingAngle(camera, point, highlight, value))
            return correction;
        // A jump across the half turn does no harm: from 179 to -179 degrees the difference is
        // -358, the same turn as 2.
        correction = TurnAbout(position, axis, value - dragValue);
    } else {
        if (!AxisParameter(camera, point, highlight, value))
            return correction;
        const float change = value - dragValue;
        if (kind == Kind::Position) {
            correction.SetTranslation(axis * change);
            // The handle stays on the point it is dragged by; the axis parameter is from its position.
            position = position + axis * change;
            // Grabbed at 2 and dragged to 5, the handle moves by 3, and the point is again at 2
            // from its new position. Storing 5 would make the next call move it back.
            value = dragValue;
        } else {
            const float length = GetLength();
            // The change is measured against the arrow: with length 4, a move of 2 stretches by
            // 1.5. A length of zero gives no stretch instead of a division by zero.
            const float factor = length > 0.0f ? 1.0f + change / length : 1.0f;
            correction.m[highlight][highlight] = factor;
            // About the handle's position.
            const Vector3 moved = position - position.TransformNormal(correction);
            // At 10 on the axis with factor 1.5 the translation is -5, so 10 maps to 15 - 5 = 10
            // and the handle's point stays put.
            correction.SetTranslation(moved);
        }
    }
    // Points that gave no value returned earlier, so the next good one yields the whole change
    // since the last good one.
    dragValue = value;
    return correction;
}

}  // namespace zubo::world
