#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/battle/map_base.h"
#include "engine/battle/map_header.h"
#include "engine/math3d/vector2.h"

namespace zubo::game {

// A byte grid the scripts query for game rules; outside the grid a cell reads 0.
class TerrainInterface {
public:
    virtual ~TerrainInterface() = default;
    virtual uint8_t GetCell(const Vector2& position) const = 0;
};

// One byte a cell over the map's bounds, scaled to its own width and height. Positions that are
// NaN, infinite or huge, and any position on a map whose bounds have no extent (infinite scales),
// lie outside.
class ByteMap : public MapBase, public TerrainInterface {
public:
    // A size of 0 (or below) gives a 1 x 1 grid holding a 0 byte; bytes missing at the end read 0.
    ByteMap(const MapHeader& header, int32_t width, int32_t height, std::span<const uint8_t> cells);

    uint64_t GetMemoryUsed() const override;
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }

protected:
    // The cell byte under a position, 0 outside.
    uint8_t RawCell(const Vector2& position) const;

private:
    int32_t width = 1;
    int32_t height = 1;
    float originX;
    float originY;
    float scaleX = 0.0f;  // cells per world unit
    float scaleY = 0.0f;
    std::vector<uint8_t> cells;
};

// The kind of ground under a point: its raw cell bits.
inline constexpr uint8_t kTerrainHighland = 0x04;
inline constexpr uint8_t kTerrainGrass = 0x08;
inline constexpr uint8_t kTerrainBlocker = 0x10;
inline constexpr uint8_t kTerrainSnow = 0x20;

class TerrainMap : public ByteMap {
public:
    TerrainMap(const MapHeader& header, std::span<const uint8_t> cells);
    uint8_t GetCell(const Vector2& position) const override { return RawCell(position); }
    // "[Snow][Grass][Blocker][Highland]" for the bits set, "Default" for a 0 byte.
    std::string DescribeCell(const Vector2& position) const override;
};

// One of three strategic marks: 1 for bit 0x80, else 2 for 0x40, else 3 for 0x20, else 0.
class StrategyMap : public ByteMap {
public:
    StrategyMap(const MapHeader& header, std::span<const uint8_t> cells);
    uint8_t GetCell(const Vector2& position) const override;
    std::string DescribeCell(const Vector2& position) const override;
};

}  // namespace zubo::game
