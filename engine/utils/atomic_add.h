#pragma once

#include <cstdint>

namespace zubo::common {

// Atomically adds delta to *target and returns the new value.
int32_t AtomicAdd(int32_t delta, int32_t* target);

}  // namespace zubo::common
