#pragma once

#include <cstdint>

namespace zubo::gl {

// Every registry name with this value, joined by "|"; null when no enum has it. For log lines.
const char* GLEnumToString(uint32_t value);

// The same name for a "%s" of a log line: empty when no enum has the value.
inline const char* GLEnumNameOrEmpty(uint32_t value) {
    const char* name = GLEnumToString(value);
    return name != nullptr ? name : "";
}

}  // namespace zubo::gl
