#pragma once

#include <cstdint>

namespace zubo::game {

class Unit;

// Search result bits: a path was found, it is partial, no path exists at all.
inline constexpr uint32_t kPathFound = 0x40000000;
inline constexpr uint32_t kPathNone = 0x80000000;

// What the units ask of the path finder's queue, the grid search and the smoothing.
class IPathPlanner {
public:
    virtual ~IPathPlanner() = default;
    // The unit has no way point left and wants a plan (served by calling its Replan).
    virtual void AddRequest(Unit& unit) = 0;
    virtual void RemoveRequest(Unit& unit) = 0;
    // Before any unit moves in a step.
    virtual void ServeRequests(int32_t bound) = 0;
    // Fills the unit's way points; the answer is the search result word.
    virtual uint32_t FindPathForUnit(Unit& unit, int32_t wayPoints) = 0;
    // Refills the way points from the path's remaining cells.
    virtual void SmoothPath(Unit& unit) = 0;
};

}  // namespace zubo::game
