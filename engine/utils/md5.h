#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zubo::common {

struct Md5Context {
    uint32_t state[4];
    uint32_t count[2];  // bit count, low word first
    uint8_t buffer[64];
};

void Md5Init(Md5Context& context);
void Md5Update(Md5Context& context, const void* bytes, size_t length);
void Md5Final(Md5Context& context, uint8_t digest[16]);
// 32 lower-case hexadecimal digits.
std::string Md5ToHex(const uint8_t digest[16]);
// The digest of a file read in 1024-byte blocks, as hexadecimal; false when it cannot be read.
bool Md5File(const std::string& path, std::string& hex);

}  // namespace zubo::common
