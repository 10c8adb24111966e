#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/vector2.h"

namespace zubo::game {

class Unit;

// The unit planners over the grid search. Each writes the unit's path (cells, way points, goal
// point, length) and answers the search result word.

// The re-plan of the movement: frees a stuck unit first, then plans from where it stands.
uint32_t FindPathForUnit(Unit& unit, int32_t wayPoints);
// Goal substitution, straight lines, region corridors, the crowded retry and the detour test.
uint32_t GridPathSearch(Unit& unit, int32_t wayPoints);
// For PURSUING and FOLLOWING: walks until the arrival shape holds a cell centre.
uint32_t FindPathToShape(Unit& unit);
// The scripts' GetPath: the way points from start to goal as x, y pairs; nothing on failure.
bool PlanPath(Unit& unit, const Vector2& start, const Vector2& goal, std::vector<float>& out);
// 1 while the raised-pathing-priority flag is set, else the pathing priority.
int32_t SearchLevel(const Unit& unit);

}  // namespace zubo::game
