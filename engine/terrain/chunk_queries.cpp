// The queries of a loaded chunk: ray hits and box searches over its triangle tree, and heights and
// water straight from its grid.
#include <cmath>
#include <cstring>
#include <string>

#include "engine/terrain/chunk_lod.h"
#include "engine/terrain/triangle_hit.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::terrain {
namespace {

// Keeps the nearest triangle of one ray walk. The start must already be in chunk coordinates, as
// the triangles are read unshifted.
class NearestHit final : public TriangleBVH::BVHNodeCallback {
public:
    NearestHit(const ChunkData& data, const Vector3& start, const Vector3& segment)
        : data(data), start(start), segment(segment) {}

    bool ProcessNode(const TriangleBVH::Node* node) override {
        Vector3 points[3];
        data.GetTriangle(node->triangle, points);
        const float fraction = TriangleHitFraction(points, start, segment);
        // Strictly smaller, with best starting at 1: a hit at the very end of the segment does not
        // count, and of two equal fractions the triangle visited first stays.
        if (fraction < best) {
            best = fraction;
            triangle = node->triangle;
            normal = (points[1] - points[0]).Cross(points[2] - points[0]).Normalized();
        }
        // True after a hit as well, because a later node may still hold a nearer triangle.
        return true;
    }

    float best = 1.0f;
    uint32_t triangle = 0;
    Vector3 normal;

private:
    const ChunkData& data;
    Vector3 start;
    Vector3 segment;
};

// Hands the triangles the tree offers to the callback, moved back to world coordinates by origin,
// and passes the callback's answer on to the tree.
class BoxTriangles final : public TriangleBVH::BVHNodeCallback {
public:
    BoxTriangles(const ChunkData& data, const Vector3& origin, ITerrain::IntersectCallback& callback)
        : data(data), origin(origin), callback(callback) {}

    bool ProcessNode(const TriangleBVH::Node* node) override {
        Vector3 points[3];
        uint32_t attributes[3];
        data.GetTriangle(node->triangle, points);
        data.GetTriangleAttributes(node->triangle, attributes);
        float world[9];
        for (int corner = 0; corner < 3; ++corner) {
            const Vector3 p = points[corner] + origin;
            world[3 * corner] = p.x;
            world[3 * corner + 1] = p.y;
            world[3 * corner + 2] = p.z;
        }
        return callback.OnTriangle(world, attributes);
    }

private:
    const ChunkData& data;
    Vector3 origin;
    ITerrain::IntersectCallback& callback;
};

}  // namespace

ChunkLod::ChunkLod(int32_t x, int32_t y, std::unique_ptr<ChunkData> data)
    : x(x), y(y), key(MakeChunkKey(x, y)), name(std::to_string(x) + "_" + std::to_string(y)), data(std::move(data)) {
    // The member is named through this-> because the parameter of the same name has been moved
    // from. Chunk (2, -1) with 32 cells of size 1 gets the origin (64, 0, -32), the middle of its
    // square.
    const float size = static_cast<float>(this->data->GetGridSize()) * this->data->GetCellSize();
    origin = {static_cast<float>(x) * size, 0.0f, static_cast<float>(y) * size};
}

// An attached node's position takes precedence over the grid origin, so the queries below follow a
// moved chunk. A node's rotation or scale has no effect on them.
Vector3 ChunkLod::GetPlacement() const {
    world::ISpaceNode* node = GetSpaceNode();
    return node != nullptr ? node->GetWorldPosition() : origin;
}

bool ChunkLod::HitByRay(const Vector3& start, const Vector3& segment, float& fraction, Vector3* normal,
                        uint32_t* triangle) const {
    if (data->GetTree().GetNodeCount() == 0)
        return false;
    // Only the start is shifted: the segment is a difference of points, so the fraction is the
    // same in world coordinates.
    const Vector3 localStart = start - GetPlacement();
    NearestHit hit(*data, localStart, segment);
    data->GetTree().RayQuery(hit, {localStart, segment});
    if (!(hit.best < 1.0f))
        return false;
    fraction = hit.best;
    if (normal != nullptr)
        *normal = hit.normal;
    if (triangle != nullptr)
        *triangle = hit.triangle;
    return true;
}

void ChunkLod::AABBCast(const math3d::BoundingBox& box, ITerrain::IntersectCallback& callback) const {
    const Vector3 placement = GetPlacement();
    math3d::BoundingBox local = box;
    local.max -= placement;
    local.min -= placement;
    BoxTriangles triangles(*data, placement, callback);
    data->GetTree().Query(triangles, local);
}

void ChunkLod::LocateCell(const float xz[2], int32_t* col, int32_t* row) const {
    const float s = data->GetCellSize();
    const float half = static_cast<float>(data->GetGridSize()) * s * 0.5f;
    *col = static_cast<int32_t>((xz[0] + half) / s);
    *row = static_cast<int32_t>((xz[1] + half) / s);
}

