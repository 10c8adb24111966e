#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"

namespace zubo::testing {

// A capture's pixels as RGB bytes, top row first (the capture holds B, G, R, A).
inline std::vector<uint8_t> Rgb(const image::Surface& surface) {
    const uint8_t* bytes = surface.GetData()->GetData();
    const size_t pixels = static_cast<size_t>(surface.GetWidth()) * surface.GetHeight();
    std::vector<uint8_t> out(pixels * 3);
    for (size_t i = 0; i < pixels; ++i) {
        out[i * 3] = bytes[i * 4 + 2];
        out[i * 3 + 1] = bytes[i * 4 + 1];
        out[i * 3 + 2] = bytes[i * 4];
    }
    return out;
}

}  // namespace zubo::testing
