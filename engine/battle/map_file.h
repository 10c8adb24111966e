#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/battle/map_header.h"

namespace zubo::game {

// A battle map file taken apart: its header and the five blocks that follow it without gaps.
struct MapFile {
    MapHeader header;
    std::span<const uint8_t> tiles;
    std::span<const uint8_t> heights;  // 4 bytes a cell when the header's height format is 0
    std::span<const uint8_t> terrain;
    std::span<const uint8_t> strategy;
    std::span<const uint8_t> regions;
};

// The bytes every block of the header's layout needs together, or nothing when a size is negative
// or too large to count.
std::optional<uint64_t> MapFileSize(const MapHeader& header);

// Reads a map file's header and blocks; nothing (with a battle log line, none for a buffer shorter
// than the header) when the magic or version is wrong, a cell size is not positive and finite, or
// the blocks the header describes do not fit in the bytes. Bytes after the blocks are ignored.
std::optional<MapFile> ReadMapFile(std::span<const uint8_t> bytes, std::string_view mapName);

}  // namespace zubo::game

namespace zubo::game {

// The map file with its region block (where the header puts it) replaced by regions and the
// header's region size set to match; bytes after the old block stay. Empty when the file is not
// a readable map.
std::vector<uint8_t> ReplaceRegionBlock(std::span<const uint8_t> file, std::span<const uint8_t> regions);

// Writes a temporary file beside path and renames it over path, so a failed write leaves the old
// file whole.
bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace zubo::game
