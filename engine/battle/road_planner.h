#pragma once

#include <cstdint>
#include <vector>

#include "engine/battle/main_road_holder.h"
#include "engine/math3d/vector2.h"

namespace zubo::game {

class Tiling;

// The way points a walker at the point may take: of the 20 nearest (way points in id order,
// each later one replacing the first farthest entry when nearer), those within 1200 in plain
// view, in list order; {-1} when none.
std::vector<int32_t> NearbyWayPoints(const MainRoadHolder& roads, const Tiling& grid, const Vector2& point);
// Dijkstra over the edges: the way point ids from the exit back to the entry; empty when either is -1
// or they are not joined. Of way points at one distance the next settled is the one a scan of the
// edges in id order from the settled way points meets first, so routes of equal length come out as
// that scan gives them.
std::vector<int32_t> RoadRoute(const MainRoadHolder& roads, int32_t entry, int32_t exit);
// The way point, or for a scatter radius above 0.5 a point drawn around it from the battle
// generator.
Vector2 ScatteredPoint(const MainRoadHolder::WayPoint& point);
// Cuts the corners sharper than a cosine of 0.7 where the cut line is walkable (draws from the
// battle generator); false when the result would pass 256 points.
bool CutCorners(const Tiling& grid, std::vector<Vector2> points, std::vector<Vector2>& out);

}  // namespace zubo::game
