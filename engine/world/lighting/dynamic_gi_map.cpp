#include "engine/world/lighting/dynamic_gi_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/packed_half.h"
#include "engine/utils/byte_cursor.h"
#include "engine/utils/log_front.h"

namespace zubo::world {
namespace {

constexpr char kInvalidData[] = "invalied dynamic GI map data\n";
// Sampling looks at this share of the object's box about its centre.
constexpr float kQueryShare = 0.3f;
constexpr size_t kHalvesPerRecord = 3;

bool ReadI32(common::ByteCursor& cursor, int32_t& value) {
    uint32_t bits = 0;
    if (!cursor.ReadU32LE(bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool ReadVector(common::ByteCursor& cursor, Vector3& value) {
    return cursor.ReadF32LE(value.x) && cursor.ReadF32LE(value.y) && cursor.ReadF32LE(value.z);
}

// One volume record; false for a record its bytes cannot hold or whose counts or cube indices are wrong.
bool ReadVolume(common::ByteCursor& cursor, bool halfRecords, DynamicGIVolume& volume) {
    int32_t recordCount = 0;
    if (!ReadVector(cursor, volume.minCorner) || !ReadVector(cursor, volume.maxCorner) ||
        !cursor.ReadF32LE(volume.cellSize) || !ReadI32(cursor, volume.cellsX) || !ReadI32(cursor, volume.cellsY) ||
        !ReadI32(cursor, volume.cellsZ) || !ReadI32(cursor, recordCount))
        return false;
    if (volume.cellsX < 0 || volume.cellsY < 0 || volume.cellsZ < 0 || recordCount < 0)
        return false;
    // The bytes left bound the cells a factor at a time: three factors below 2^31 can wrap 64 bits.
    const uint64_t mostCells = cursor.Remaining() / 4;
    uint64_t cells = uint64_t(volume.cellsX);
    for (const int32_t factor : {volume.cellsY, volume.cellsZ}) {
        if (factor != 0 && cells > mostCells / uint64_t(factor))
            return false;
        cells *= uint64_t(factor);
    }
    const uint64_t recordBytes = uint64_t(recordCount) * kHalvesPerRecord * (halfRecords ? 2 : 4);
    if (cells > mostCells || recordBytes > cursor.Remaining() - cells * 4)
        return false;
    volume.cellTable.resize(cells);
    for (uint32_t& cube : volume.cellTable) {
        cursor.ReadU32LE(cube);
        if ((uint64_t(cube) + 1) * DynamicGIMap::kRecordsPerCube > uint64_t(recordCount))
            return false;
    }
    volume.records.resize(size_t(recordCount) * kHalvesPerRecord);
    for (uint16_t& half : volume.records) {
        if (halfRecords) {
            cursor.ReadU16LE(half);
        } else {
            float value = 0.0f;
            cursor.ReadF32LE(value);
            half = math3d::PackHalf(value);
        }
    }
    return true;
}

// The length of [a, b] inside [i, i + 1].
float CellOverlap(float i, float a, float b) {
    return std::min(std::max(b - i, 0.0f), 1.0f) - std::min(std::max(a - i, 0.0f), 1.0f);
}

void AccumulateCube(AmbientBlock& sum, const AmbientBlock& cube, float weight) {
    for (size_t i = 0; i < sum.size(); ++i)
        sum[i] += cube[i] * weight;
}

// The first cell a range of cell coordinates covers, clamped to [0, count]; NaN covers none.
int32_t RangeStart(float q, int32_t count) {
    if (!(q > 0.0f))
        return std::isnan(q) ? count : 0;
    return q >= static_cast<float>(count) ? count : static_cast<int32_t>(q);
}

// One past the last cell, clamped to [0, count]: trunc(q) + 1, so that -1 < q < 0 still covers cell 0.
int32_t RangeEnd(float q, int32_t count) {
    if (!(q > -1.0f))
        return 0;
    return q >= static_cast<float>(count) ? count : std::min(static_cast<int32_t>(std::trunc(q)) + 1, count);
}

// The cell a coordinate lies in, kept inside the grid.
int32_t NearestCell(float q, int32_t count) { return std::clamp(RangeStart(q, count), 0, count - 1); }

}  // namespace

void DynamicGIMap::Reset() {
    loaded = false;
    defaultCube.fill(0.0f);
    volumes.clear();
}

void DynamicGIMap::Load(const void* data, size_t size, bool halfRecords) {
    common::ByteCursor cursor(static_cast<const uint8_t*>(data), data != nullptr ? size : 0);
    int32_t count = 0;
    if (size <= 4 || !ReadI32(cursor, count) || count < 0) {
        common::LogWarning(kInvalidData);
        return;
    }
    std::vector<DynamicGIVolume> read;
    // A volume takes 44 bytes at least: a count past the bytes reserves no more than they can hold.
    read.reserve(std::min<size_t>(size_t(count), cursor.Remaining() / 44));
    for (int32_t i = 0; i < count; ++i) {
        if (!ReadVolume(cursor, halfRecords, read.emplace_back())) {
            common::LogWarning(kInvalidData);
            return;
        }
    }
    volumes = std::move(read);
    loaded = true;
}

void DynamicGIMap::SetDefaultCube(const AmbientBlock* cube) {
    if (cube != nullptr)
        defaultCube = *cube;
}

void DynamicGIMap::GetDefaultCube(AmbientBlock& out) const { out = defaultCube; }

void DynamicGIMap::SetRadiance(const std::array<std::array<float, 3>, 6>& radiance) {
    AmbientBlock cube;
    for (size_t face = 0; face < radiance.size(); ++face)
        std::copy(radiance[face].begin(), radiance[face].end(), cube.begin() + static_cast<ptrdiff_t>(face * 3));
    SetDefaultCube(&cube);
}

void DynamicGIMap::GetCellCube(size_t volume, int32_t x, int32_t y, int32_t z, AmbientBlock& out) const {
    if (!loaded || volume >= volumes.size())
        return;
    const DynamicGIVolume& grid = volumes[volume];
    if (x < 0 || y < 0 || z < 0 || x >= grid.cellsX || y >= grid.cellsY || z >= grid.cellsZ)
        return;
    const size_t cell = (size_t(z) * size_t(grid.cellsY) + size_t(y)) * size_t(grid.cellsX) + size_t(x);
    const size_t first = size_t(grid.cellTable[cell]) * kRecordsPerCube * kHalvesPerRecord;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = math3d::UnpackHalf(grid.records[first + i]);
}

void DynamicGIMap::Sample(const math3d::BoundingBox& box, AmbientBlock* out) const {
    if (out == nullptr)
        return;
    *out = defaultCube;
    if (!loaded || volumes.empty())
        return;
    const Vector3 center = box.min + box.halfExtents;
    const Vector3 queryMin = center - box.halfExtents * kQueryShare;
    const Vector3 queryMax = center + box.halfExtents * kQueryShare;
    const auto meets = [&](const DynamicGIVolume& v) {
        return v.minCorner.x <= queryMax.x && queryMin.x <= v.maxCorner.x && v.minCorner.y <= queryMax.y &&
               queryMin.y <= v.maxCorner.y && v.minCorner.z <= queryMax.z && queryMin.z <= v.maxCorner.z;
    };
    const auto found = std::find_if(volumes.begin(), volumes.end(), meets);
    if (found == volumes.end())
        return;
    const DynamicGIVolume& v = *found;
    const size_t index = static_cast<size_t>(found - volumes.begin());
    const float scale = 1.0f / v.cellSize;
    const Vector3 qMin = (queryMin - v.minCorner) * scale;
    const Vector3 qMax = (queryMax - v.minCorner) * scale;
    const int32_t x0 = RangeStart(qMin.x, v.cellsX), x1 = RangeEnd(qMax.x, v.cellsX);
    const int32_t y0 = RangeStart(qMin.y, v.cellsY), y1 = RangeEnd(qMax.y, v.cellsY);
    const int32_t z0 = RangeStart(qMin.z, v.cellsZ), z1 = RangeEnd(qMax.z, v.cellsZ);
    // Ranges empty along x or y, and grids without cells, leave the default cube.
    if (x0 >= x1 || y0 >= y1 || v.cellsZ == 0)
        return;
    AmbientBlock cube{};
    if (z0 >= z1) {
        // The box only touches the far z face, or lies beyond the last cells: the cube of the nearest one.
        GetCellCube(index, std::min(x1, v.cellsX - 1), std::min(y1, v.cellsY - 1), std::min(z1, v.cellsZ - 1), *out);
        return;
    }
    AmbientBlock sum{};
    float total = 0.0f;
    for (int32_t x = x0; x < x1; ++x) {
        const float wx = CellOverlap(static_cast<float>(x), qMin.x, qMax.x);
        for (int32_t y = y0; y < y1; ++y) {
            const float wy = CellOverlap(static_cast<float>(y), qMin.y, qMax.y);
            for (int32_t z = z0; z < z1; ++z) {
                const float w = wx * wy * CellOverlap(static_cast<float>(z), qMin.z, qMax.z);
                GetCellCube(index, x, y, z, cube);
                AccumulateCube(sum, cube, w);
                total += w;
            }
        }
    }
    if (total > 0.0f) {
        out->fill(0.0f);
        AccumulateCube(*out, sum, 1.0f / total);
        return;
    }
    // A box without extent along an axis weighs every cell 0: the cell its centre lies in.
    const Vector3 q = (center - v.minCorner) * scale;
    GetCellCube(index, NearestCell(q.x, v.cellsX), NearestCell(q.y, v.cellsY), NearestCell(q.z, v.cellsZ), *out);
}

}  // namespace zubo::world
