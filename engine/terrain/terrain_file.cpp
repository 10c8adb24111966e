/*
 * Converts between the bytes of a terrain settings file and TerrainFileData. Both directions go
 * through Block, a full-size image of the persistent block: BlockOf packs the fields and TakeBlock
 * unpacks them at the same offsets, so the two must change together. Reading lays the file's bytes
 * over a block packed from defaults, then brings the layer scales of older versions to the current
 * form. HasChunk and SetChunk work on the presence grid held in the same data.
 */
#include "engine/terrain/terrain_file.h"

#include <cmath>
#include <cstring>

namespace zubo::terrain {
namespace {

constexpr size_t kHeaderBytes = 24;

// The persistent block's fields at their offsets from the block's start (offset 24 of the file).
constexpr size_t kGridAt = 8;
constexpr size_t kKeptWord0At = kGridAt + TerrainFileData::kGridSide * TerrainFileData::kGridSide;
constexpr size_t kWaterStepAt = kKeptWord0At + 4;
constexpr size_t kWaterNameAt = kWaterStepAt + 4;
constexpr size_t kScaleCountAt = kWaterNameAt + 4;
constexpr size_t kScalesAt = kScaleCountAt + 4;
constexpr size_t kSourcesAt = kScalesAt + 32;
// One byte in a four-byte slot: BlockOf leaves the three bytes after it zero and TakeBlock ignores
// them.
constexpr size_t kKeptByteAt = kSourcesAt + 32;
constexpr size_t kKeptWord1At = kKeptByteAt + 4;
constexpr size_t kLayoutAt = kKeptWord1At + 4;
constexpr size_t kKeptValue0At = kLayoutAt + 4;
constexpr size_t kKeptValue1At = kKeptValue0At + 4;
constexpr size_t kBlendTexelsAt = kKeptValue1At + 4;
constexpr size_t kFlagAAt = kBlendTexelsAt + 4;
constexpr size_t kFlagBAt = kFlagAAt + 1;
// The last flag sits at 10113, and two unused bytes after it bring the block to 10116.
static_assert(kFlagBAt + 3 == TerrainFileData::kBlockSize);

// The block as the terrain holds it, defaults where a short block ends.
struct Block {
    std::vector<uint8_t> bytes;

