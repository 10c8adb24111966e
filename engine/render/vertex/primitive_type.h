#pragma once

#include <cstdint>

#include "engine/device/device_records.h"

namespace zubo::render {

// Any code outside 0 to 5 is drawn as a point list.
inline device::PrimitiveType ToDevicePrimitive(uint32_t type) {
    return type <= 5 ? static_cast<device::PrimitiveType>(type) : device::PrimitiveType::PointList;
}

// Indices that n primitives of the type take.
inline uint32_t IndexCountOf(uint32_t type, uint32_t primitives) {
    switch (ToDevicePrimitive(type)) {
        case device::PrimitiveType::LineList:
            return 2 * primitives;
        case device::PrimitiveType::LineStrip:
            return primitives + 1;
        case device::PrimitiveType::TriangleList:
            return 3 * primitives;
        case device::PrimitiveType::TriangleStrip:
        case device::PrimitiveType::TriangleFan:
            return primitives + 2;
        case device::PrimitiveType::PointList:
            break;
    }
    return primitives;
}

}  // namespace zubo::render
