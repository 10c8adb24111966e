/*
 * Builds one tangent per vertex in two passes. The first adds each triangle's texture directions
 * to its three corners; the second makes the summed direction perpendicular to the normal, scales
 * it and stores the handedness in its length. Normals must have unit length, and each index must
 * be below the vertex count.
 */
#include "engine/world/model/tangents.h"

#include <cmath>
#include <vector>

#include "engine/world/model/mesh_vertex_data.h"

namespace zubo::world {
namespace {

constexpr float kDegenerate = 0.0001f;
constexpr float kMirroredLength = 3.0f;

struct Vec3 {
    float x, y, z;
};

Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

Vec3 At(const std::vector<float>& values, size_t vertex) {
    return {values[vertex * 3], values[vertex * 3 + 1], values[vertex * 3 + 2]};
}

void AddAt(std::vector<float>& values, size_t vertex, Vec3 v) {
    values[vertex * 3] += v.x;
    values[vertex * 3 + 1] += v.y;
    values[vertex * 3 + 2] += v.z;
}

// A quarter turn of the normal: about Y, or about X for a normal along Y.
Vec3 TurnedNormal(Vec3 n) {
    // A turn about Y would leave a normal along Y unchanged, so (0, 1, 0) is turned about X and
    // gives (0, 0, 1).
    if (std::fabs(n.y) < 0.9999f) {
        return {n.z, n.y, -n.x};
    }
    return {n.x, -n.z, n.y};
}

}  // namespace

void GenerateTangents(MeshVertexData& data) {
    if (data.HasTangents()) {
        return;
    }
    const size_t vertices = data.GetVertexCount();
    const std::vector<float>& positions = data.GetPositions();
    const std::vector<float>& normals = data.GetNormals();
    const std::vector<float>& uvs = data.GetUvs(0);
    const std::vector<uint16_t>& indices = data.GetIndices();
    if (positions.size() < vertices * 3 || normals.size() < vertices * 3) {
        data.MarkTangentsPresent();
        return;
    }
    std::vector<float> tan1(vertices * 3, 0.0f);
    std::vector<float> tan2(vertices * 3, 0.0f);
    // Without texture coordinates every difference is 0, so all triangles are skipped below and
    // every vertex gets its turned normal.
    auto uv = [&](size_t vertex, int axis) { return uvs.empty() ? 0.0f : uvs[vertex * 2 + axis]; };
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const size_t a = indices[i];
        const size_t b = indices[i + 1];
        const size_t c = indices[i + 2];
        const Vec3 p = At(positions, a);
        const Vec3 e1 = At(positions, b) - p;
        const Vec3 e2 = At(positions, c) - p;
        const float s1 = uv(b, 0) - uv(a, 0);
        const float s2 = uv(c, 0) - uv(a, 0);
        const float t1 = uv(b, 1) - uv(a, 1);
        const float t2 = uv(c, 1) - uv(a, 1);
        const float d = s1 * t2 - s2 * t1;
        // d is twice the signed texture area. Legs of 0.005 by 0.005 give 0.000025 and are
        // skipped, which keeps the division below from blowing up.
        if (std::fabs(d) <= kDegenerate) {
            continue;
        }
        const float r = 1.0f / d;
        // Solves e1 = s1 * sdir + t1 * tdir and e2 = s2 * sdir + t2 * tdir. Edges (2, 0, 0) and
        // (0, 2, 0) with texture steps (1, 0) and (0, 1) give d = 1, sdir (2, 0, 0) and tdir (0,
        // 2, 0).
        const Vec3 sdir = (e1 * t2 - e2 * t1) * r;
        const Vec3 tdir = (e2 * s1 - e1 * s2) * r;
        for (size_t corner : {a, b, c}) {
            AddAt(tan1, corner, sdir);
            AddAt(tan2, corner, tdir);
        }
    }
    std::vector<float> tangents(vertices * 3);
    for (size_t v = 0; v < vertices; ++v) {
        const Vec3 n = At(normals, v);
        const Vec3 s = At(tan1, v);
        // Removes the part along the normal: n (0, 0, 1) and s (3, 0, 4) leave (3, 0, 0), scaled
        // to (1, 0, 0) below.
        Vec3 t = s - n * Dot(n, s);
        const float lengthSquared = Dot(t, t);
        if (lengthSquared <= kDegenerate) {
            t = TurnedNormal(n);
        } else {
            t = t * (1.0f / std::sqrt(lengthSquared));
        }
        if (Dot(Cross(n, s), At(tan2, v)) < 0.0f) {
            t = t * kMirroredLength;
        }
        tangents[v * 3] = t.x;
        tangents[v * 3 + 1] = t.y;
        tangents[v * 3 + 2] = t.z;
    }
    data.SetTangents(std::move(tangents));
}

}  // namespace zubo::world
