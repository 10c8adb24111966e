#pragma once

#include <cstdint>

#include "engine/world/effects/sfx_render_merger.h"

namespace zubo::world::testing {

// An effect of four vertices waiting in a batch of like effects, as a particle system leaves it; it
// writes and queues nothing.
class WaitingMergedEffect : public IMergeableSfx {
public:
    uint32_t GetMergedVertexCount() override { return 4; }
    uint32_t GetMergedTriangleCount() override { return 2; }
    int32_t GetMergedFormat() override { return 1; }
    bool UsesPoolQuadIndices() override { return true; }
    void WriteMerged(uint8_t*, uint16_t*, uint32_t, uint32_t) override {}
    void QueueMerged(render::ISceneContext&, render::VertexPoolDynamic*, int32_t) override {}
};

}  // namespace zubo::world::testing
