#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zubo::common {

inline constexpr uint32_t kNameHashSeed = 0x9747b28c;

// The published 32-bit MurmurHash3; writes 4 bytes to out.
void MurmurHash3_x86_32(const void* key, int length, uint32_t seed, void* out);

// The engine's name hash.
uint32_t HashString(const char* text);
uint32_t HashBuffer(const void* bytes, size_t length);
uint32_t HashStdString(const std::string& text);

// h = h * 33 + byte (as signed char), from 5381.
uint32_t HashDjb(const void* bytes, size_t length);

}  // namespace zubo::common
