#pragma once

#include <cstdint>

namespace zubo::render {

// What the managers outside the render library hold, in bytes.
struct RendererMemoryFigures {
    uint64_t textureBytes = 0;
    // Plain vertex buffers and vertex pools; the dynamic pools apart.
    uint64_t vertexBufferBytes = 0;
    uint64_t indexBufferBytes = 0;
    uint64_t dynamicPoolBytes = 0;
};

// The managers' memory as the renderer's reports read it.
class IRendererMemory {
public:
    virtual RendererMemoryFigures GetMemoryFigures() = 0;

protected:
    ~IRendererMemory() = default;
};

}  // namespace zubo::render
