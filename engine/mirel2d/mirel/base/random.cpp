/*
 * Steps a per-thread generator whose unsigned arithmetic wraps at 32 bits.
 */
#include "engine/mirel2d/mirel/base/random.h"

namespace mirel2d {
namespace {

thread_local uint32_t t_state = 1;

}  // namespace

void srand(uint32_t seed) { t_state = seed; }

int rand() {
    t_state = t_state * 214013u + 2531011u;
    // From state 1 the new state is 2745024, and 2745024 >> 16 gives 41.
    return static_cast<int>((t_state >> 16) & kRandMax);
}

}  // namespace mirel2d
