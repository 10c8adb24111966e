#pragma once

#include <cstdint>

namespace zubo::render {

// Per-instance records of one kind (7, 8 or 10), laid out back to back.
struct InstanceBuffer {
    uint32_t kind = 0;
    const uint8_t* records = nullptr;
    uint32_t recordCount = 0;
};

}  // namespace zubo::render