bool ChunkLod::GetHeight(const float xz[2], float* height, float* normal, float* attribute) const {
    const ChunkData& chunk = *data;
    const int32_t b = chunk.GetGridSize();
    if (!chunk.HasGeometry() || b <= 0)
        return false;
    const float s = chunk.GetCellSize();
    const Vector3 placement = GetPlacement();
    const float local[2] = {xz[0] - placement.x, xz[1] - placement.z};
    const float half = static_cast<float>(b) * s * 0.5f;
    // Below the near edge truncation would round towards cell 0; such points lie outside.
    if (local[0] + half < 0.0f || local[1] + half < 0.0f)
        return false;
    int32_t col = 0;
    int32_t row = 0;
    LocateCell(local, &col, &row);
    if (col > b || row > b)
        return false;
    // A point on the far edge belongs to the last cell.
    col = col == b ? b - 1 : col;
    row = row == b ? b - 1 : row;
    const std::vector<float>& positions = chunk.GetPositions();
    auto vertex = [&](int32_t c, int32_t r) {
        const float* p = &positions[3 * static_cast<size_t>(chunk.VertexIndex(c, r))];
        return Vector3{p[0], p[1], p[2]};
    };
    const Vector3 a = vertex(col, row);
    const Vector3 bb = vertex(col + 1, row);
    const Vector3 c = vertex(col, row + 1);
    const Vector3 d = vertex(col + 1, row + 1);
    const float dz = local[1] - a.z;
    Vector3 first;
    Vector3 second;
    Vector3 third;
    // The cells' diagonals alternate like a chessboard: from a to d where column and row have the
    // same parity, else from bb to c. The distance in x from the diagonal's first corner, compared
    // with dz, picks the third corner. In cell (0, 0) of size 1, offsets 0.7 and 0.2 give bb; in
    // cell (1, 0), offsets 0.3 and 0.2 give |0.3 - 1| = 0.7 > 0.2 and so a.
    if ((col & 1) != (row & 1)) {
        first = bb;
        second = c;
        third = std::fabs(local[0] - bb.x) > dz ? a : d;
    } else {
        first = a;
        second = d;
        third = std::fabs(local[0] - a.x) > dz ? bb : c;
    }
    // The corners turn either way depending on the case above, so the normal is flipped to point
    // up; the plane stays the same.
    Vector3 n = (second - first).Cross(third - first).Normalized();
    if (n.y < 0.0f)
        n = -n;
    // The plane's equation solved for y at the point. The height is in chunk coordinates, since
    // the placement's y is not added.
    if (height != nullptr)
        *height = (n.Dot(first) - n.x * local[0] - n.z * local[1]) / n.y;
    if (normal != nullptr) {
        normal[0] = n.x;
        normal[1] = n.y;
        normal[2] = n.z;
    }
    if (attribute != nullptr) {
        const std::vector<uint32_t>& attributes = chunk.GetVertexAttributes();
        // The integer's bits are copied, not its value converted, so a caller has to copy them
        // back into an integer. They come from the cell's corner a, whichever triangle was chosen.
        const uint32_t value = attributes.empty() ? 0u : attributes[static_cast<size_t>(chunk.VertexIndex(col, row))];
        std::memcpy(attribute, &value, sizeof(value));
    }
    return true;
}

bool ChunkLod::GetWaterHeight(const float xz[2], float* level) const {
    const ChunkWater* water = data->GetWater();
    if (water == nullptr)
        return false;
    const int32_t b = data->GetGridSize();
    const Vector3 placement = GetPlacement();
    const float local[2] = {xz[0] - placement.x, xz[1] - placement.z};
    const float half = static_cast<float>(b) * data->GetCellSize() * 0.5f;
    if (local[0] + half < 0.0f || local[1] + half < 0.0f)
        return false;
    int32_t col = 0;
    int32_t row = 0;
    LocateCell(local, &col, &row);
    if (col < 0 || row < 0 || col >= b || row >= b)
        return false;
    // One mask byte per cell, row by row: with 32 cells a side, column 5 of row 2 is byte 69. A
    // nonzero byte means no water there, and so does a cell past the mask's end.
    const auto cell = static_cast<size_t>(row * b + col);
    if (cell >= ChunkWater::kMaskBytes || water->mask[cell] != 0)
        return false;
    *level = water->level;
    return true;
}

bool ChunkLod::HitWater(const float ray[6], float* fraction) const {
    const ChunkWater* water = data->GetWater();
    if (water == nullptr || std::fabs(ray[4]) < 0.0001f)
        return false;
    // Solves start + f * step = level for the height, with the start in chunk coordinates: level
    // 2, start 10 and step -16 give f = 0.5. The nearly level rays refused above would divide by
    // almost zero.
    const float f = (water->level - (ray[1] - GetPlacement().y)) / ray[4];
    if (!(f > 0.0f && f < 1.0f))
        return false;
    // World coordinates, as GetWaterHeight subtracts the placement itself.
    const float point[2] = {ray[0] + ray[3] * f, ray[2] + ray[5] * f};
    float level = 0.0f;
    if (!GetWaterHeight(point, &level))
        return false;
    *fraction = f;
    return true;
}

}  // namespace zubo::terrain
