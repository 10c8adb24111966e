// The guide shapes a line object fills itself with: each picks its kind and counts, makes the buffers
// when there are none yet, and writes what fits into the arrays it has.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/utils/log_front.h"
#include "engine/world/objects/space_lines.h"

namespace zubo::world {
namespace {

constexpr float kPi = 3.14159265358979f;

// Box corners 0 to 7 for the half extents.
Vector3 BoxCorner(const Vector3& e, uint32_t corner) {
    // Corners 0 to 3 run around the +z face and 4 to 7 around the -z face in the same order, so
    // corner k + 4 lies straight across from k. The edge table in InitBox relies on this.
    static constexpr float kSigns[8][3] = {{1, 1, 1},  {-1, 1, 1},  {-1, -1, 1},  {1, -1, 1},
                                           {1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}};
    return {kSigns[corner][0] * e.x, kSigns[corner][1] * e.y, kSigns[corner][2] * e.z};
}

// A point on one axis (0 x, 1 y, 2 z) at `along`, with the two offsets in the other two coordinates:
// for x they go to (y, z), for y to (x, z), for z to (x, y).
Vector3 OnAxis(uint32_t axis, float along, float first, float second) {
    switch (axis) {
        case 0:
            return {along, first, second};
        case 1:
            return {first, along, second};
        default:
            return {first, second, along};
    }
}

// The seven vertices of one axis: base, shaft end, tip and four head points.
std::array<Vector3, 7> AxisVertices(uint32_t axis, float base, float shaft, float tip, float head, float w) {
    // The head points go around their square corner by corner, so joining 3, 4, 5, 6 and back to 3
    // closes it without a diagonal.
    return {OnAxis(axis, base, 0, 0),  OnAxis(axis, shaft, 0, 0),  OnAxis(axis, tip, 0, 0),  OnAxis(axis, head, w, w),
            OnAxis(axis, head, -w, w), OnAxis(axis, head, -w, -w), OnAxis(axis, head, w, -w)};
}

// The octahedron's triangles split twice, midpoints pushed onto the unit sphere.
std::vector<std::array<Vector3, 3>> SphereTriangles() {
    // Puts the four corners in the xy plane at length one, since k * k + k * k = 1.
    const float k = 1.0f / std::sqrt(2.0f);
    const Vector3 p[6] = {{0, 0, 1}, {0, 0, -1}, {-k, -k, 0}, {k, -k, 0}, {k, k, 0}, {-k, k, 0}};
    std::vector<std::array<Vector3, 3>> triangles = {{p[0], p[3], p[4]}, {p[0], p[4], p[5]}, {p[0], p[5], p[2]},
                                                     {p[0], p[2], p[3]}, {p[1], p[4], p[3]}, {p[1], p[5], p[4]},
                                                     {p[1], p[2], p[5]}, {p[1], p[3], p[2]}};
    auto middle = [](const Vector3& a, const Vector3& b) { return ((a + b) * 0.5f).Normalized(); };
    for (int pass = 0; pass < 2; ++pass) {
        // The count is taken before the loop, so triangles appended in this pass wait for the
        // next. Each pass turns one triangle into four: 8, then 32, then 128.
        const size_t count = triangles.size();
        for (size_t t = 0; t < count; ++t) {
            // This has to be a copy: the slot is overwritten just below, and push_back may move
            // the whole array.
            const auto [a, b, c] = triangles[t];
            const Vector3 ab = middle(a, b), bc = middle(b, c), ac = middle(a, c);
            triangles[t] = {ab, bc, ac};
            triangles.push_back({a, ab, ac});
            triangles.push_back({ab, b, bc});
            triangles.push_back({bc, c, ac});
        }
    }
    return triangles;
}

}  // namespace

// Only the first shape sizes the object. Once the arrays exist, kind and counts stay as they are,
// and later shapes write into them, with SetVertex and SetIndex dropping what lies outside.
void SpaceLines::Prepare(uint8_t shapeKind, int32_t segments, int32_t vertexTotal) {
    if (!vertices.empty())
        return;
    // Set before Create, which derives its sizes from the kind.
    kind = shapeKind;
    Create(segments, vertexTotal);
}

void SpaceLines::InitRect(float width, float height) {
    // Four segments need five vertices in a strip; the fifth repeats the first to close the
    // outline.
    Prepare(kStrip, 4, 5);
    const float w = width / 2, h = height / 2;
    const Vector3 corners[5] = {{w, h, 0}, {-w, h, 0}, {-w, -h, 0}, {w, -h, 0}, {w, h, 0}};
    for (uint32_t i = 0; i < 5; ++i)
        SetVertex(i, corners[i], nullptr);
}

// At 360 degrees the last vertex lands back on the first, up to rounding, which closes the strip.
void SpaceLines::InitCircle(float radius, int32_t segments) { InitArc(radius, 360.0f, segments); }

void SpaceLines::InitArc(float radius, float degrees, int32_t segments) {
    // A strip's vertices follow from its segments.
    Prepare(kStrip, segments, 0);
    // Also keeps the division below away from zero.
    if (segments <= 0)
        return;
    // An arc of 90 degrees in 3 segments steps by 30 degrees, about 0.5236 radians, and writes 4
    // vertices.
    const float step = degrees * kPi / 180.0f / static_cast<float>(segments);
    // Only what the arrays hold is written, however large the count.
    const int64_t last = std::min<int64_t>(segments, int64_t{vertexCount} - 1);
    for (int64_t i = 0; i <= last; ++i) {
        const float angle = static_cast<float>(i) * step;
        SetVertex(static_cast<uint32_t>(i), Vector3{radius * std::cos(angle), radius * std::sin(angle), 0.0f}, nullptr);
    }
}

void SpaceLines::InitCross(float size) {
    // Three separate lines through the origin, one per axis, each reaching half the size to either
    // side.
    Prepare(kList, 3, 6);
    const float h = size / 2;
    const Vector3 ends[6] = {{-h, 0, 0}, {h, 0, 0}, {0, -h, 0}, {0, h, 0}, {0, 0, -h}, {0, 0, h}};
    for (uint32_t i = 0; i < 6; ++i)
        SetVertex(i, ends[i], nullptr);
}

void SpaceLines::InitBox(const Vector3& e, const Vector3* centre) {
    // The extents are halves: (1, 2, 3) makes a box of 2 by 4 by 6. A null centre means the
    // origin.
    Prepare(kIndexed, 12, 8);
    const Vector3 offset = centre != nullptr ? *centre : Vector3{};
    for (uint32_t k = 0; k < 8; ++k)
        SetVertex(k, BoxCorner(e, k) + offset, nullptr);
    // Four edges around the +z face, four around the -z face, then four joining the faces.
    static constexpr uint32_t kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                               {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (uint32_t i = 0; i < 12; ++i) {
        SetIndex(2 * i, kEdges[i][0]);
        SetIndex(2 * i + 1, kEdges[i][1]);
    }
}

void SpaceLines::InitBoxCorners(const Vector3& e, const Vector3* centre) {
    // Eight corners with three arms each make 24 segments; each corner has its own vertex and
    // three arm ends, 32 in all.
    Prepare(kIndexed, 24, 32);
    const Vector3 offset = centre != nullptr ? *centre : Vector3{};
    for (uint32_t k = 0; k < 8; ++k) {
        // Kept free of the centre offset until it is stored, because the sign of each coordinate
        // tells which way is inwards. With e.x = 4, the arm from x = 4 ends at 2 and the one from
        // -4 ends at -2.
        const Vector3 corner = BoxCorner(e, k);
        // Each bracket arm goes half the extent towards the centre along one axis.
        const Vector3 inX{corner.x - std::copysign(e.x / 2, corner.x), corner.y, corner.z};
        const Vector3 inY{corner.x, corner.y - std::copysign(e.y / 2, corner.y), corner.z};
        const Vector3 inZ{corner.x, corner.y, corner.z - std::copysign(e.z / 2, corner.z)};
        SetVertex(k, corner + offset, nullptr);
        SetVertex(8 + k, inX + offset, nullptr);
        SetVertex(16 + k, inY + offset, nullptr);
        SetVertex(24 + k, inZ + offset, nullptr);
        for (uint32_t arm = 0; arm < 3; ++arm) {
            SetIndex(6 * k + 2 * arm, k);
            // Arm ends lie in blocks of eight after the corners: x from 8, y from 16, z from 24.
            // Corner 5 with arm 1 fills index positions 32 and 33 with vertices 5 and 21.
            SetIndex(6 * k + 2 * arm + 1, 8 * (arm + 1) + k);
        }
    }
}

void SpaceLines::InitArrow(float s) {
    Prepare(kIndexed, 9, 7);
    // For s = 8 the head starts at 7, the tip is at 8 and the head points lie 0.2 off the axis.
    const float a = s - s * 0.125f, w = 0.025f * s;
    const Vector3 points[7] = {{0, 0, 0}, {a, 0, 0}, {s, 0, 0}, {a, w, 0}, {a, -w, 0}, {a, 0, w}, {a, 0, -w}};
    for (uint32_t i = 0; i < 7; ++i)
        SetVertex(i, points[i], nullptr);
    static constexpr uint32_t kPairs[9][2] = {{0, 1}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 4}, {4, 5}, {5, 6}, {6, 3}};
    for (uint32_t i = 0; i < 9; ++i) {
        SetIndex(2 * i, kPairs[i][0]);
        SetIndex(2 * i + 1, kPairs[i][1]);
    }
}

void SpaceLines::WriteAxes(const std::array<Vector3, 7> (&axes)[3], const uint32_t (&colors)[3],
                           const uint32_t (*pairs)[2], uint32_t pairCount) {
    // Each axis owns seven consecutive vertices, and the pairs count within one axis. Pair {2, 3}
    // on axis 1 therefore becomes vertices 9 and 10.
    for (uint32_t axis = 0; axis < 3; ++axis) {
        for (uint32_t i = 0; i < 7; ++i)
            SetVertex(7 * axis + i, axes[axis][i], &colors[axis]);
    }
    // Z first, then X, then Y.
    uint32_t position = 0;
    // Index order is segment order, so GetSegment and Transform see the Z axis as the first
    // segments.
    for (uint32_t axis : {2u, 0u, 1u}) {
        for (uint32_t i = 0; i < pairCount; ++i) {
            SetIndex(position++, 7 * axis + pairs[i][0]);
            SetIndex(position++, 7 * axis + pairs[i][1]);
        }
    }
}

void SpaceLines::InitAxes(float s, bool simple) {
    static constexpr uint32_t kColors[3] = {0xFFC80000, 0xFF00B000, 0xFF0000E0};
    // The flag picks the vertex layout, so it may change only while there are no arrays. On an
    // object that already has them, the axis colours show only if it was made with vertex colours.
    if (vertices.empty())
        perVertexColor = true;
    if (simple) {
        Prepare(kList, 3, 6);
        for (uint32_t axis = 0; axis < 3; ++axis) {
            SetVertex(2 * axis, Vector3{}, &kColors[axis]);
            SetVertex(2 * axis + 1, OnAxis(axis, s, 0, 0), &kColors[axis]);
        }
        return;
    }
    Prepare(kIndexed, 27, 21);
    // For s = 10 the shaft runs from -1 to 8.75, the tip is at 10 and the head points lie 0.25 off
    // the axis.
    const float a = s - s * 0.125f, w = 0.025f * s;
    const std::array<Vector3, 7> axes[3] = {AxisVertices(0, -0.1f * s, a, s, a, w),
                                            AxisVertices(1, -0.1f * s, a, s, a, w),
                                            AxisVertices(2, -0.1f * s, a, s, a, w)};
    static constexpr uint32_t kPairs[9][2] = {{0, 1}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 4}, {4, 5}, {5, 6}, {6, 3}};
    WriteAxes(axes, kColors, kPairs, 9);
}

