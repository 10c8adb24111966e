#pragma once

#include <cstdint>
#include <vector>

#include "engine/battle/grid_occupants.h"
#include "engine/battle/map_header.h"

namespace zubo::testing {

// A header for a grid of width x height cells of the given size whose minimum corner is (minX, minY).
inline game::MapHeader TestHeader(int32_t width, int32_t height, int32_t cellSize = 10, int32_t minX = 0,
                                  int32_t minY = 0, uint8_t flags = 0) {
    game::MapHeader header{};
    header.magic = game::kMapMagic;
    header.version = 6;
    header.minX = minX;
    header.minY = minY;
    header.maxX = minX + width * cellSize;
    header.maxY = minY + height * cellSize;
    header.tileCellSize = cellSize;
    header.tileWidth = width;
    header.tileHeight = height;
    header.firstSearchCapacity = 1;
    header.secondSearchCapacity = 2;
    header.tileGridFlags = flags;
    return header;
}

// Heights that rise with x: x / 10 + y / 100.
class SlopedHeights : public game::IHeightMap {
public:
    float GetHeight(const Vector2& position) const override { return position.x / 10.0f + position.y / 100.0f; }
    float GetCellHeight(const Vector2& position) const override { return GetHeight(position); }
};

inline game::UnitFootprint TestUnit(Vector2 position, float radius, int32_t priority, uint8_t group) {
    game::UnitFootprint unit;
    unit.position = position;
    unit.radius = radius;
    unit.priority = priority;
    unit.group = group;
    return unit;
}

}  // namespace zubo::testing
