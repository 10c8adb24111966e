#pragma once

#include <cstdint>

namespace zubo::render {

// Hexadecimal digits of either case; any other character counts as 0, and only the last 16
// characters reach the result.
uint64_t ParseHex64(const char* text);

}  // namespace zubo::render