void SpaceLines::InitAxisArrows(float s) {
    static constexpr uint32_t kColors[3] = {0x00FF0000, 0x0000BF00, 0x000000FF};
    Prepare(kIndexed, 39, 21);
    // For s = 36 the shaft ends at 10, the head's square sits at 30 with points 3.6 off the axis,
    // and the tip is at 36. The head is joined to both the shaft end and the tip, so it tapers
    // both ways.
    const float f = s * 0.2777778f, h = s - s / 6, q = 0.1f * s;
    const std::array<Vector3, 7> axes[3] = {AxisVertices(0, 0, f, s, h, q), AxisVertices(1, 0, f, s, h, q),
                                            AxisVertices(2, 0, f, s, h, q)};
    static constexpr uint32_t kPairs[13][2] = {{0, 1}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 3}, {2, 4},
                                               {2, 5}, {2, 6}, {3, 4}, {4, 5}, {5, 6}, {6, 3}};
    WriteAxes(axes, kColors, kPairs, 13);
}

void SpaceLines::WriteGrid(float cellA, float cellB, int32_t columns, int32_t rows, bool alongZ) {
    // A list's vertices follow from its segments; a sum past the counts' range makes nothing.
    const int64_t segments = int64_t{columns} + rows + 2;
    // 10 columns and 5 rows need 11 + 6 = 17 lines. The -1 gives Create a negative vertex count,
    // which it refuses.
    Prepare(kList, segments <= INT32_MAX ? static_cast<int32_t>(segments) : -1, 0);
    if (columns < 0 || rows < 0)
        return;
    // Half the total size centres the grid on the origin: 4 columns of width 2 put lines at -4,
    // -2, 0, 2 and 4.
    const float halfA = static_cast<float>(columns) * cellA / 2;
    const float halfB = static_cast<float>(rows) * cellB / 2;
    auto place = [alongZ](float a, float b) { return alongZ ? Vector3{a, 0, b} : Vector3{a, b, 0}; };
    // Only what the arrays hold is written, however large the counts.
    const int64_t lastColumn = std::min<int64_t>(columns, int64_t{vertexCount} / 2 - 1);
    for (int64_t i = 0; i <= lastColumn; ++i) {
        const float a = static_cast<float>(i) * cellA - halfA;
        SetVertex(static_cast<uint32_t>(2 * i), place(a, -halfB), nullptr);
        SetVertex(static_cast<uint32_t>(2 * i + 1), place(a, halfB), nullptr);
    }
    // Row lines follow the column lines, two vertices each: with 10 columns, 11 lines fill
    // vertices 0 to 21 and rows start at 22.
    const int64_t first = 2 * int64_t{columns} + 2;
    // Arrays too short to reach the rows give a negative last row, so none is written.
    const int64_t lastRow = std::min<int64_t>(rows, (int64_t{vertexCount} - first) / 2 - 1);
    for (int64_t j = 0; j <= lastRow; ++j) {
        const float b = static_cast<float>(j) * cellB - halfB;
        SetVertex(static_cast<uint32_t>(first + 2 * j), place(-halfA, b), nullptr);
        SetVertex(static_cast<uint32_t>(first + 2 * j + 1), place(halfA, b), nullptr);
    }
}

