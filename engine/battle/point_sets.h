#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/vector2.h"

namespace zubo::game {

// Evenly spread points in [-1, 1] x [-1, 1] by best-candidate sampling: each new point is the
// farthest of several random candidates from the points already chosen. The candidates come from
// a generator of the point sets' own, not the battle's, so sets differ between runs and peers.

// Reseeds the point sets' generator; otherwise it is seeded once per process on first use.
void SeedPointSets(uint32_t seed);
// The generator's next value in 0 .. 32767. Main (script) thread only.
int32_t NextPointSetValue();

// The most points one set holds. Each point draws as many candidates as there are points before
// it, so a larger count (a script's number) would cost time and memory far beyond itself.
inline constexpr int32_t kMaxPointSetSize = 4096;

// Each answers true (callers judge the set by its size).
// count points (none for a count of 0 or below, or above kMaxPointSetSize), with nearest-point
// searches reaching 4 x spacing.
bool BestCandidateSet(int32_t count, float spacing, std::vector<Vector2>& out);
// count points spaced for their number.
bool RandomPointSet(int32_t count, std::vector<Vector2>& out);
// As many points as the spacing leaves room for, nearest the origin first.
bool NearestPointSet(float spacing, std::vector<Vector2>& out);

}  // namespace zubo::game
