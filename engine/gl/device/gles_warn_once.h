#pragma once

#include <cstdint>

namespace zubo::device {

enum class WarnKind : uint32_t { MissingTexture = 0, MissingUsage = 1, MissingLocation = 2 };

// True the first time the (kind, model, material, index) key is seen in the process; null names count
// as no name.
bool WarnOnce(WarnKind kind, const char* model, const char* material, uint32_t index);

}  // namespace zubo::device
