/*
 * Parses a chunk's visibility file into an id table, a block of bit rows and a grid of height
 * layers that point into that block. The file is walked once, front to back: header, ids, rows,
 * one base layer per cell, then extra layers until the bytes run out. Counts are checked against
 * the bytes left before they size anything, and a failure after the version check goes through
 * Fail, which empties the chunk. BitOf then gives the position of an object's bit within a row.
 */
#include "engine/world/space/visibility_chunk.h"

#include <cstring>

#include "engine/game/i_file.h"
#include "engine/utils/byte_cursor.h"
#include "engine/utils/log_front.h"

namespace zubo::world {
namespace {

// The four tag bytes and the 32-bit version.
constexpr size_t kHeaderBytes = 8;
// A 16-bit cell index and a 32-bit float height; the row itself lies in the rows block.
constexpr size_t kExtraLayerBytes = 6;

}  // namespace

bool VisibilityChunk::Fail(int32_t code) {
    common::LogError("bad vis file format %d.", code);
    // A refused chunk has no grid: a view never looks for cells it does not hold.
    gridSize = 0;
    rowBytes = 0;
    for (auto& page : ids)
        page.reset();
    cells.clear();
    rows.clear();
    return false;
}

bool VisibilityChunk::Read(game::IFile& file) {
    const uint8_t* data = file.GetBuffer();
    const uint32_t size = file.GetSize();
    if (data == nullptr && size > 0) {
        // A stream hands its bytes out by reads only.
        std::vector<uint8_t> bytes(size);
        // Only the bytes that arrived are parsed, so a short read fails the parser's size checks.
        // The temporary buffer may go afterwards because the rows are copied into the chunk.
        const uint32_t got = file.Read(bytes.data(), size);
        return Read(bytes.data(), got);
    }
    return Read(data, size);
}

bool VisibilityChunk::Read(const uint8_t* data, size_t size) {
    if (size < 1)
        return Fail(0);
    if (size < kHeaderBytes)
        return Fail(1);
    if (std::memcmp(data, "CVIS", 4) != 0)
        return Fail(2);
    common::ByteCursor cursor(data, size, 4);
    uint32_t version = 0;
    cursor.ReadU32LE(version);
    if (version != kVersion) {
        common::LogError("vis file version unmatch. data version: %d desire version: 3", static_cast<int32_t>(version));
        return false;
    }
    uint32_t idCount = 0;
    // An id takes 2 bytes, so this bound lets the loop below read ids without testing each one.
    if (!cursor.ReadU32LE(gridSize) || !cursor.ReadU32LE(rowBytes) || !cursor.ReadU32LE(idCount) ||
        idCount > cursor.Remaining() / 2)
        return Fail(3);
    for (uint32_t i = 0; i < idCount; ++i) {
        uint16_t id = 0;
        cursor.ReadU16LE(id);
        std::unique_ptr<IdPage>& page = ids[id >> 8];
        if (page == nullptr) {
            page = std::make_unique<IdPage>();
            page->fill(-1);
        }
        // A repeated id keeps its first bit.
        int32_t& bit = (*page)[id & 0xFF];
        if (bit == -1)
            bit = static_cast<int32_t>(i);
    }
    uint32_t rowsSize = 0;
    if (!cursor.ReadU32LE(rowsSize) || rowsSize > cursor.Remaining())
        return Fail(3);
    // The block gets its final size before any layer points into it; resizing it later would leave
    // the row pointers dangling.
    rows.resize(rowsSize);
    cursor.ReadBytes(rows.data(), rows.size());
    // Multiplied in 64 bits: a grid size of 65536 would give 0 cells in 32 bits and pass the check
    // below.
    const uint64_t cellCount = uint64_t{gridSize} * gridSize;
    if (cellCount > cursor.Remaining() / 4)
        return Fail(3);
    cells.assign(static_cast<size_t>(cellCount), {});
    // Rows are handed out in order; none may reach past the rows block.
    uint64_t offset = 0;
    auto nextRow = [&](std::vector<Layer>& layers, float height) {
        // The offset never exceeds the block size, so the subtraction cannot wrap, whereas adding
        // first would form a position past the end.
        if (uint64_t{rowBytes} > rows.size() - offset)
            return false;
        layers.push_back({height, rows.data() + offset});
        offset += rowBytes;
        return true;
    };
    for (auto& layers : cells) {
        float height = 0.0f;
        cursor.ReadF32LE(height);
        if (!nextRow(layers, height))
            return Fail(3);
    }
    if (cursor.Remaining() % kExtraLayerBytes != 0)
        return Fail(3);
    while (cursor.Remaining() > 0) {
        uint16_t cell = 0;
        float height = 0.0f;
        cursor.ReadU16LE(cell);
        cursor.ReadF32LE(height);
        if (cell >= cells.size() || !nextRow(cells[cell], height))
            return Fail(3);
    }
    // Every row must be used: a 2 x 2 grid with 3 extra layers and 8-byte rows needs exactly (4 +
    // 3) * 8 = 56 bytes.
    if (offset != rows.size())
        return Fail(3);
    return true;
}

// The high byte picks the page and the low byte the slot: id 0x1234 is slot 0x34 of page 0x12. A
// page that was never made means none of its ids were listed.
int32_t VisibilityChunk::BitOf(uint32_t id) const {
    const IdPage* page = ids[(id >> 8) & 0xFF].get();
    return page != nullptr ? (*page)[id & 0xFF] : -1;
}

// Needs the grid size, so it belongs after Read. A chunk size of 512 over 64 cells gives cells of
// 8; an empty grid gives 0 instead of a division by zero.
void VisibilityChunk::SetOwner(VisibilityData* data, float chunkSize) {
    owner = data;
    cellSize = gridSize != 0 ? chunkSize / static_cast<float>(gridSize) : 0.0f;
}

}  // namespace zubo::world
