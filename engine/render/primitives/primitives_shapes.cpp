/*
 * Fills a triangle-list mesh with generated vertices and 16-bit indices. Each builder checks the
 * primitive type and the counts, calls Create to size the arrays, and only then writes; a refusal
 * before Create leaves the mesh as it was. Cone and sphere write their vertices into stream 0,
 * while the lathe collects its own as floats in latheValues and puts only indices into the mesh's
 * arrays.
 */
#include <cmath>
#include <numbers>

#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/primitives/primitives.h"

// The shape builders of Primitives: cone, sphere and lathe.
namespace zubo::render {
namespace {

// Indices are 16-bit.
constexpr int64_t kMaxIndexedVertices = 65536;

constexpr uint32_t kWhite = 0xFFFFFFFF;
// Same RGB as kWhite with alpha 0, so a fade toward it changes alpha alone.
constexpr uint32_t kClearWhite = 0x00FFFFFF;

Vector3 Normalized(const Vector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Vector3(v.x / length, v.y / length, v.z / length) : Vector3();
}

}  // namespace

bool Primitives::BuildCone(int32_t segments) {
    // Only a mesh whose first stream is a bare position is accepted. The count is widened to 64
    // bits before the addition, so it can't wrap; 65534 segments is the most, with 65535 as the
    // last index.
    if (primitiveType != kPrimitiveTriangleList || streamLayouts.empty() || streamLayouts[0] != kLayoutPosition ||
        segments < 1 || int64_t{segments} + 2 > kMaxIndexedVertices) {
        return false;
    }
    const int32_t n = segments;
    Create(2 * n, n + 2, 0, true);
    if (streamData.empty()) {
        return false;
    }
    SetVertexPosColor(0, Vector3(0, 0, 0), nullptr);
    SetVertexPosColor(1, Vector3(0, 0, 1), nullptr);
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(n);
    for (int32_t i = 0; i < n; ++i) {
        const float angle = step * static_cast<float>(i);
        SetVertexPosColor(static_cast<uint32_t>(2 + i), Vector3(std::cos(angle), std::sin(angle), 1), nullptr);
    }
    for (int32_t i = 0; i < n; ++i) {
        const auto rim = static_cast<uint16_t>(2 + i);
        // The remainder closes the circle: with n = 4 the rim is vertices 2 to 5, and at i = 3
        // next is 2 again. Side triangle 6 is then (0, 5, 2) and cap triangle 7 is (1, 2, 5); the
        // reversed rim edge makes both wind alike seen from outside.
        const auto next = static_cast<uint16_t>(2 + (i + 1) % n);
        SetPrimitiveIndices(static_cast<uint32_t>(2 * i), 0, rim, next, 0);
        SetPrimitiveIndices(static_cast<uint32_t>(2 * i + 1), 1, next, rim, 0);
    }
    return true;
}

bool Primitives::BuildSphere(float radius, int32_t rings, int32_t segments, int32_t firstRing, bool closed,
                             float yOffset, bool fadeLastRing) {
    // Rows are counted from the pole at angle 0, so firstRing shortens the far end: rings = 8 and
    // firstRing = 4 give 4 rows, the last at 4 * pi / 8, a half sphere.
    const int32_t rows = rings - firstRing;
    // An open sphere repeats its first column at the angle 2 * pi, which lets the texture
    // coordinate run on to the seam instead of jumping back to 0.
    const int32_t columns = closed ? segments : segments + 1;
    if (primitiveType != kPrimitiveTriangleList || segments < 1 || rows < 1 || firstRing < 0 ||
        int64_t{columns} * (rows + 1) > kMaxIndexedVertices) {
        return false;
    }
    Create(2 * rows * segments, columns * (rows + 1), 0, true);
    if (streamData.empty()) {
        return false;
    }
    const PrimitiveFields fields = StreamFields(0);
    const float pi = std::numbers::pi_v<float>;
    for (int32_t j = 0; j <= rows; ++j) {
        const float a = static_cast<float>(j) * pi / static_cast<float>(rings);
        const float ringRadius = radius * std::sin(a);
        const float height = radius * std::cos(a) - yOffset;
        const uint32_t color = fadeLastRing && j == rows ? kClearWhite : kWhite;
        for (int32_t i = 0; i < columns; ++i) {
            const float b = static_cast<float>(i) * 2.0f * pi / static_cast<float>(segments);
            const Vector3 position(std::cos(b) * ringRadius, height, std::sin(b) * ringRadius);
            uint8_t* vertex = VertexAt(0, static_cast<uint32_t>(j * columns + i));
            if (vertex == nullptr) {
                continue;
            }
            WritePosition(vertex, fields, position);
            // The normal is the direction from the local origin, taken after yOffset has moved the
            // vertex. The texture coordinates below are the two angles in radians.
            WriteNormal(vertex, fields, Normalized(position));
            WriteTexCoord(vertex, fields, a, b);
            WriteColor(vertex, fields, color);
        }
    }
    for (int32_t j = 0; j < rows; ++j) {
        for (int32_t i = 0; i < segments; ++i) {
            const int32_t v = j * columns + i;
            // A closed sphere's last cell joins back to column 0 of its row. With segments = 4, j
            // = 1 and i = 3: v = 7, r = 4, d = 8, and triangles 14 and 15 are (7, 8, 11) and (7,
            // 4, 8).
            const int32_t r = closed && i == segments - 1 ? j * columns : v + 1;
            const int32_t d = r + columns;
            const auto cell = static_cast<uint32_t>(2 * (j * segments + i));
            SetPrimitiveIndices(cell, static_cast<uint16_t>(v), static_cast<uint16_t>(d),
                                static_cast<uint16_t>(v + columns), 0);
            SetPrimitiveIndices(cell + 1, static_cast<uint16_t>(v), static_cast<uint16_t>(r), static_cast<uint16_t>(d),
                                0);
        }
    }
    return true;
}

bool Primitives::BuildLathe(const float* heights, const float* radii, int32_t count, int32_t segments) {
    if (primitiveType != kPrimitiveTriangleList || heights == nullptr || radii == nullptr || count <= 2 ||
        segments < 1 || int64_t{count - 2} * segments + 2 > kMaxIndexedVertices) {
        return false;
    }
    // The first and last profile points are poles, one vertex each on the axis, and their radii
    // are not read. With count = 4 and segments = 3 there are 2 rings, 8 vertices with bottom = 7,
    // and 12 triangles: 3 in each fan and 6 between the rings.
    const int32_t ringCount = count - 2;
    const int32_t bottom = ringCount * segments + 1;
    Create(2 * ringCount * segments, ringCount * segments + 2, 0, true);
    latheValues.clear();
    if (indexData.empty()) {
        return false;
    }
    const auto append = [this](const Vector3& position) {
        latheValues.insert(latheValues.end(), {position.x, position.y, position.z});
        if ((layoutUnion & kLayoutNormal) != 0) {
            const Vector3 normal = Normalized(position);
            latheValues.insert(latheValues.end(), {normal.x, normal.y, normal.z});
        }
        if ((layoutUnion & kLayoutDiffuse) != 0) {
            // One zero word keeps the diffuse colour's place, so a vertex takes 3 to 7 floats,
            // depending on layoutUnion.
            latheValues.push_back(0.0f);
        }
    };
    append(Vector3(0, heights[0], 0));
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    for (int32_t k = 1; k <= ringCount; ++k) {
        for (int32_t i = 0; i < segments; ++i) {
            const float b = step * static_cast<float>(i);
            append(Vector3(std::cos(b) * radii[k], heights[k], std::sin(b) * radii[k]));
        }
    }
    append(Vector3(0, heights[count - 1], 0));
    const auto ring = [segments](int32_t k, int32_t i) { return static_cast<uint16_t>(1 + (k - 1) * segments + i); };
    uint32_t triangle = 0;
    for (int32_t i = 0; i < segments; ++i) {
        SetPrimitiveIndices(triangle++, 0, ring(1, (i + 1) % segments), ring(1, i), 0);
    }
    for (int32_t k = 1; k < ringCount; ++k) {
        for (int32_t i = 0; i < segments; ++i) {
            const uint16_t v = ring(k, i);
            const uint16_t r = ring(k, (i + 1) % segments);
            SetPrimitiveIndices(triangle++, v, ring(k + 1, (i + 1) % segments), ring(k + 1, i), 0);
            SetPrimitiveIndices(triangle++, v, r, ring(k + 1, (i + 1) % segments), 0);
        }
    }
    for (int32_t i = 0; i < segments; ++i) {
        SetPrimitiveIndices(triangle++, ring(ringCount, i), ring(ringCount, (i + 1) % segments),
                            static_cast<uint16_t>(bottom), 0);
    }
    return true;
}

}  // namespace zubo::render