    // Copies sizeof(T) bytes with no bounds check, so a field's type is part of the format: a
    // wider type would run into the next field.
    template <typename T>
    void Put(size_t at, const T& value) {
        std::memcpy(bytes.data() + at, &value, sizeof(T));
    }
    template <typename T>
    void Take(size_t at, T& value) const {
        std::memcpy(&value, bytes.data() + at, sizeof(T));
    }
};

Block BlockOf(const TerrainFileData& data) {
    Block block{std::vector<uint8_t>(TerrainFileData::kBlockSize, 0)};
    block.Put(0, TerrainFileData::kBlockSize);
    block.Put(4, data.gridWidth);
    std::memcpy(block.bytes.data() + kGridAt, data.grid.data(), data.grid.size());
    block.Put(kKeptWord0At, data.keptWord0);
    block.Put(kWaterStepAt, data.waterStep);
    block.Put(kWaterNameAt, static_cast<uint32_t>(data.waterMaterial.size()));
    block.Put(kScaleCountAt, data.layerScaleCount);
    block.Put(kScalesAt, data.layerScales);
    block.Put(kSourcesAt, data.scaleSources);
    block.Put(kKeptByteAt, data.keptByte);
    block.Put(kKeptWord1At, data.keptWord1);
    block.Put(kLayoutAt, data.uvLayout);
    block.Put(kKeptValue0At, data.keptValue0);
    block.Put(kKeptValue1At, data.keptValue1);
    block.Put(kBlendTexelsAt, data.blendTexelsPerCell);
    block.Put(kFlagAAt, data.flagA);
    block.Put(kFlagBAt, data.flagB);
    return block;
}

// The name's length is handed out separately because the text itself lies after the block.
void TakeBlock(const Block& block, TerrainFileData& data, uint32_t& waterNameLength) {
    block.Take(4, data.gridWidth);
    std::memcpy(data.grid.data(), block.bytes.data() + kGridAt, data.grid.size());
    block.Take(kKeptWord0At, data.keptWord0);
    block.Take(kWaterStepAt, data.waterStep);
    block.Take(kWaterNameAt, waterNameLength);
    block.Take(kScaleCountAt, data.layerScaleCount);
    block.Take(kScalesAt, data.layerScales);
    block.Take(kSourcesAt, data.scaleSources);
    block.Take(kKeptByteAt, data.keptByte);
    block.Take(kKeptWord1At, data.keptWord1);
    block.Take(kLayoutAt, data.uvLayout);
    block.Take(kKeptValue0At, data.keptValue0);
    block.Take(kKeptValue1At, data.keptValue1);
    block.Take(kBlendTexelsAt, data.blendTexelsPerCell);
    block.Take(kFlagAAt, data.flagA);
    block.Take(kFlagBAt, data.flagB);
}

}  // namespace

bool TerrainFileData::HasChunk(int32_t column, int32_t row) const {
    // Chunk coordinates are centred on the grid: at width 100, column -50 becomes 0 and column 49
    // becomes 99.
    const int32_t c = column + gridWidth / 2;
    const int32_t r = row + gridWidth / 2;
    if (c < 0 || r < 0 || c >= gridWidth || r >= gridWidth)
        return false;
    // Rows lie kGridSide apart even in a narrower grid: at width 10, chunk (0, 0) is cell 5 * 100
    // + 5 = 505.
    return grid[static_cast<size_t>(r * kGridSide + c)] != 0;
}

void TerrainFileData::SetChunk(int32_t column, int32_t row, bool present) {
    const int32_t c = column + gridWidth / 2;
    const int32_t r = row + gridWidth / 2;
    if (c >= 0 && r >= 0 && c < gridWidth && r < gridWidth)
        grid[static_cast<size_t>(r * kGridSide + c)] = present ? 1 : 0;
}

TerrainFileError ReadTerrainFile(std::span<const uint8_t> bytes, TerrainFileData& out) {
    // Filled locally and moved to out at the very end, so a failed read leaves out untouched.
    TerrainFileData data;
    if (bytes.size() < kHeaderBytes + 4)
        return TerrainFileError::Malformed;
    std::memcpy(data.name, bytes.data(), 8);
    std::memcpy(&data.version, bytes.data() + 8, 4);
    std::memcpy(&data.dimension, bytes.data() + 12, 4);
    std::memcpy(&data.unit, bytes.data() + 16, 4);
    std::memcpy(&data.baseLayerScale, bytes.data() + 20, 4);
    if (data.version > TerrainFileData::kVersion)
        return TerrainFileError::TooNew;
    if (data.version == 0)
        return TerrainFileError::TooOld;
    // Version 1 stores the base scale as an integer, so the bits just copied are reread as one: a
    // stored 2 becomes 2.0f.
    if (data.version == 1) {
        int32_t whole = 0;
        std::memcpy(&whole, &data.baseLayerScale, 4);
        data.baseLayerScale = static_cast<float>(whole);
    }
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + kHeaderBytes, 4);
    if (size < 4 || size > TerrainFileData::kBlockSize || bytes.size() < kHeaderBytes + size)
        return TerrainFileError::Malformed;
    // A block of 10012 bytes, for example, ends just before the water step, which then stays 0.25.
    Block block = BlockOf(data);
    std::memcpy(block.bytes.data() + 4, bytes.data() + kHeaderBytes + 4, size - 4);
    uint32_t waterName = 0;
    TakeBlock(block, data, waterName);
    // Such a block ends before the length word, so no name can follow it.
    if (size <= kWaterNameAt)
        waterName = 0;
    if (waterName > TerrainFileData::kMaxWaterName || bytes.size() < kHeaderBytes + size + waterName)
        return TerrainFileError::Malformed;
    data.waterMaterial.assign(reinterpret_cast<const char*>(bytes.data()) + kHeaderBytes + size, waterName);
    // Before version 3 the sources are not read; from it they pick the stored scales.
    const bool sourcesValid = data.version <= 2 || [&] {
        // The sources index the stored scales further down, so this check has to come first.
        for (int32_t source : data.scaleSources) {
            if (source < 0 || source > 7)
                return false;
        }
        return true;
    }();
    if (data.gridWidth < 0 || data.gridWidth > TerrainFileData::kGridSide || !sourcesValid || data.dimension < 1 ||
        data.dimension > TerrainFileData::kMaxDimension || !std::isfinite(data.unit) || !(data.unit > 0.0f) ||
        std::memcmp(data.name, "terrain", 8) != 0)
        return TerrainFileError::Malformed;
    if (data.version <= 2) {
        data.layerScaleCount = 1;
        data.layerScales.fill(data.baseLayerScale);
        data.scaleSources.fill(1);
    } else {
        data.layerScaleCount = 8;
        // The copy is needed because slots are overwritten in turn: with sources 1, 0 and scales
        // 2, 5, slot 0 becomes 5 and slot 1 must still find the 2.
        const std::array<float, 8> stored = data.layerScales;
        for (size_t i = 0; i < 8; ++i) {
            data.layerScales[i] = stored[static_cast<size_t>(data.scaleSources[i])];
            // The scales are now in final order; identity sources keep a saved file from being
            // reordered when it is read again.
            data.scaleSources[i] = static_cast<int32_t>(i);
        }
    }
    out = std::move(data);
    return TerrainFileError::None;
}

std::vector<uint8_t> WriteTerrainFile(const TerrainFileData& data) {
    std::vector<uint8_t> out(kHeaderBytes);
    std::memcpy(out.data(), data.name, 8);
    // The version held in data is not used, since the block is written in the current layout
    // whatever was read.
    const uint32_t version = TerrainFileData::kVersion;
    std::memcpy(out.data() + 8, &version, 4);
    std::memcpy(out.data() + 12, &data.dimension, 4);
    std::memcpy(out.data() + 16, &data.unit, 4);
    std::memcpy(out.data() + 20, &data.baseLayerScale, 4);
    const Block block = BlockOf(data);
    out.insert(out.end(), block.bytes.begin(), block.bytes.end());
    out.insert(out.end(), data.waterMaterial.begin(), data.waterMaterial.end());
    return out;
}

}  // namespace zubo::terrain
