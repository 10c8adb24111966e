#pragma once

#include <array>
#include <cstdint>

#include "engine/utils/block_pool.h"

namespace zubo::render {

// The pool of one pooled storage size: 32 to 128 in steps of 16, 256, 512 and 1024 bytes.
template <uint32_t Size>
using ParamStoragePool = BlockPool<std::array<uint8_t, Size>, 256, 16>;

}  // namespace zubo::render