void SpaceLines::InitGridXY(float cellWidth, float cellHeight, int32_t columns, int32_t rows) {
    WriteGrid(cellWidth, cellHeight, columns, rows, false);
}

void SpaceLines::InitGridXZ(float cellWidth, float cellDepth, int32_t columns, int32_t rows) {
    WriteGrid(cellWidth, cellDepth, columns, rows, true);
}

void SpaceLines::InitSphere() {
    // Unlike the other shapes, the sphere refuses arrays that already exist and does not write
    // into them.
    if (!vertices.empty()) {
        common::LogError("SpaceLines::InitSphere() failed: Do not init again!");
        return;
    }
    const std::vector<std::array<Vector3, 3>> triangles = SphereTriangles();
    kind = kList;
    // 128 triangles give 384 segments and 768 vertices. Neighbouring triangles share edges, so
    // each edge is drawn twice.
    Create(static_cast<int32_t>(3 * triangles.size()), 0);
    for (uint32_t t = 0; t < triangles.size(); ++t) {
        const auto& [a, b, c] = triangles[t];
        const Vector3 ends[6] = {a, b, b, c, c, a};
        for (uint32_t i = 0; i < 6; ++i)
            SetVertex(6 * t + i, ends[i], nullptr);
    }
}

}  // namespace zubo::world
