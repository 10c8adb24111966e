#pragma once

#include <cstdint>

namespace zubo::gl {

// Every registry name with this value, joined by "|"; null when no enum has it. For log lines.
const char* GLEnumToString(uint32_t value);

}  // namespace zubo::gl
