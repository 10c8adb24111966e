/*
 * Swaps which layer of a retained list is attached as the child. Both switch methods consult
 * canSwitchTo before changing anything, so a refused index leaves the current layer up.
 */
#include "engine/mirel2d/mirel/nodes/layer_multiplex.h"

#include "engine/mirel2d/mirel/base/log.h"

namespace mirel2d {

LayerMultiplex::~LayerMultiplex() {
    for (Layer* layer : layers) {
        if (layer != nullptr) {
            layer->release();
        }
    }
}

void LayerMultiplex::addLayer(Layer* layer) {
    layer->retain();
    layers.push_back(layer);
}

bool LayerMultiplex::canSwitchTo(uint32_t index) const {
    if (index >= layers.size()) {
        log("LayerMultiplex: layer %u out of range (%zu layers)", index, layers.size());
        return false;
    }
    if (layers[index] == nullptr) {
        log("LayerMultiplex: layer %u was released", index);
        return false;
    }
    return true;
}

void LayerMultiplex::switchTo(uint32_t index) {
    if (!canSwitchTo(index)) {
        return;
    }
    if (Layer* current = enabled()) {
        removeChild(current, true);
    }
    enabledLayer = index;
    addChild(layers[index]);
}

void LayerMultiplex::switchToAndReleaseMe(uint32_t index) {
    if (!canSwitchTo(index)) {
        return;
    }
    if (index == enabledLayer) {
        log("LayerMultiplex: layer %u cannot replace itself when released", index);
        return;
    }
    if (Layer* current = enabled()) {
        // The list's own reference keeps current alive through removeChild; it is given up only
        // after the slot is nulled. Nulling instead of erasing keeps the other indexes stable:
        // after entry 0 goes, 1 and 2 still name the same layers.
        removeChild(current, true);
        layers[enabledLayer] = nullptr;
        current->release();
    }
    enabledLayer = index;
    addChild(layers[index]);
}

}  // namespace mirel2d
