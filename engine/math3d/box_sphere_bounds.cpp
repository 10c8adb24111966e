/*
 * Tests points and segments against a box and a sphere that share one centre, refits the box to
 * points or to another box, and reads the whole record from text. The box is stored as centre and
 * half extents, so the refitting methods go through low and high corners and convert back. None of
 * them touches the radius; only Parse sets it.
 */
#include "engine/math3d/box_sphere_bounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math3d/math_text.h"

namespace zubo::math3d {
namespace {

constexpr size_t kPieceLimit = 100;

_Vector3<float> Min(const _Vector3<float>& a, const _Vector3<float>& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

_Vector3<float> Max(const _Vector3<float>& a, const _Vector3<float>& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// Reads the piece from cursor up to delimiter and moves past the delimiter.
bool ReadPiece(const char*& cursor, char delimiter, float& out) {
    // On failure the cursor stays where it was. A piece may hold at most 99 characters.
    const char* end = std::strchr(cursor, delimiter);
    if (end == nullptr || static_cast<size_t>(end - cursor) >= kPieceLimit) {
        return false;
    }
    out = TextToFloat(cursor, end);
    cursor = end + 1;
    return true;
}

// Passes over separators without reading them, never past the end of the text.
bool Skip(const char*& cursor, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // The characters passed are not compared with what the form expects; only the end of the
        // text stops the walk.
        if (*cursor == '\0') {
            return false;
        }
        ++cursor;
    }
    return true;
}

}  // namespace

bool BoxSphereBounds::Contains(const _Vector3<float>& p) const {
    for (int axis = 0; axis < 3; ++axis) {
        if (p[axis] < center[axis] - halfExtents[axis] || p[axis] > center[axis] + halfExtents[axis]) {
            return false;
        }
    }
    return true;
}

bool BoxSphereBounds::IntersectsSegment(const Segment& s) const {
    const _Vector3<float> lo = center - halfExtents;
    const _Vector3<float> hi = center + halfExtents;
    for (int axis = 0; axis < 3; ++axis) {
        const float dir = s.direction[axis];
        // The segment runs almost parallel to this pair of faces, and dividing by dir would give a
        // huge or infinite t. The other axes still test it.
        if (std::fabs(dir) < 0.0001f) {
            continue;
        }
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (const float face : {lo[axis], hi[axis]}) {
            // t is the fraction of the segment at which it meets the face plane: from -2 with
            // direction 4, the face at -1 gives 0.25. Meeting it exactly at either end does not
            // count.
            const float t = (face - s.origin[axis]) / dir;
            if (t <= 0.0f || t >= 1.0f) {
                continue;
            }
            const _Vector3<float> hit = s.origin + s.direction * t;
            // Edges are excluded, so a box with no thickness in z can be hit only through its z
            // faces.
            if (hit[u] > lo[u] && hit[u] < hi[u] && hit[v] > lo[v] && hit[v] < hi[v]) {
                return true;
            }
        }
    }
    return false;
}

bool BoxSphereBounds::SegmentHitsSphere(const Segment& s) const {
    return radius > Segment::DistanceToPoint(s, center, true);
}

void BoxSphereBounds::SetFromPoints(const _Vector3<float>* points, uint32_t count) {
    if (points == nullptr || count == 0) {
        return;
    }
    // Starting from the first point, not from zero, keeps the origin out of the box unless the
    // points span it.
    _Vector3<float> lo = points[0];
    _Vector3<float> hi = points[0];
    for (uint32_t i = 1; i < count; ++i) {
        lo = Min(lo, points[i]);
        hi = Max(hi, points[i]);
    }
    center = (hi + lo) * 0.5f;
    halfExtents = (hi - lo) * 0.5f;
}

void BoxSphereBounds::Merge(const BoxSphereBounds& other) {
    const _Vector3<float> lo = Min(center - halfExtents, other.center - other.halfExtents);
    const _Vector3<float> hi = Max(center + halfExtents, other.center + other.halfExtents);
    center = (lo + hi) * 0.5f;
    halfExtents = (hi - lo) * 0.5f;
}

bool BoxSphereBounds::Parse(const char* text) {
    if (text == nullptr) {
        return false;
    }
    // Values collect here first, so a failure partway leaves the record whole.
    float v[7];
    const char* cursor = text;
    // "(" c "," c "," c ")" ",(" h "," h "," h ")" "," r
    if (!Skip(cursor, 1) || !ReadPiece(cursor, ',', v[0]) || !ReadPiece(cursor, ',', v[1]) ||
        !ReadPiece(cursor, ')', v[2]) || !Skip(cursor, 2) || !ReadPiece(cursor, ',', v[3]) ||
        !ReadPiece(cursor, ',', v[4]) || !ReadPiece(cursor, ')', v[5]) || !Skip(cursor, 1)) {
        return false;
    }
    // The radius ends at the terminator, not at a delimiter, so ReadPiece cannot take it and its
    // length is checked here. For "(1,2,3),(4,5,6),7" the cursor now stands at "7".
    if (std::strlen(cursor) >= kPieceLimit) {
        return false;
    }
    v[6] = TextToFloat(cursor, cursor + std::strlen(cursor));
    center = {v[0], v[1], v[2]};
    halfExtents = {v[3], v[4], v[5]};
    radius = v[6];
    return true;
}

}  // namespace zubo::math3d
