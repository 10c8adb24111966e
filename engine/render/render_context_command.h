#pragma once

#include <boost/container/small_vector.hpp>
#include <cstdint>
#include <vector>

#include "engine/utils/zubo_map.h"

namespace zubo::render {

class RenderContext;

// One queue entry: a draw item with the passes of its technique that belong to the queue. Most
// techniques have few passes, so the list lives inline.
struct RenderContextCommand {
    uint32_t sortLow = 0;
    // The top 8 bits hold the queue id.
    uint32_t sortHigh = 0;
    uint32_t queueId = 0;
    boost::container::small_vector<uint32_t, 4> passes;
    RenderContext* context = nullptr;
    // Handed to the item when it is drawn.
    uint32_t param = 0;

    uint64_t Key() const { return static_cast<uint64_t>(sortHigh) << 32 | sortLow; }
};

using RenderQueue = std::vector<RenderContextCommand>;
using QueueMap = ZuboMap<uint8_t, RenderQueue>;

// Bounds of the band a step's queue id stands for, and of the sorted band.
inline constexpr int kQueueBandHalfWidth = 8;
inline constexpr uint8_t kSortedBandFirst = 0x28;
inline constexpr uint8_t kSortedBandLast = 0x37;

}  // namespace zubo::render
