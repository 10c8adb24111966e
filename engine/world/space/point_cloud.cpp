/*
 * Turns the bytes of a point-cloud file into a grid size, an index table and cells, and keeps the
 * list of clouds a scene holds. Load opens the file and hands its bytes to Read, whose first word
 * picks the tagged-chunk or the legacy reader. Both use the same header and cell readers, and
 * counts are checked against the remaining bytes before memory is taken for them. The tagged form
 * is cross-checked after its last chunk, while the legacy form builds its own index table, one
 * entry per cell.
 */
#include "engine/world/space/point_cloud.h"

#include <algorithm>

#include "engine/utils/byte_cursor.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/model_files.h"

namespace zubo::world {

// The header fields in file order; the box comes from the minimum and maximum.
struct PointCloudHeader {
    uint32_t size[3] = {};
    float min[3] = {};
    float max[3] = {};
    float unit = 0.0f;
};

namespace {

bool ReadHeader(common::ByteCursor& cursor, PointCloudHeader& header) {
    for (uint32_t& value : header.size) {
        if (!cursor.ReadU32LE(value))
            return false;
    }
    for (float* corner : {header.min, header.max}) {
        for (size_t axis = 0; axis < 3; ++axis) {
            if (!cursor.ReadF32LE(corner[axis]))
                return false;
        }
    }
    return cursor.ReadF32LE(header.unit);
}

// count records of recordBytes fit in what is left: checked before anything is allocated.
bool CountFits(const common::ByteCursor& cursor, uint64_t count, size_t recordBytes) {
    // Dividing the bytes left, rather than multiplying the count, keeps a huge count from
    // wrapping. With 1000 bytes left and 108-byte cells, 9 cells pass and 10 fail.
    return count <= cursor.Remaining() / recordBytes;
}

bool ReadCells(common::ByteCursor& cursor, uint64_t count, std::vector<PointCloud::Cell>& cells) {
    if (!CountFits(cursor, count, PointCloudFormat::kCellBytes))
        return false;
    cells.assign(static_cast<size_t>(count), PointCloud::Cell{});
    // The results of these reads can be dropped, because CountFits has already shown that the
    // bytes of every cell are there.
    for (PointCloud::Cell& cell : cells) {
        for (uint32_t& value : cell)
            cursor.ReadU32LE(value);
    }
    return true;
}

}  // namespace

bool PointCloud::Load(const char* fileName) {
    ResFile file = OpenResFile(fileName);
    if (file == nullptr || file->GetBuffer() == nullptr) {
        common::LogError("Failed to load point cloud data %s", fileName != nullptr ? fileName : "");
        return false;
    }
    return Read(file->GetBuffer(), file->GetSize());
}

bool PointCloud::Read(const uint8_t* bytes, size_t size) {
    common::ByteCursor cursor(bytes, size);
    uint32_t first = 0;
    if (!cursor.ReadU32LE(first))
        return false;
    // The legacy form has no leading mark: its first word is already the x size, so its reader
    // starts again from byte 0.
    return first == PointCloudFormat::kMagic ? ReadVersioned(bytes, size) : ReadLegacy(bytes, size);
}

bool PointCloud::ReadVersioned(const uint8_t* bytes, size_t size) {
    common::ByteCursor cursor(bytes, size, sizeof(uint32_t));
    uint32_t version = 0;
    if (!cursor.ReadU32LE(version))
        return false;
    if (version > PointCloudFormat::kNewestVersion) {
        common::LogError("point cloud file version too new to read!");
        return false;
    }
    // Chunks may come in any order, and a repeated tag replaces what the earlier chunk gave. No
    // chunk stores its own length, so an unknown tag cannot be stepped over and ends the read.
    while (cursor.Remaining() > 0) {
        uint32_t tag = 0;
        uint32_t count = 0;
        if (!cursor.ReadU32LE(tag))
            return false;
        if (tag == PointCloudFormat::kHeaderTag) {
            PointCloudHeader header;
            if (!ReadHeader(cursor, header))
                return false;
            TakeHeader(header);
        } else if (tag == PointCloudFormat::kIndexTag) {
            if (!cursor.ReadU32LE(count) || !CountFits(cursor, count, sizeof(uint32_t)))
                return false;
            indices.assign(count, 0);
            for (uint32_t& index : indices)
                cursor.ReadU32LE(index);
        } else if (tag == PointCloudFormat::kCellTag) {
            if (!cursor.ReadU32LE(count) || !ReadCells(cursor, count, cells))
                return false;
        } else {
            return false;
        }
    }
    // Checked only here, since the header may follow the tables it has to agree with.
    return KeepsItsGrid();
}

bool PointCloud::KeepsItsGrid() {
    // Multiplied in 64 bits: the plane cannot wrap, and the grid is held to the table before it could.
    const uint64_t plane = uint64_t{sizeX} * sizeY;
    // A zero z size cannot divide, so it is accepted only with an empty table. Otherwise the first
    // test bounds the product and the second asks for an exact match: a 4 x 3 x 2 grid has a plane
    // of 12, so 24 indices pass, while 25 pass the first test (12 <= 12) and fail the second (24
    // != 25).
    const bool covered =
        sizeZ == 0 ? indices.empty() : plane <= indices.size() / sizeZ && plane * sizeZ == indices.size();
    if (!covered) {
        common::LogError("point cloud grid %u x %u x %u does not match its %zu indices", sizeX, sizeY, sizeZ,
                         indices.size());
    } else if (const auto past = std::find_if(indices.begin(), indices.end(),
                                              [this](uint32_t index) { return index >= cells.size(); });
               past != indices.end()) {
        common::LogError("point cloud index %u is past its %zu cells", *past, cells.size());
    } else {
        return true;
    }
    // Sizes and tables are emptied together so that they still agree; the bounds and the unit keep
    // what the header gave.
    indices.clear();
    cells.clear();
    sizeX = sizeY = sizeZ = 0;
    return false;
}

void PointCloud::TakeHeader(const PointCloudHeader& header) {
    sizeX = header.size[0];
    sizeY = header.size[1];
    sizeZ = header.size[2];
    bounds.min = {header.min[0], header.min[1], header.min[2]};
    bounds.max = {header.max[0], header.max[1], header.max[2]};
    // Half the extent on each axis: from -2 to 6 gives 4.
    bounds.halfExtents = (bounds.max - bounds.min) * 0.5f;
    bounds.valid = 1;
    unit = header.unit;
}

bool PointCloud::ReadLegacy(const uint8_t* bytes, size_t size) {
    common::ByteCursor cursor(bytes, size);
    PointCloudHeader header;
    if (!ReadHeader(cursor, header))
        return false;
    TakeHeader(header);
    // The sizes multiply in 64 bits, and the count is held to the bytes left before it can grow further.
    const uint64_t plane = uint64_t{sizeX} * sizeY;
    // With a z size of 0 the count below is 0 however large the plane is, so that case goes on and
    // reads no cells.
    if (sizeZ != 0 && plane > cursor.Remaining() / PointCloudFormat::kCellBytes)
        return false;
    const uint64_t count = plane * sizeZ;
    if (!ReadCells(cursor, count, cells))
        return false;
    // Cells lie in the file in the order GetCellIndex counts them, so entry i names cell i. In a
    // grid 2 wide and 2 high, (1, 1, 0) gives (2 * 0 + 1) * 2 + 1 = 3, the fourth cell.
    indices.resize(cells.size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint32_t>(i);
    return true;
}

size_t PointCloud::GetMemorySize() const {
    constexpr size_t kFixedBytes = 92;
    // Four bytes for each of a cell's 27 values and for each index, plus the fixed part: 2 cells
    // with 2 indices give (54 + 2) * 4 + 92 = 316.
    return (cells.size() * PointCloudFormat::kValuesPerCell + indices.size()) * sizeof(uint32_t) + kFixedBytes;
}

void PointCloudSet::Add(PointCloud* cloud) {
    if (cloud == nullptr || std::find(clouds.begin(), clouds.end(), cloud) != clouds.end())
        return;
    // The units must be exactly equal; an empty set has no unit to defend, so the comparison is
    // skipped.
    if (!clouds.empty() && cloud->GetUnit() != unit) {
        common::LogError("point cloud data is not match: system unit %f, input data unit %f", unit, cloud->GetUnit());
        return;
    }
    // Runs each time the set goes from empty to filled, so once the last cloud is removed, the
    // next one may bring another unit.
    if (clouds.empty())
        unit = cloud->GetUnit();
    clouds.push_back(cloud);
}

// A cloud that is not held is ignored. Only the pointer is dropped; the cloud itself is not
// deleted.
void PointCloudSet::Remove(PointCloud* cloud) {
    auto found = std::find(clouds.begin(), clouds.end(), cloud);
    if (found != clouds.end())
        clouds.erase(found);
}

}  // namespace zubo::world
