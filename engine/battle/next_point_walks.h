#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace zubo::game {

// The breadth-first walks of GetNextPoint, kept per start cell between calls.
struct NextPointWalks {
    std::unordered_map<int32_t, std::deque<int32_t>> queues;
    std::unordered_map<int32_t, std::unordered_set<int32_t>> visited;
};

}  // namespace zubo::game
