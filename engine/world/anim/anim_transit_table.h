#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zubo::world {

struct AnimTransit {
    uint16_t type = 0;
    uint16_t time = 0;
};

// The transition types and times between the animations of one file: a square table of a side
// of animations, read row-major, whose entries a companion document names one by one. It keeps
// only the entries set and, for the rest, the fill of each square it grew by, so a file of many
// animations with a few transitions costs those few, not the square of its animations.
class AnimTransitTable {
public:
    // side x side entries of {0, 0}.
    void Reset(uint32_t side);
    bool Empty() const { return side == 0; }
    // The entries the table addresses.
    uint64_t Size() const { return uint64_t{side} * side; }
    // from and to below the side.
    void Set(uint32_t from, uint32_t to, AnimTransit transit);
    // The entry at row-major position `at`; false past the table.
    bool At(uint64_t at, AnimTransit& out) const;
    // Grows (or cuts) to newCount x newCount: entries within oldCount x oldCount keep their place,
    // every other entry reads {defaultType, 0}.
    void Extend(uint32_t newCount, uint32_t oldCount, uint16_t defaultType);
    size_t MemSize() const;

private:
    struct Fill {
        uint32_t side;
        AnimTransit transit;
    };
    static uint32_t Key(uint32_t from, uint32_t to) { return from << 16 | to; }

    uint32_t side = 0;
    std::unordered_map<uint32_t, AnimTransit> entries;
    // Squares from the corner, ascending: an entry not set reads the fill of the first square
    // holding it.
    std::vector<Fill> fills;
};

}  // namespace zubo::world
