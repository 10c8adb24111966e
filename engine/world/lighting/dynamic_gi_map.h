#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math3d/vector3.h"
#include "engine/world/space/ambient_block.h"
#include "engine/world/space/i_dynamic_gi_store.h"

namespace zubo::math3d {
struct BoundingBox;
}

namespace zubo::world {

// One grid of a dynamic GI map: cubic cells over a box, each naming an ambient cube of the records
// (six half colours, +X, -X, +Y, -Y, +Z, -Z), so that cells share the cubes they have in common.
struct DynamicGIVolume {
    Vector3 minCorner;
    Vector3 maxCorner;
    float cellSize = 0.0f;
    int32_t cellsX = 0;
    int32_t cellsY = 0;
    int32_t cellsZ = 0;
    // Cell (x, y, z) is entry (z * cellsY + y) * cellsX + x.
    std::vector<uint32_t> cellTable;
    // Three halves (r, g, b) a record.
    std::vector<uint16_t> records;
};

// A scene's indirect light for objects that move through it: volumes of ambient cubes baked ahead of
// time ("dynamicGiMap.bin") and the scene's default radiance for everywhere else. The scene owns one
// and its forward light processor samples it for the models whose materials ask. Main thread.
class DynamicGIMap final : public IDynamicGiStore {
public:
    static constexpr size_t kRecordsPerCube = 6;

    // Not loaded, no volumes, the default cube zero.
    void Reset();
    // A map file's image, its records as halves or as floats. A refused image (too short for its
    // counts, negative counts, a cube past the records) is logged and leaves the map as it was.
    void Load(const void* data, size_t size, bool halfRecords);
    bool IsLoaded() const { return loaded; }
    const std::vector<DynamicGIVolume>& GetVolumes() const { return volumes; }

    // Null changes nothing.
    void SetDefaultCube(const AmbientBlock* cube);
    void GetDefaultCube(AmbientBlock& out) const;
    // The cube of a world box: the average of the cells that the middle 30% of the box touches in the
    // first volume it meets, weighted by the share of each; the default cube where no volume applies.
    // Null does nothing.
    void Sample(const math3d::BoundingBox& box, AmbientBlock* out) const;
    // The cube of a cell of the volume's grid; nothing written while the map is not loaded or for a cell
    // outside the grid.
    void GetCellCube(size_t volume, int32_t x, int32_t y, int32_t z, AmbientBlock& out) const;

    // IDynamicGiStore: the scene reads map files in the half form.
    void LoadMap(const void* data, size_t size) override { Load(data, size, true); }
    void SetRadiance(const std::array<std::array<float, 3>, 6>& radiance) override;

private:
    bool loaded = false;
    std::vector<DynamicGIVolume> volumes;
    AmbientBlock defaultCube{};
};

}  // namespace zubo::world
