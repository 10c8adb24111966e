/*
 * Builds one zeroed block per clearance radius and picks among them by index. Init has to run
 * before AddLayer, because it sets the stride that sizes each block and creates layer 0, whose map
 * bits later layers copy.
 */
#include "engine/battle/tile_layers.h"

#include <algorithm>

namespace zubo::game {
namespace {

// The map's own bits: border or wall, map obstacle, map flag.
constexpr uint8_t kMapBits = 0xc1;
constexpr float kDefaultLayerMaximumRadius = 65.0f;
constexpr int32_t kDefaultLayerRadius = 2;

}  // namespace

void TileLayers::Init(int32_t cellCount, const std::vector<int32_t>& radii) {
    layers.clear();
    stride = cellCount;
    AddLayer(kDefaultLayerRadius);
    for (const int32_t radius : radii) {
        AddLayer(radius);
    }
}

void TileLayers::AddLayer(int32_t radius) {
    TileLayer layer;
    layer.radius = static_cast<float>(radius);
    // Counted in 16-bit words: a stride of 100 gives 400 bytes, with cells at byte 0, obstacle
    // counters at 100 and unit counters at 200.
    layer.block = std::make_unique<uint16_t[]>(2 * static_cast<size_t>(stride));  // zeroed
    if (!layers.empty()) {
        const uint8_t* first = layers.front().Cells();
        uint8_t* cells = layer.Cells();
        std::transform(first, first + stride, cells,
                       [](uint8_t cell) { return static_cast<uint8_t>(cell & kMapBits); });
    }
    layers.push_back(std::move(layer));
}

int32_t TileLayers::Resolve(int32_t index) const {
    if (index >= 0 && index < Count()) {
        return index;
    }
    // Goes by position, not by size: with radii 2, 40 and 90, index 7 gives layer 1.
    for (int32_t candidate = Count() - 1; candidate > 0; --candidate) {
        if (layers[static_cast<size_t>(candidate)].radius <= kDefaultLayerMaximumRadius) {
            return candidate;
        }
    }
    return 0;
}

}  // namespace zubo::game
