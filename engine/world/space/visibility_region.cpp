/*
 * Loads, saves and queries one region of a visibility map. Read takes the fixed fields first,
 * because the counts in them decide the size and entry width of the three tables that follow, and
 * Write puts everything out in the same order. For a query, FindSet turns a position into a row of
 * bits and BitOf turns an object id into a bit position in such a row. Both choose the entry width
 * by the same limits as Read, so a change to a limit affects all of them.
 */
#include "engine/world/space/visibility_region.h"

#include <cmath>
#include <cstring>

#include "engine/utils/byte_cursor.h"

namespace zubo::world {
namespace {

bool ReadCorner(common::ByteCursor& cursor, Vector3& v) {
    return cursor.ReadF32LE(v.x) && cursor.ReadF32LE(v.y) && cursor.ReadF32LE(v.z);
}

// Copies the float's bits unchanged, so a value that was read is written back exactly.
void PutF32(common::ByteWriter& writer, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    writer.PutU32LE(bits);
}

bool ReadTable(common::ByteCursor& cursor, uint64_t count, uint32_t width, std::vector<uint8_t>& table) {
    // Counts come from the file: the bytes are checked before anything is allocated.
    const uint64_t bytes = count * width;
    // An entry is at least one byte wide, so a count above the bytes left is refused on its own,
    // whatever the product came to.
    if (count > cursor.Remaining() || bytes > cursor.Remaining())
        return false;
    table.resize(static_cast<size_t>(bytes));
    return cursor.ReadBytes(table.data(), table.size());
}

// Entries are little-endian and are put together from bytes, so the table needs no alignment:
// narrow bytes 34 12 (hex) give 0x1234.
uint32_t EntryAt(const std::vector<uint8_t>& table, size_t index, bool wide) {
    if (wide)
        return common::LoadU32LE(table.data() + index * 4);
    return static_cast<uint32_t>(table[index * 2]) | static_cast<uint32_t>(table[index * 2 + 1]) << 8;
}

// The cell along one axis: clamped into the grid, so the maximum corner takes the last cell.
uint32_t GridAxisCell(float offset, float inverse, uint32_t cells) {
    const float at = offset * inverse;
    // Written as a negation so that NaN also lands in cell 0. The limits come before the cast,
    // which is undefined for values out of range. With 3 cells of size 4, offset 10 gives 2.5 and
    // cell 2, and offset 12 gives 3 and is held at cell 2.
    if (!(at > 0.0f))
        return 0;
    if (at >= static_cast<float>(cells))
        return cells - 1;
    return static_cast<uint32_t>(at);
}

}  // namespace

bool VisibilityRegion::Read(common::ByteCursor& cursor) {
    Vector3 minimum, maximum;
    uint32_t rawId = 0;
    if (!cursor.ReadU32LE(rawId) || !ReadCorner(cursor, minimum) || !ReadCorner(cursor, maximum) ||
        !cursor.ReadF32LE(cellSize))
        return false;
    id = static_cast<int32_t>(rawId);
    bounds.max = maximum;
    bounds.min = minimum;
    bounds.halfExtents = (maximum - minimum) * 0.5f;
    bounds.valid = 1;
    if (!cursor.ReadU32LE(cellsX) || !cursor.ReadU32LE(cellsY) || !cursor.ReadU32LE(cellsZ) ||
        !cursor.ReadU32LE(objectCount) || !cursor.ReadU32LE(objectTableRange) || !cursor.ReadU32LE(setRowBytes) ||
        !cursor.ReadU32LE(setCount))
        return false;
    const uint64_t cells = uint64_t{cellsX} * cellsY;
    // Dividing avoids the product of three 32-bit counts, which can overflow 64 bits. This is a
    // coarse bound of one byte per cell; ReadTable checks the real width.
    if (cellsZ != 0 && cells > cursor.Remaining() / cellsZ)
        return false;
    const uint32_t objectWidth = objectTableRange < kNarrowObjectRange ? 2 : 4;
    const uint32_t cellWidth = setCount < kNarrowSetCount ? 2 : 4;
    // The tables follow one another in the file, so this order matters. With zero-byte rows the
    // sets are skipped, since ReadTable would refuse a set count above the bytes left although no
    // bytes are needed.
    return ReadTable(cursor, objectCount, objectWidth, objectTable) &&
           ReadTable(cursor, cells * cellsZ, cellWidth, cellTable) &&
           (setRowBytes == 0 || ReadTable(cursor, setCount, setRowBytes, sets));
}

void VisibilityRegion::Write(common::ByteWriter& writer) const {
    writer.PutU32LE(static_cast<uint32_t>(id));
    for (const Vector3* corner : {&bounds.min, &bounds.max}) {
        PutF32(writer, corner->x);
        PutF32(writer, corner->y);
        PutF32(writer, corner->z);
    }
    PutF32(writer, cellSize);
    for (uint32_t value : {cellsX, cellsY, cellsZ, objectCount, objectTableRange, setRowBytes, setCount})
        writer.PutU32LE(value);
    writer.PutBytes(objectTable.data(), objectTable.size());
    writer.PutBytes(cellTable.data(), cellTable.size());
    writer.PutBytes(sets.data(), sets.size());
}

bool VisibilityRegion::Contains(const Vector3& p) const {
    return p.x >= bounds.min.x && p.x <= bounds.max.x && p.y >= bounds.min.y && p.y <= bounds.max.y &&
           p.z >= bounds.min.z && p.z <= bounds.max.z;
}

const uint8_t* VisibilityRegion::FindSet(const Vector3& p) const {
    if (cellsX == 0 || cellsY == 0 || cellsZ == 0)
        return nullptr;
    const float inverse = 1.0f / cellSize;
    const uint64_t ix = GridAxisCell(p.x - bounds.min.x, inverse, cellsX);
    const uint64_t iy = GridAxisCell(p.y - bounds.min.y, inverse, cellsY);
    const uint64_t iz = GridAxisCell(p.z - bounds.min.z, inverse, cellsZ);
    // x runs fastest, then y, then z: in a grid 4 wide and 3 deep in y, cell (1, 2, 1) is (1 * 3 +
    // 2) * 4 + 1 = 21.
    const uint64_t cell = (iz * cellsY + iy) * cellsX + ix;
    const uint32_t set = EntryAt(cellTable, static_cast<size_t>(cell), setCount >= kNarrowSetCount);
    // A narrow table implies at most 0xFFFF sets, so the entry 0xFFFF never names one and yields
    // null.
    if (set >= setCount || setRowBytes == 0)
        return nullptr;
    return sets.data() + static_cast<size_t>(set) * setRowBytes;
}

int32_t VisibilityRegion::BitOf(uint32_t objectId) const {
    if (objectId >= objectCount)
        return -1;
    if (objectTableRange >= kNarrowObjectRange)
        return static_cast<int32_t>(EntryAt(objectTable, objectId, true));
    // The sign extension turns 0xFFFF into -1, while positions up to 0x7FFF stay positive; that is
    // why the narrow form ends at a range of 0x8000.
    return static_cast<int16_t>(EntryAt(objectTable, objectId, false));
}

}  // namespace zubo::world
