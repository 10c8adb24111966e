#pragma once

namespace mirel2d {

// The sines and cosines of count angles (radians), four at a time. Angles up to kSinCosBatchLimit in
// magnitude are reduced and evaluated in double precision (within one ulp of sincosf, nearly always
// its bits); larger, infinite and NaN angles go through sincosf itself. The arrays need no
// alignment; an output may not overlap the angles.
inline constexpr float kSinCosBatchLimit = 32768.0f;
void sinCosBatch(const float* angles, int count, float* sines, float* cosines);

}  // namespace mirel2d
