#pragma once

#include <cstdint>
#include <cstring>

namespace zubo::render {

// The 28 bytes of a vertex already in screen pixels: the transformed position (x, y, z, 1), the
// device colour and one pair of texture coordinates.
inline constexpr uint32_t kScreenVertexBytes = 28;

inline void WriteScreenVertex(uint8_t* at, float x, float y, float z, uint32_t color, float u, float v) {
    const float position[4] = {x, y, z, 1.0f};
    std::memcpy(at, position, sizeof(position));
    std::memcpy(at + 16, &color, sizeof(color));
    const float uv[2] = {u, v};
    std::memcpy(at + 20, uv, sizeof(uv));
}

}  // namespace zubo::render
