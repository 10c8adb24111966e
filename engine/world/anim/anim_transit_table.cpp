/*
 * Stores a square table sparsely, as single entries over layered default squares. Set writes into
 * the hash map, At looks there first and then takes the first fill that covers the cell, and
 * Extend trims both before it appends a new outer square. The side is capped at 0x10000 so that
 * both indices fit the 16-bit halves of a key.
 */
#include "engine/world/anim/anim_transit_table.h"

#include <algorithm>
#include <cstdint>

namespace zubo::world {

void AnimTransitTable::Reset(uint32_t newSide) {
    side = std::min<uint32_t>(newSide, 0x10000);
    entries.clear();
    fills.clear();
    if (side > 0) {
        fills.push_back({side, AnimTransit{}});
    }
}

void AnimTransitTable::Set(uint32_t from, uint32_t to, AnimTransit transit) {
    if (from < side && to < side) {
        entries[Key(from, to)] = transit;
    }
}

bool AnimTransitTable::At(uint64_t at, AnimTransit& out) const {
    if (at >= Size()) {
        return false;
    }
    // With a side of 3, position 5 is from 1, to 2.
    const auto from = static_cast<uint32_t>(at / side);
    const auto to = static_cast<uint32_t>(at % side);
    if (const auto found = entries.find(Key(from, to)); found != entries.end()) {
        out = found->second;
        return true;
    }
    // The larger index decides which square holds a cell: (1, 4) lies outside a fill of side 3 and
    // inside one of side 5.
    const uint32_t reach = std::max(from, to);
    for (const Fill& fill : fills) {
        if (reach < fill.side) {
            out = fill.transit;
            return true;
        }
    }
    out = {};
    return true;
}

void AnimTransitTable::Extend(uint32_t newCount, uint32_t oldCount, uint16_t defaultType) {
    newCount = std::min<uint32_t>(newCount, 0x10000);
    const uint32_t kept = std::min({oldCount, newCount, side});
    std::erase_if(entries,
                  [kept](const auto& entry) { return (entry.first >> 16) >= kept || (entry.first & 0xffff) >= kept; });
    std::vector<Fill> clipped;
    for (const Fill& fill : fills) {
        const uint32_t reach = std::min(fill.side, kept);
        // Fills cut to the same reach cover the same cells, so the first, which At would have
        // found, is kept.
        if (reach > 0 && (clipped.empty() || clipped.back().side < reach)) {
            clipped.push_back({reach, fill.transit});
        }
    }
    if (newCount > kept) {
        clipped.push_back({newCount, AnimTransit{defaultType, 0}});
    }
    fills = std::move(clipped);
    side = newCount;
}

size_t AnimTransitTable::MemSize() const {
    return sizeof(*this) + entries.size() * (sizeof(uint32_t) + sizeof(AnimTransit) + 2 * sizeof(void*)) +
           fills.capacity() * sizeof(Fill);
}

}  // namespace zubo::world
