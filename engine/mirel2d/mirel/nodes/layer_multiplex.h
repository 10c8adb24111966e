#pragma once

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/nodes/layer.h"

namespace mirel2d {

// Keeps a list of layers (retained) of which the enabled one is its child. An entry released by
// switchToAndReleaseMe stays in the list as null.
class LayerMultiplex : public Layer {
public:
    ~LayerMultiplex() override;

    void addLayer(Layer* layer);
    // Out-of-range and released entries are refused with a log line.
    void switchTo(uint32_t index);
    void switchToAndReleaseMe(uint32_t index);

    uint32_t getEnabledLayer() const { return enabledLayer; }
    const std::vector<Layer*>& getLayers() const { return layers; }

protected:
    LayerMultiplex() = default;

private:
    bool canSwitchTo(uint32_t index) const;
    Layer* enabled() const { return enabledLayer < layers.size() ? layers[enabledLayer] : nullptr; }

    uint32_t enabledLayer = 0;
    std::vector<Layer*> layers;
};

}  // namespace mirel2d
