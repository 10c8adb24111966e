#pragma once

#include <cstdint>

namespace zubo::render {

// What the vertex data drew: the frame's counters, which the renderer reads and clears, and the
// counters of one pool with statistics on.
struct DrawStatistics {
    uint32_t drawCalls = 0;
    uint32_t primitives = 0;
    uint32_t poolDraws = 0;
};

// The process-wide counters of the current frame.
DrawStatistics& GetFrameDrawStatistics();

}  // namespace zubo::render
