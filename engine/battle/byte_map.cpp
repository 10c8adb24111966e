#include "engine/battle/byte_map.h"

#include <algorithm>

#include "engine/battle/battle_text.h"
#include "engine/battle/truncation.h"

namespace zubo::game {

ByteMap::ByteMap(const MapHeader& header, int32_t cellsWide, int32_t cellsHigh, std::span<const uint8_t> bytes)
    : originX(static_cast<float>(header.minX)), originY(static_cast<float>(header.minY)) {
    if (IsUsableGrid(cellsWide, cellsHigh)) {
        width = cellsWide;
        height = cellsHigh;
        cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        std::copy_n(bytes.begin(), std::min(bytes.size(), cells.size()), cells.begin());
    } else {
        cells.assign(1, 0);
    }
    scaleX = static_cast<float>(width) / static_cast<float>(static_cast<int64_t>(header.maxX) - header.minX);
    scaleY = static_cast<float>(height) / static_cast<float>(static_cast<int64_t>(header.maxY) - header.minY);
}

uint64_t ByteMap::GetMemoryUsed() const { return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) + 32; }

uint8_t ByteMap::RawCell(const Vector2& position) const {
    const int32_t column = TruncateToInt32((position.x - originX) * scaleX);
    const int32_t row = TruncateToInt32((position.y - originY) * scaleY);
    if (column < 0 || column >= width || row < 0 || row >= height) {
        return 0;
    }
    return cells[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
}

TerrainMap::TerrainMap(const MapHeader& header, std::span<const uint8_t> bytes)
    : ByteMap(header, header.terrainWidth, header.terrainHeight, bytes) {}

std::string TerrainMap::DescribeCell(const Vector2& position) const {
    const uint8_t cell = RawCell(position);
    if (cell == 0) {
        return "Default";
    }
    std::string tags;
    const struct {
        uint8_t bit;
        const char* tag;
    } kinds[] = {{kTerrainSnow, "[Snow]"},
                 {kTerrainGrass, "[Grass]"},
                 {kTerrainBlocker, "[Blocker]"},
                 {kTerrainHighland, "[Highland]"}};
    for (const auto& kind : kinds) {
        if ((cell & kind.bit) != 0) {
            tags += kind.tag;
        }
    }
    return tags;
}

StrategyMap::StrategyMap(const MapHeader& header, std::span<const uint8_t> bytes)
    : ByteMap(header, header.strategyWidth, header.strategyHeight, bytes) {}

uint8_t StrategyMap::GetCell(const Vector2& position) const {
    const uint8_t cell = RawCell(position);
    return (cell & 0x80) != 0 ? 1 : (cell & 0x40) != 0 ? 2 : (cell & 0x20) != 0 ? 3 : 0;
}

std::string StrategyMap::DescribeCell(const Vector2& position) const { return FormatText("%d", GetCell(position)); }

}  // namespace zubo::game
