#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zubo::fx {

using CheckCode = std::array<uint8_t, 16>;
inline constexpr size_t kCheckCodeDigits = 32;

// Hexadecimal digit pairs, high digit first, into the 16 bytes; digits below 'A' count from '0', the
// rest from 'A' - 10 (so lowercase letters are not hexadecimal). Missing digits stay 0; more than 32
// are not read.
CheckCode ParseCheckCode(std::string_view digits);

}  // namespace zubo::fx
