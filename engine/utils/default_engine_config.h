#pragma once

#include <cstddef>

namespace zubo::utils {

// The configuration the engine starts with when zubo.xml cannot be read or parsed.
extern const char kDefaultEngineConfig[];
// Characters before the terminating zero.
extern const std::size_t kDefaultEngineConfigLength;

}  // namespace zubo::utils
