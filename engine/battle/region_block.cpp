/*
 * Turns region data into a little-endian byte block and back. Loading picks the form by the
 * block's exact size: a short block brings only the fine map and has the rest computed from the
 * grid, while any other size is parsed as the full form, with counts, ids and route entries
 * checked. Saving sizes the block, then writes the fields in the order the full-form reader takes
 * them, so the two must change together.
 */
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/battle/battle_log.h"
#include "engine/battle/region_data.h"
#include "engine/utils/byte_cursor.h"

namespace zubo::game {
namespace {

// A record's fixed part: id, cell count, centre and connection count.
constexpr uint64_t kRecordHeadBytes = 18;

bool ReadU16s(common::ByteCursor& cursor, uint64_t count, std::vector<uint16_t>& values) {
    // Dividing the bytes left avoids overflow in count * 2, and testing before the resize keeps a
    // bad count from allocating. The reads below then cannot run short, so their results are
    // ignored.
    if (count > cursor.Remaining() / 2) {
        return false;
    }
    values.resize(count);
    for (uint16_t& value : values) {
        cursor.ReadU16LE(value);
    }
    return true;
}

bool IdsBelow(std::span<const uint16_t> ids, uint32_t limit) {
    for (const uint16_t id : ids) {
        if (id >= limit) {
            return false;
        }
    }
    return true;
}

bool ReadRecord(common::ByteCursor& cursor, uint32_t index, uint32_t n, RegionRecord& record) {
    uint32_t cellCount = 0, x = 0, y = 0, connections = 0;
    // Records are stored in id order, so an id must equal its index. The connection count is held
    // against the bytes left before it sizes the vector.
    if (!cursor.ReadU16LE(record.id) || !cursor.ReadU32LE(cellCount) || !cursor.ReadU32LE(x) || !cursor.ReadU32LE(y) ||
        !cursor.ReadU32LE(connections) || record.id != index || connections > cursor.Remaining() / 4) {
        return false;
    }
    record.cellCount = static_cast<int32_t>(cellCount);
    record.centre = {std::bit_cast<float>(x), std::bit_cast<float>(y)};
    record.connections.resize(connections);
    for (int32_t& neighbour : record.connections) {
        uint32_t value = 0;
        cursor.ReadU32LE(value);
        neighbour = static_cast<int32_t>(value);
        // A stored value of 0x80000000 or more turns negative in the cast and is refused here too.
        if (neighbour < 0 || static_cast<uint32_t>(neighbour) >= n) {
            return false;
        }
    }
    return true;
}

// Regions are made of cells: ids run from 1 to at most one a cell, the next unused id one past
// them, and the records one past that.
uint64_t MostRegionsOf(uint64_t cells) { return cells + 1; }

bool ReadFullForm(common::ByteCursor& cursor, uint64_t cells, RegionData& data) {
    uint32_t n = 0;
    // For 100 cells the region count may reach 101 and n 102. The cap of 0xffff on n keeps each
    // region id below kNoRoute.
    if (!cursor.ReadU32LE(data.regionCount) || data.regionCount > MostRegionsOf(cells) ||
        !ReadU16s(cursor, cells, data.fine) || !ReadU16s(cursor, cells, data.coarse) || !cursor.ReadU32LE(n) ||
        n == 0 || n > 0xffff || n > MostRegionsOf(cells) + 1 || !IdsBelow(data.fine, n)) {
        return false;
    }
    // The matrix and the records' fixed parts must all be in the block before anything is sized.
    const uint64_t matrix = static_cast<uint64_t>(n) * n;
    // The first test also guards the second: once the matrix is known to fit, subtracting matrix *
    // 2 cannot wrap below zero.
    if (matrix > cursor.Remaining() / 2 || (cursor.Remaining() - matrix * 2) / kRecordHeadBytes < n ||
        !ReadU16s(cursor, matrix, data.predecessors)) {
        return false;
    }
    // Route walks use these entries as indexes into the records, so one must be below n or
    // kNoRoute.
    for (const uint16_t entry : data.predecessors) {
        if (entry >= n && entry != kNoRoute) {
            return false;
        }
    }
    data.records.assign(n, RegionRecord{});
    for (uint32_t index = 0; index < n; ++index) {
        if (!ReadRecord(cursor, index, n, data.records[index])) {
            return false;
        }
    }
    // The full form carries neither of these, so values from earlier data are dropped.
    data.mainRegion = 0;
    data.distance.clear();
    return cursor.Remaining() == 0;
}

}  // namespace

// On false, data may already be partly overwritten, so the caller has to compute it afresh.
bool LoadRegionBlock(const RegionGrid& grid, std::span<const uint8_t> block, RegionData& data) {
    const uint64_t cells = static_cast<uint64_t>(grid.width) * static_cast<uint64_t>(grid.height);
    common::ByteCursor cursor(block.data(), block.size());
    // A full block holds two maps and more, so it can't have this size.
    if (block.size() == 4 + cells * 2) {
        if (!cursor.ReadU32LE(data.regionCount) || data.regionCount >= 0xffff ||
            data.regionCount > MostRegionsOf(cells) || !ReadU16s(cursor, cells, data.fine) ||
            !IdsBelow(data.fine, data.regionCount + 1)) {
            BattleLog(kBattleLogRejected, "Region data of %zu bytes does not fit the map; computing it", block.size());
            return false;
        }
        // The order matters: BuildRegionRecords turns the clearance left in distance into
        // distances to region edges, and works from the fine map and count read above.
        data.mainRegion = LabelCoarseRegions(grid.cells, grid.width, grid.height, data.coarse);
        ComputeClearance(grid, data.distance);
        BuildRegionRecords(grid, data);
        return true;
    }
    if (!ReadFullForm(cursor, cells, data)) {
        BattleLog(kBattleLogRejected, "Region data of %zu bytes does not fit the map; computing it", block.size());
        return false;
    }
    return true;
}

// Counts the full route table even when data keeps none. Two maps of 4 cells, 2 records and 1
// connection give 4 + 8 + 8 + 4 + 8 + 36 + 4 = 72 bytes.
uint64_t RegionBlockSize(const RegionData& data) {
    const uint64_t n = data.RecordCount();
    uint64_t size =
        4 + 2 * static_cast<uint64_t>(data.fine.size()) + 2 * static_cast<uint64_t>(data.coarse.size()) + 4 + 2 * n * n;
    for (const RegionRecord& record : data.records) {
        size += kRecordHeadBytes + 4 * static_cast<uint64_t>(record.connections.size());
    }
    return size;
}

uint64_t SaveRegionBlock(const RegionData& data, std::span<uint8_t> buffer) {
    const uint64_t size = RegionBlockSize(data);
    if (size > buffer.size()) {
        BattleLog(kBattleLogRejected, "Region data needs %llu bytes, the buffer holds %zu",
                  static_cast<unsigned long long>(size), buffer.size());
        return 0;
    }
    // The block is built aside and copied at the end, so the caller's buffer is touched only once
    // all of it is ready.
    std::vector<uint8_t> bytes;
    bytes.reserve(size);
    common::ByteWriter writer(bytes);
    writer.PutU32LE(data.regionCount);
    for (const std::vector<uint16_t>* map : {&data.fine, &data.coarse}) {
        for (const uint16_t value : *map) {
            writer.PutU16LE(value);
        }
    }
    const uint32_t n = data.RecordCount();
    writer.PutU32LE(n);
    // A partition without a table has its rows found one at a time: the block is their only copy.
    for (uint32_t from = 0; from < n; ++from) {
        // RouteRow copies a row from the table or computes it, without going through the shared
        // row cache.
        for (const uint16_t value : data.RouteRow(static_cast<uint16_t>(from))) {
            writer.PutU16LE(value);
        }
    }
    for (const RegionRecord& record : data.records) {
        writer.PutU16LE(record.id);
        writer.PutU32LE(static_cast<uint32_t>(record.cellCount));
        // Centres are stored as raw float bits, so loading restores them exactly.
        writer.PutU32LE(std::bit_cast<uint32_t>(record.centre.x));
        writer.PutU32LE(std::bit_cast<uint32_t>(record.centre.y));
        writer.PutU32LE(static_cast<uint32_t>(record.connections.size()));
        for (const int32_t neighbour : record.connections) {
            writer.PutU32LE(static_cast<uint32_t>(neighbour));
        }
    }
    std::memcpy(buffer.data(), bytes.data(), bytes.size());
    return bytes.size();
}

}  // namespace zubo::game
