#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/battle/map_file.h"
#include "engine/battle/map_header.h"
#include "tiling_support.h"

namespace zubo::testing {

// A version-6 map file of width x height tiles of cellSize from (minX, minY): the given tile bytes
// (row-major; the grid makes its outer ring border), flat heights, one terrain and one strategy
// cell and the two path search capacity bytes.
inline std::vector<uint8_t> MapFileWith(int32_t width, int32_t height, int32_t cellSize,
                                        const std::vector<uint8_t>& tiles, uint8_t firstCapacity = 1,
                                        uint8_t secondCapacity = 1, int32_t minX = 0, int32_t minY = 0) {
    game::MapHeader header = TestHeader(width, height, cellSize, minX, minY);
    header.heightCellFormat = 1;
    header.heightCellSize = static_cast<float>(width * cellSize);
    header.heightWidth = 2;
    header.heightHeight = 2;
    header.terrainWidth = 1;
    header.terrainHeight = 1;
    header.firstSearchCapacity = firstCapacity;
    header.secondSearchCapacity = secondCapacity;
    header.strategyWidth = 1;
    header.strategyHeight = 1;
    std::vector<uint8_t> file(game::MapFileSize(header).value_or(sizeof(header)), 0);
    std::memcpy(file.data(), &header, sizeof(header));
    if (!tiles.empty()) {
        std::memcpy(file.data() + sizeof(header), tiles.data(), std::min(tiles.size(), file.size() - sizeof(header)));
    }
    return file;
}

// Little-endian 4-byte fields, as the road data holds them.
class RoadBytes {
public:
    RoadBytes& U32(uint32_t value) { return Put(&value); }
    RoadBytes& I32(int32_t value) { return Put(&value); }
    RoadBytes& F32(float value) { return Put(&value); }
    RoadBytes& WayPoint(int32_t id, float x, float y) { return I32(id).F32(x).F32(y); }
    RoadBytes& Edge(int32_t id, int32_t first, int32_t second) { return I32(id).I32(first).I32(second); }
    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    RoadBytes& Put(const void* value) {
        const auto* raw = static_cast<const uint8_t*>(value);
        bytes.insert(bytes.end(), raw, raw + 4);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

}  // namespace zubo::testing
