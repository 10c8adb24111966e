#pragma once

#include <cstdint>

namespace zubo::common {

// The main thread, and any thread whose entry set no kind.
constexpr int32_t kThreadKindMain = 0;
// The render thread, which alone runs the OpenGL back end's recorded commands.
constexpr int32_t kThreadKindRender = 1;
// The asynchronous loader's worker: effect loads there are deferred, technique statistics are not
// recorded and material rebuilds know they run off the main thread.
constexpr int32_t kThreadKindLoader = 104;

// What the calling thread is for, as its entry set it; 0 until one does.
int32_t GetThreadKind();
void SetThreadKind(int32_t kind);

}  // namespace zubo::common
