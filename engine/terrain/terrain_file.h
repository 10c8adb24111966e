#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zubo::terrain {

// The terrain-wide settings of a ".ter" file: the 24-byte header, the persistent block (S bytes counting
// its size word) and the water material's name. Fields past a shorter block keep their defaults.
struct TerrainFileData {
    static constexpr uint32_t kVersion = 11;
    static constexpr uint32_t kBlockSize = 10116;
    static constexpr int32_t kGridSide = 100;
    static constexpr uint32_t kMaxWaterName = 259;
    static constexpr int32_t kMaxDimension = 64;

    char name[8] = {'t', 'e', 'r', 'r', 'a', 'i', 'n', '\0'};
    uint32_t version = kVersion;
    int32_t dimension = 32;
    float unit = 20.0f;
    float baseLayerScale = 0.0f;
    int32_t gridWidth = kGridSide;
    std::array<uint8_t, kGridSide * kGridSide> grid{};
    int32_t keptWord0 = 0;
    float waterStep = 0.25f;
    int32_t layerScaleCount = 1;
    std::array<float, 8> layerScales{1, 1, 1, 1, 1, 1, 1, 1};
    std::array<int32_t, 8> scaleSources{0, 1, 2, 3, 4, 5, 6, 7};
    uint8_t keptByte = 1;
    int32_t keptWord1 = -1;
    uint8_t uvLayout = 0;
    float keptValue0 = 1.0f;
    float keptValue1 = 1.0f;
    int32_t blendTexelsPerCell = 4;
    uint8_t flagA = 0;
    uint8_t flagB = 0;
    std::string waterMaterial;

    // Whether chunk (column, row) exists; false outside the grid.
    bool HasChunk(int32_t column, int32_t row) const;
    void SetChunk(int32_t column, int32_t row, bool present);
};

enum class TerrainFileError { None, TooNew, TooOld, Malformed };

// Reads a whole ".ter" file: the layer scales reordered by their sources (all the base scale before version
// 3). A file outside the bounds (block size 4 to 10116, grid width up to 100, a water name up to 259 bytes,
// sources 0 to 7, a dimension of 1 to 64, a positive finite unit, the name "terrain") is Malformed.
TerrainFileError ReadTerrainFile(std::span<const uint8_t> bytes, TerrainFileData& out);
// The file as the terrain saves it: version 11, the full block, the water name; 24 + 10116 + N bytes.
std::vector<uint8_t> WriteTerrainFile(const TerrainFileData& data);

}  // namespace zubo::terrain
