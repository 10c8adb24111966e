#pragma once

#include <cstddef>
#include <cstdint>

namespace zubo::game {

// The 104-byte head of a battle map file ("VANT"), little-endian, kept as a byte copy.
struct MapHeader {
    uint32_t magic;
    int32_t version;
    int32_t minX;
    int32_t minY;
    int32_t maxX;
    int32_t maxY;
    int32_t tileCellSize;
    int32_t tileWidth;
    int32_t tileHeight;
    int32_t heightCellFormat;  // 0: 4 bytes a height cell, else 2
    float heightCellSize;
    int32_t heightWidth;
    int32_t heightHeight;
    int32_t regionDataSize;
    int32_t terrainWidth;
    int32_t terrainHeight;
    uint8_t firstSearchCapacity;   // in units of 2048 nodes
    uint8_t secondSearchCapacity;  // in units of 128 nodes
    uint8_t tileGridFlags;         // bit 0: the grid's bounds shift by half a cell
    uint8_t unused67;
    int32_t strategyWidth;
    int32_t strategyHeight;
    int16_t maxHeight;  // version 6 and above
    uint16_t unused78;
    int16_t minHeight;  // version 6 and above
    uint8_t unused82[22];
};

inline constexpr uint32_t kMapMagic = 0x544e4156;  // "VANT"
inline constexpr uint8_t kTileGridHalfCellShift = 0x01;

static_assert(sizeof(MapHeader) == 104);
static_assert(offsetof(MapHeader, regionDataSize) == 52);
static_assert(offsetof(MapHeader, firstSearchCapacity) == 64);
static_assert(offsetof(MapHeader, strategyWidth) == 68);
static_assert(offsetof(MapHeader, maxHeight) == 76);
static_assert(offsetof(MapHeader, minHeight) == 80);

// Whether a header's grid of width x height cells can be held: both sides positive and the cells
// countable in an int32_t.
inline bool IsUsableGrid(int32_t width, int32_t height) {
    return width > 0 && height > 0 && static_cast<int64_t>(width) * height <= INT32_MAX;
}

}  // namespace zubo::game
