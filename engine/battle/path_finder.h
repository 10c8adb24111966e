#pragma once

#include <cstdint>
#include <list>
#include <set>

#include "engine/battle/i_object.h"

namespace zubo::game {

class Unit;

// Spreads path searches over the steps: units out of way points queue here by pathing priority
// (arrival order among equals) and each step serves a bounded number before any unit moves.
// Priority-0 units are served at once, the first time they ask within a step.
class PathFinder final : public IObject {
public:
    void AddRequest(Unit& unit);
    // At most bound requests of non-zero priority; priority 0 does not count.
    void ServeRequests(int32_t bound);
    // Drops every entry of the unit, also one queued twice after its priority was lowered.
    void RemoveRequest(Unit& unit);
    uint64_t GetMemoryUsed() const override { return 20 + 4 * static_cast<uint64_t>(queue.size()); }
    size_t QueuedCount() const { return queue.size(); }

private:
    std::list<Unit*> queue;
    std::set<int32_t> servedThisStep;
};

}  // namespace zubo::game
