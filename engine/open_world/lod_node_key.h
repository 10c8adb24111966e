#pragma once

#include <bitset>
#include <cstdint>
#include <tuple>

namespace zubo::world {

// A cell of the open-world quad tree: x counts along world x, y along world z; depth 0 is the root and
// a depth has 2^depth cells a side.
struct LodNodeKey {
    int32_t x = 0;
    int32_t y = 0;
    int32_t depth = 0;

    // By the whole (depth, x, y): cells of any column or row stay apart.
    friend bool operator<(const LodNodeKey& a, const LodNodeKey& b) {
        return std::tie(a.depth, a.x, a.y) < std::tie(b.depth, b.x, b.y);
    }
    friend bool operator==(const LodNodeKey& a, const LodNodeKey& b) = default;
};

// The most chunks a patch has a side.
inline constexpr int32_t kMaxPatchChunks = 16;

// A patch of the deepest level has a bit for each of its chunks (row · chunks a side + column) that the
// near terrain covers; a coarser one has bit i for each child i drawn in its place.
using CoverMask = std::bitset<kMaxPatchChunks * kMaxPatchChunks>;

// How much of a patch is drawn.
enum class CoverState : uint32_t {
    kWhole = 0,
    kNothing = 1,
    // Only the parts whose bit is clear.
    kUncovered = 2,
};

struct VisibleLodNode {
    LodNodeKey key;
    CoverMask mask;
    CoverState state = CoverState::kWhole;
};

}  // namespace zubo::world
