#pragma once

#include "engine/battle/path_planner.h"

namespace zubo::game {

class Tiling;

// Serves every request at once with the straight line: the target as the only way point when
// the line is walkable, no route otherwise. Stands in until the grid search and its queue.
class StraightLinePlanner final : public IPathPlanner {
public:
    explicit StraightLinePlanner(Tiling& grid) : grid(grid) {}

    void AddRequest(Unit& unit) override;
    void RemoveRequest(Unit&) override {}
    void ServeRequests(int32_t) override {}
    uint32_t FindPathForUnit(Unit& unit, int32_t wayPoints) override;
    // Straight paths keep no cells to smooth.
    void SmoothPath(Unit&) override {}

private:
    Tiling& grid;
};

}  // namespace zubo::game
