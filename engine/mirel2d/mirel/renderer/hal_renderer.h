#pragma once

#include <cstdint>
#include <memory>

#include "engine/mirel2d/mirel/base/color.h"

namespace mirel2d::hal {

class RenderStates;

// Shader languages of the device: 0 Direct3D 9, 2 OpenGL ES, 3 Metal.
enum class HighLevelLanguage : int32_t {
    kHlsl = 0,
    kGlsl = 2,
    kMetal = 3,
};

// Primitive codes of the draws.
enum class PrimitiveType : int32_t {
    kPoints = 0,
    kLines = 1,
    kTriangles = 3,
    kTriangleStrip = 4,
};

// The device layer the toolkit draws through; it never reaches a graphics API itself. One per
// process, installed by the engine's UI module (or a test). Main thread only.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Clear flags: 1 colour, 7 colour, depth and stencil; passed to the device unchanged.
    virtual void clear(uint32_t flags, const Color4F& color, float depth, int32_t stencil) = 0;
    // Depth range 0 to 1.
    virtual void setViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void setScissor(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual std::shared_ptr<RenderStates> getRenderStates() = 0;
    virtual HighLevelLanguage getShaderLanguage() = 0;
};

// The process-wide device layer; null until installed. The caller keeps ownership.
Renderer* getRenderer();
void setRenderer(Renderer* renderer);

}  // namespace mirel2d::hal
