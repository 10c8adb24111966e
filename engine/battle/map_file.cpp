/*
 * Checks a battle map held in memory, cuts it into views of its blocks, and can rebuild it with
 * other region data. ReadMapFile does the checking, with MapFileSize adding up what the header
 * asks for, and ReplaceRegionBlock builds on the same read to find where the region block lies.
 * The views point into the caller's bytes, so that buffer must outlive a MapFile, while the header
 * is a copy. ReplaceFile stands apart and puts finished bytes on disk.
 */
#include "engine/battle/map_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "engine/battle/battle_log.h"

namespace zubo::game {
namespace {

// Version 4 is accepted and version 3 refused; there is no upper limit.
constexpr int32_t kFirstReadableVersion = 4;

// width x height x cellBytes, each side at most INT32_MAX, so the product fits in 64 bits.
std::optional<uint64_t> BlockSize(int32_t width, int32_t height, uint64_t cellBytes) {
    // Zero is allowed and gives an empty block; only a negative side has no size.
    if (width < 0 || height < 0) {
        return std::nullopt;
    }
    // Both sides are widened before multiplying. Two sides of INT32_MAX give just under 2^62
    // cells, and 4 bytes each stays just under 2^64.
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * cellBytes;
}

}  // namespace

std::optional<uint64_t> MapFileSize(const MapHeader& header) {
    // The cell sizes here must agree with those ReadMapFile takes, or its blocks would run past
    // the size it checked.
    const std::optional<uint64_t> blocks[] = {
        BlockSize(header.tileWidth, header.tileHeight, 1),
        BlockSize(header.heightWidth, header.heightHeight, header.heightCellFormat == 0 ? 4 : 2),
        BlockSize(header.terrainWidth, header.terrainHeight, 1),
        BlockSize(header.strategyWidth, header.strategyHeight, 1),
        BlockSize(header.regionDataSize, 1, 1),
    };
    uint64_t total = sizeof(MapHeader);
    for (const std::optional<uint64_t>& block : blocks) {
        // Compares against the room left before adding, so the sum cannot wrap round to a small,
        // passing value.
        if (!block || *block > std::numeric_limits<uint64_t>::max() - total) {
            return std::nullopt;
        }
        total += *block;
    }
    return total;
}

std::optional<MapFile> ReadMapFile(std::span<const uint8_t> bytes, std::string_view mapName) {
    if (bytes.size() < sizeof(MapHeader)) {
        return std::nullopt;
    }
    MapFile file{};
    std::memcpy(&file.header, bytes.data(), sizeof(MapHeader));
    const MapHeader& header = file.header;
    if (header.magic != kMapMagic) {
        BattleLog(kBattleLogRejected, "Bad header in map %s", std::string(mapName).c_str());
        return std::nullopt;
    }
    if (header.version < kFirstReadableVersion) {
        BattleLog(kBattleLogRejected, "map version is wrong %d", header.version);
        return std::nullopt;
    }
    const std::optional<uint64_t> expected = MapFileSize(header);
    if (!expected || *expected > bytes.size()) {
        // A size that cannot be counted asks for more than any buffer holds.
        const uint64_t shown = expected.value_or(std::numeric_limits<uint64_t>::max());
        BattleLog(kBattleLogRejected, "Bad buffer size, expect = %llu, actual = %zu",
                  static_cast<unsigned long long>(shown), bytes.size());
        return std::nullopt;
    }
    // MapFileSize does not look at cell sizes, so they are tested here; isfinite also turns away
    // NaN.
    if (header.tileCellSize <= 0 || !std::isfinite(header.heightCellSize) || !(header.heightCellSize > 0.0f)) {
        BattleLog(kBattleLogRejected, "Bad cell size in map %s", std::string(mapName).c_str());
        return std::nullopt;
    }
    size_t offset = sizeof(MapHeader);
    // Has no bounds check of its own: it relies on the expected size having been compared with
    // bytes.size() above.
    const auto take = [&](uint64_t size) {
        const std::span<const uint8_t> block = bytes.subspan(offset, static_cast<size_t>(size));
        offset += static_cast<size_t>(size);
        return block;
    };
    // The sides are known not to be negative by now, so the unsigned casts keep their values and
    // the product is made in 64 bits.
    file.tiles = take(static_cast<uint64_t>(header.tileWidth) * static_cast<uint32_t>(header.tileHeight));
    file.heights = take(static_cast<uint64_t>(header.heightWidth) * static_cast<uint32_t>(header.heightHeight) *
                        (header.heightCellFormat == 0 ? 4u : 2u));
    file.terrain = take(static_cast<uint64_t>(header.terrainWidth) * static_cast<uint32_t>(header.terrainHeight));
    file.strategy = take(static_cast<uint64_t>(header.strategyWidth) * static_cast<uint32_t>(header.strategyHeight));
    file.regions = take(static_cast<uint32_t>(header.regionDataSize));
    return file;
}

}  // namespace zubo::game

namespace zubo::game {

std::vector<uint8_t> ReplaceRegionBlock(std::span<const uint8_t> file, std::span<const uint8_t> regions) {
    const std::optional<MapFile> map = ReadMapFile(file, {});
    // The header stores the region size as an int32_t, which limits the new block.
    if (!map || regions.size() > static_cast<size_t>(INT32_MAX)) {
        return {};
    }
    // With 100 bytes of other blocks, 20 of regions and 5 trailing, the block spans 204 to 224; 50
    // new region bytes give 104 + 100 + 50 + 5 = 259.
    const auto blockStart = static_cast<size_t>(map->regions.data() - file.data());
    const size_t blockEnd = blockStart + map->regions.size();
    MapHeader header = map->header;
    header.regionDataSize = static_cast<int32_t>(regions.size());
    std::vector<uint8_t> out;
    out.reserve(file.size() - map->regions.size() + regions.size());
    const auto* headerBytes = reinterpret_cast<const uint8_t*>(&header);
    out.insert(out.end(), headerBytes, headerBytes + sizeof(MapHeader));
    out.insert(out.end(), file.begin() + sizeof(MapHeader), file.begin() + static_cast<ptrdiff_t>(blockStart));
    out.insert(out.end(), regions.begin(), regions.end());
    out.insert(out.end(), file.begin() + static_cast<ptrdiff_t>(blockEnd), file.end());
    return out;
}

bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes) {
    const std::string temporary = path + ".saving";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closes even after a short write, and counts a failed close as failure because buffered bytes
    // may only reach the disk then.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace zubo::game
