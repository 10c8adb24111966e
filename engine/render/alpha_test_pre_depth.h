#pragma once

#include <atomic>

namespace zubo::render {

// Whether alpha-tested draws take their pre-depth variant; scripts switch it.
inline std::atomic<bool> AlphaTestPreDepthEnabled{false};

}  // namespace zubo::render
