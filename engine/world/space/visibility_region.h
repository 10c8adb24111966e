#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math3d/bounding_box.h"

namespace zubo::common {
class ByteCursor;
class ByteWriter;
}  // namespace zubo::common

namespace zubo::world {

// One box of a region visibility map, cut into a grid of cells; every cell names one of the region's
// shared visibility sets, a row of one bit per covered object. The tables keep the file's own entry
// widths (16 bits while the counts allow it), so a saved region is the bytes it was read from.
struct VisibilityRegion {
    // Object table entries are 16 bits below this range, cell table entries below this set count.
    static constexpr uint32_t kNarrowObjectRange = 0x8000;
    static constexpr uint32_t kNarrowSetCount = 0x10000;

    int32_t id = 0;
    math3d::BoundingBox bounds;
    float cellSize = 0.0f;
    uint32_t cellsX = 0;
    uint32_t cellsY = 0;
    uint32_t cellsZ = 0;
    uint32_t objectCount = 0;
    uint32_t objectTableRange = 0;
    uint32_t setRowBytes = 0;
    uint32_t setCount = 0;
    std::vector<uint8_t> objectTable;
    std::vector<uint8_t> cellTable;
    std::vector<uint8_t> sets;

    // One record; false, reading nothing further, when a table reaches past the bytes left.
    bool Read(common::ByteCursor& cursor);
    void Write(common::ByteWriter& writer) const;

    // The set of the cell holding p (inside the bounds; the maximum corner is the last cell); null
    // when the region has no cells or the cell names no set of the region.
    const uint8_t* FindSet(const Vector3& p) const;
    // -1 for an object the region does not cover (and for ids past the table).
    int32_t BitOf(uint32_t id) const;
    bool Contains(const Vector3& p) const;
};

}  // namespace zubo::world
