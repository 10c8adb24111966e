#pragma once

#include <cstdint>
#include <memory>

#include "engine/mirel2d/mirel/base/color.h"

namespace mirel2d::hal {

class BufferSlots;
class IndexBuffer;
class OffscreenRenderTarget;
class RenderStates;
class Texture2D;
class VertexBuffer;

// Shader languages of the device: 0 Direct3D 9, 2 OpenGL ES, 3 Metal.
enum class HighLevelLanguage : int32_t {
    kHlsl = 0,
    kGlsl = 2,
    kMetal = 3,
};

// The one vertex layout: two-float position, four colour bytes, two-float texture coordinates.
inline constexpr int32_t kVertexLayoutPosition2ColorTexture = 0;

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

    // Pixels in whole numbers; the format code is passed on unchanged (render textures use 37).
    virtual std::shared_ptr<Texture2D> createTextureWithUsage(int32_t width, int32_t height, int32_t formatCode,
                                                              uint32_t usage) = 0;
    // The data is copied in.
    virtual std::shared_ptr<VertexBuffer> createVertexBuffer(const void* data, uint32_t size) = 0;
    virtual std::shared_ptr<IndexBuffer> createIndexBuffer(const void* data, uint32_t size) = 0;
    virtual std::shared_ptr<BufferSlots> createBufferSlots(int32_t vertexLayout) = 0;
    // A depth format or flags value of 0: no depth surface.
    virtual std::shared_ptr<OffscreenRenderTarget> createOffscreenRenderTarget(
        const std::shared_ptr<Texture2D>& texture, uint32_t depthFormat) = 0;
    // Null: the screen.
    virtual void setRenderTarget(const std::shared_ptr<OffscreenRenderTarget>& target) = 0;
    // count primitives (a strip of 2n vertices is 2n - 2).
    virtual void drawArrays(PrimitiveType primitive, const std::shared_ptr<BufferSlots>& slots, int32_t start,
                            int32_t count) = 0;
    // From the 16-bit index start.
    virtual void drawElements(PrimitiveType primitive, const std::shared_ptr<BufferSlots>& slots,
                              const std::shared_ptr<IndexBuffer>& indices, int32_t start, int32_t count) = 0;
};

// The process-wide device layer; null until installed. The caller keeps ownership.
Renderer* getRenderer();
void setRenderer(Renderer* renderer);

}  // namespace mirel2d::hal
