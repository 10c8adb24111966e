#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zubo::game {

// One clearance layer of the tile grid: its cell bytes, obstacle counters (one byte a cell) and
// unit counters (16 bits a cell) in one block, so selecting a layer is three pointer assignments.
struct TileLayer {
    float radius = 0.0f;
    std::unique_ptr<uint16_t[]> block;  // 4 bytes a cell

    uint8_t* Cells() const { return reinterpret_cast<uint8_t*>(block.get()); }
    uint8_t* ObstacleCounters(int32_t stride) const { return Cells() + stride; }
    uint16_t* UnitCounters(int32_t stride) const { return block.get() + stride; }
};

// The grid's layers: layer 0 (radius 2) always, then one per unit size added. Layers are only
// ever added while the grid lives.
class TileLayers {
public:
    // Frees every layer, then holds layer 0 and one per radius, in order.
    void Init(int32_t stride, const std::vector<int32_t>& radii);
    // A new layer carries the map's own bits of layer 0 (0xc1) and no marks.
    void AddLayer(int32_t radius);
    // An index outside the table picks the highest layer whose radius is at most 65, else layer 0.
    int32_t Resolve(int32_t index) const;

    int32_t Count() const { return static_cast<int32_t>(layers.size()); }
    int32_t Stride() const { return stride; }
    const TileLayer& operator[](int32_t index) const { return layers[static_cast<size_t>(index)]; }

private:
    int32_t stride = 0;
    std::vector<TileLayer> layers;
};

}  // namespace zubo::game
