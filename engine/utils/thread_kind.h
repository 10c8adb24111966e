#pragma once

#include <cstdint>

namespace zubo::common {

// What the calling thread is for, as its entry set it; 0 until one does.
int32_t GetThreadKind();
void SetThreadKind(int32_t kind);

}  // namespace zubo::common
