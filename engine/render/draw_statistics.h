#pragma once

#include <cstdint>

namespace zubo::render {

// What the vertex data drew: the frame's counters, which the renderer clears at the frame's start
// and reports to the game at its end, and the counters of one pool with statistics on.
struct DrawStatistics {
    uint32_t drawCalls = 0;
    uint32_t primitives = 0;
    // Block lists the vertex pools were asked to draw, and the primitives their draws covered.
    uint32_t poolDraws = 0;
    uint32_t poolPrimitives = 0;
    // Ribbon segments the trails built, drawn alone or merged.
    uint32_t polyTubeSegments = 0;
    // Draws of batches of like effects: one a merged block, one an instanced group.
    uint32_t mergedSfxDraws = 0;
};

// Main thread: the process-wide counters of the current frame.
DrawStatistics& GetFrameDrawStatistics();

}  // namespace zubo::render
