// The tile grid the battle benchmarks measure: a square map of cells from (0, 0).
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/battle/map_file.h"
#include "engine/battle/map_header.h"
#include "engine/battle/tiling.h"

namespace zubo::bench {

// The header of a square map of cells from (0, 0).
inline game::MapHeader SquareHeader(int32_t cells, float cellSize) {
    game::MapHeader header{};
    header.magic = game::kMapMagic;
    header.version = 6;
    header.maxX = static_cast<int32_t>(cells * cellSize);
    header.maxY = header.maxX;
    header.tileCellSize = static_cast<int32_t>(cellSize);
    header.tileWidth = cells;
    header.tileHeight = cells;
    header.firstSearchCapacity = 1;
    header.secondSearchCapacity = 1;
    return header;
}

// tiles: row-major, cells x cells bytes.
inline std::unique_ptr<game::Tiling> MakeSquareGrid(int32_t cells, float cellSize, const std::vector<uint8_t>& tiles) {
    return std::make_unique<game::Tiling>(SquareHeader(cells, cellSize), tiles, nullptr);
}

// A map file of side x side cells from (0, 0) with the given tiles (row-major; empty: open
// ground), flat heights and the given first path search capacity byte.
inline std::vector<uint8_t> SquareMapFile(int32_t side, float cellSize, const std::vector<uint8_t>& tiles = {},
                                          uint8_t firstSearchCapacity = 1) {
    game::MapHeader header = SquareHeader(side, cellSize);
    header.heightCellFormat = 1;
    header.heightCellSize = static_cast<float>(header.maxX);
    header.heightWidth = 2;
    header.heightHeight = 2;
    header.terrainWidth = 1;
    header.terrainHeight = 1;
    header.firstSearchCapacity = firstSearchCapacity;
    header.strategyWidth = 1;
    header.strategyHeight = 1;
    std::vector<uint8_t> file(game::MapFileSize(header).value_or(sizeof(header)), 0);
    std::memcpy(file.data(), &header, sizeof(header));
    if (!tiles.empty()) {
        std::memcpy(file.data() + sizeof(header), tiles.data(), tiles.size());
    }
    return file;
}

}  // namespace zubo::bench
