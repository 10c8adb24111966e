#pragma once

#include <cstddef>
#include <cstdint>

namespace zubo::common {

// Reflected CRC-32 (0xEDB88320); complement value at the end.
class Crc32 {
public:
    uint32_t value = 0xFFFFFFFFu;

    void Update(const void* bytes, size_t length);
};

}  // namespace zubo::common
