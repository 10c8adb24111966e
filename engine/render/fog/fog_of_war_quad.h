#pragma once

#include <array>
#include <cstdint>

namespace zubo::device {
struct DeviceCaps;
}

namespace zubo::render {

// One vertex of the full-screen fog quad: position, diffuse colour and one uv pair (24 bytes).
struct FogQuadVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t color = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;
    bool operator==(const FogQuadVertex&) const = default;
};

// Top-left, top-right, bottom-right, bottom-left. A device whose pixel centres lie on whole
// coordinates gets the corners moved by half a pixel of a 256-pixel quad (1/512); one whose texture
// rows start at the bottom reads v upside down.
std::array<FogQuadVertex, 4> FogOfWarQuadVertices(bool halfPixelOffset, bool flippedRows);
std::array<FogQuadVertex, 4> FogOfWarQuadVertices(const device::DeviceCaps& caps);

}  // namespace zubo::render
