#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zubo::common {

// The engine's text codec for bytes kept in description files: standard Base64 ("A-Z a-z 0-9 + /",
// "=" padding). White space is skipped; decoding stops at the first "=" or character outside the
// alphabet, and a last group too short for a whole byte gives nothing more.
std::vector<uint8_t> DecodeText(const char* text, size_t length);

}  // namespace zubo::common
