#pragma once

#include <cstdint>

namespace mirel2d {

inline constexpr int kRandMax = 32767;

// The toolkit's pseudo-random generator, one state per thread (1 until seeded): the linear
// congruential sequence state * 214013 + 2531011 with draws of bits 16 to 30.
void srand(uint32_t seed);
int rand();

}  // namespace mirel2d
