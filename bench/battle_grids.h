// The tile grid the battle benchmarks measure: a square map of cells from (0, 0).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/battle/map_header.h"
#include "engine/battle/tiling.h"

namespace zubo::bench {

// tiles: row-major, cells x cells bytes.
inline std::unique_ptr<game::Tiling> MakeSquareGrid(int32_t cells, float cellSize, const std::vector<uint8_t>& tiles) {
    game::MapHeader header{};
    header.magic = game::kMapMagic;
    header.version = 6;
    header.maxX = static_cast<int32_t>(cells * cellSize);
    header.maxY = header.maxX;
    header.tileCellSize = static_cast<int32_t>(cellSize);
    header.tileWidth = cells;
    header.tileHeight = cells;
    return std::make_unique<game::Tiling>(header, tiles, nullptr);
}

}  // namespace zubo::bench
