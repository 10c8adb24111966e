#pragma once

#include <cstdint>
#include <memory>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/vector3.h"
#include "engine/terrain/chunk_data.h"
#include "engine/terrain/i_terrain.h"

namespace zubo::terrain {

// The chunk of a loaded chunk file, placed at (x * b * s, 0, y * b * s): it owns its data and
// answers the queries on it in world coordinates.
class ChunkLod {
public:
    ChunkLod(int32_t x, int32_t y, std::unique_ptr<ChunkData> data);

    int32_t GetX() const { return x; }
    int32_t GetY() const { return y; }
    int32_t GetKey() const { return key; }
    ChunkData& GetData() { return *data; }
    const ChunkData& GetData() const { return *data; }
    // The world position of the chunk's local origin.
    const Vector3& GetOrigin() const { return origin; }

    // The fraction along the segment of the nearest hit from above, with that triangle's unit normal and
    // index in the full-resolution list when asked for.
    bool HitByRay(const Vector3& start, const Vector3& segment, float& fraction, Vector3* normal,
                  uint32_t* triangle) const;
    // Every triangle whose box overlaps the world box; false from the callback stops.
    void AABBCast(const math3d::BoundingBox& box, ITerrain::IntersectCallback& callback) const;
    // Height and upward unit normal under a world point, with vertex a's attribute read as a float.
    bool GetHeight(const float xz[2], float* height, float* normal, float* attribute) const;
    bool GetWaterHeight(const float xz[2], float* level) const;
    // ray: start and segment, world coordinates.
    bool HitWater(const float ray[6], float* fraction) const;
    // The cell of a chunk-local point, not compared with the grid.
    void LocateCell(const float xz[2], int32_t* col, int32_t* row) const;

private:
    int32_t x;
    int32_t y;
    int32_t key;
    Vector3 origin;
    std::unique_ptr<ChunkData> data;
};

// Chunk keys: the column in the high 16 bits, the row's low 16 bits below.
inline int32_t MakeChunkKey(int32_t column, int32_t row) {
    return static_cast<int32_t>((static_cast<uint32_t>(column) << 16) | (static_cast<uint32_t>(row) & 0xFFFFu));
}

}  // namespace zubo::terrain
