/*
 * Wraps a plain int32_t in std::atomic_ref and adds delta to fetch_add's old value.
 */
#include "engine/utils/atomic_add.h"

#include <atomic>

namespace zubo::common {

int32_t AtomicAdd(int32_t delta, int32_t* target) { return std::atomic_ref<int32_t>(*target).fetch_add(delta) + delta; }

}  // namespace zubo::common
