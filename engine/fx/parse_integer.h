#pragma once

#include <cstdint>
#include <string>

namespace zubo::fx {

// An integer literal of a shader source: an optional sign, then decimal digits or "0x" and
// hexadecimal ones (a leading 0 is not octal), in 32-bit wrap-around arithmetic. Anything else is
// refused with a warning; no digits give 0.
bool ParseInteger(const std::string& text, int32_t& value);

}  // namespace zubo::fx
