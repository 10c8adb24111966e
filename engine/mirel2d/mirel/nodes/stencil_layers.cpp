/*
 * Counts the open clipping layers in one static index, which raise moves up and lower moves down.
 */
#include "engine/mirel2d/mirel/nodes/stencil_layers.h"

#include "engine/mirel2d/mirel/base/log.h"

namespace mirel2d {

namespace {

int32_t currentLayer = -1;
bool depthWarned = false;

}  // namespace

bool StencilLayers::raise() {
    // From layer 6 the step to 7 succeeds; from 7 it is refused, and the caller must then not call
    // lower.
    if (currentLayer + 1 < kStencilBits) {
        ++currentLayer;
        return true;
    }
    if (!depthWarned) {
        depthWarned = true;
        logWithLevel(0, "ClippingNode: nesting deeper than %d stencil bits adds no clipping layer", kStencilBits);
    }
    return false;
}

void StencilLayers::lower() {
    if (currentLayer >= 0) {
        --currentLayer;
    }
}

int32_t StencilLayers::current() { return currentLayer; }

}  // namespace mirel2d
