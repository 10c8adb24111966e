#pragma once

#include <cstdint>

namespace zubo::common {

// The asynchronous loader's worker: effect loads there are deferred, technique statistics are not
// recorded and material rebuilds know they run off the main thread.
constexpr int32_t kThreadKindLoader = 104;

// What the calling thread is for, as its entry set it; 0 until one does.
int32_t GetThreadKind();
void SetThreadKind(int32_t kind);

}  // namespace zubo::common
