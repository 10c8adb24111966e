#pragma once

#include <cstdint>

namespace zubo::filesystem {

// The position a seek from origin (kSeekSet, kSeekCur or kSeekEnd) by offset lands on in a file
// of size bytes read up to position. False for an unknown origin or a target outside [0, size].
bool SeekTarget(int64_t offset, int32_t origin, uint32_t position, uint32_t size, uint32_t& target);

}  // namespace zubo::filesystem
