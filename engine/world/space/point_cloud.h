#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

// Layout of point-cloud files: a versioned form of tagged chunks, or the legacy form of a header and
// every cell in x-fastest order. Little-endian throughout.
struct PointCloudFormat {
    static constexpr uint32_t kMagic = 0x50047448;
    static constexpr uint32_t kNewestVersion = 1;
    static constexpr uint32_t kHeaderTag = 0;
    static constexpr uint32_t kIndexTag = 1;
    static constexpr uint32_t kCellTag = 2;
    static constexpr size_t kValuesPerCell = 27;
    static constexpr size_t kCellBytes = kValuesPerCell * 4;
    // Sizes (three u32), minimum, maximum (three floats each) and the unit.
    static constexpr size_t kHeaderBytes = 40;
};

struct PointCloudHeader;

// A regular grid of cells of 27 values each, placed in the world at its scene node's position. Every count
// in the file is held to the bytes that follow it before anything is allocated, so a damaged file costs no
// more memory than its own size. Main thread.
class PointCloud {
public:
    using Cell = std::array<uint32_t, PointCloudFormat::kValuesPerCell>;

    // Through the resource file system; false (logged) when the file is missing or does not read.
    bool Load(const char* fileName);
    // The reader over a file's bytes; what was read before a failure stays, unless the grid, the index
    // table and the cells a versioned file gives disagree.
    bool Read(const uint8_t* bytes, size_t size);

    uint32_t GetCellIndex(uint32_t x, uint32_t y, uint32_t z) const { return (sizeY * z + y) * sizeX + x; }
    size_t GetMemorySize() const;

    void SetPosition(const Vector3& value) { position = value; }
    const Vector3& GetPosition() const { return position; }
    const math3d::BoundingBox& GetBounds() const { return bounds; }
    const std::vector<uint32_t>& GetIndexTable() const { return indices; }
    const std::vector<Cell>& GetCells() const { return cells; }
    std::array<uint32_t, 3> GetSize() const { return {sizeX, sizeY, sizeZ}; }
    float GetUnit() const { return unit; }

private:
    bool ReadVersioned(const uint8_t* bytes, size_t size);
    bool ReadLegacy(const uint8_t* bytes, size_t size);
    void TakeHeader(const PointCloudHeader& header);
    // Cells are looked up by grid coordinates through the index table: the table must cover the grid and
    // name cells that exist. Otherwise the load fails (logged) and no grid is left to look up.
    bool KeepsItsGrid();

    math3d::BoundingBox bounds;
    Vector3 position;
    std::vector<uint32_t> indices;
    std::vector<Cell> cells;
    uint32_t sizeX = 0;
    uint32_t sizeY = 0;
    uint32_t sizeZ = 0;
    float unit = 0.0f;
};

// The point clouds of one scene, all of one cell unit: the first cloud of an empty set fixes it. The clouds
// belong to their scene nodes. Main thread.
class PointCloudSet {
public:
    // A null cloud or one already held is ignored; one of another unit is refused (logged).
    void Add(PointCloud* cloud);
    void Remove(PointCloud* cloud);
    float GetUnit() const { return unit; }
    const std::vector<PointCloud*>& GetClouds() const { return clouds; }

private:
    std::vector<PointCloud*> clouds;
    float unit = 0.0f;
};

}  // namespace zubo::world
