#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/base/texture_pixel_format.h"

namespace mirel2d {
class Image;
}

namespace mirel2d::hal {

class AsyncJob;
class BufferSlots;
class IndexBuffer;
class OffscreenRenderTarget;
class RenderStates;
class Shader;
class Texture2D;
class VertexBuffer;
enum class ShaderKind : int32_t;
struct Uniform;

// Shader languages of the device: 0 Direct3D 9, 2 OpenGL ES, 3 Metal.
enum class HighLevelLanguage : int32_t {
    kHlsl = 0,
    kGlsl = 2,
    kMetal = 3,
};

// Vertex layouts of buffer slots, each one slot. 0: two-float position, four colour bytes, two-float
// texture coordinates (20 bytes). 1: three-float position and two-float texture coordinates (the
// grids' meshes, 20 bytes). 2: the UI vertex V3F_C4B_T2F (24 bytes).
inline constexpr int32_t kVertexLayoutPosition2ColorTexture = 0;
inline constexpr int32_t kVertexLayoutPosition3Texture = 1;
inline constexpr int32_t kVertexLayoutPosition3ColorTexture = 2;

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
    virtual void getLimits(int32_t* maxTextureSize, int32_t* maxSamples) = 0;
    virtual bool isEngineFormatSupported(uint64_t engineFormat) = 0;
    // The toolkit's format in the engine's numbering, then as above.
    virtual bool isPixelFormatSupported(TexturePixelFormat format) = 0;
    // The device's preferred uncompressed format.
    virtual uint64_t getFallbackFormat() = 0;
    // One level; a compressed format gets its device object at its first upload.
    virtual std::shared_ptr<Texture2D> createTexture(int32_t width, int32_t height, uint64_t engineFormat) = 0;
    // Every level of the image; a format the device lacks is converted to the fallback format
    // first. Empty when it cannot be.
    virtual std::shared_ptr<Texture2D> createTextureFromImage(const Image& image) = 0;
    // The engine makes no texture straight from a file: empty.
    virtual std::shared_ptr<Texture2D> createTextureFromFile(const std::string& path) = 0;
    // One level with the usage (1: with mip levels); of the two byte orders of 8-bit RGBA the one
    // the device has.
    virtual std::shared_ptr<Texture2D> createRenderTexture(int32_t width, int32_t height, int32_t formatCode,
                                                           uint32_t usage) = 0;
    // Clear flags: 1 colour, 7 colour, depth and stencil; passed to the device unchanged.
    virtual void clear(uint32_t flags, const Color4F& color, float depth, int32_t stencil) = 0;
    // Depth range 0 to 1.
    virtual void setViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void getViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height) = 0;
    virtual void setScissor(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual std::shared_ptr<RenderStates> getRenderStates() = 0;
    virtual HighLevelLanguage getShaderLanguage() = 0;

    virtual std::shared_ptr<Shader> createShader(ShaderKind kind) = 0;
    // Fills both shaders from the first pass of the effect file; false (with a log line) when it
    // has none or does not compile.
    virtual bool createShaderWithEffectFile(const std::string& effectFile, const std::shared_ptr<Shader>& vertexShader,
                                            const std::shared_ptr<Shader>& pixelShader) = 0;
    // Compiles the pair (once) and makes it the current program.
    virtual void useProgram(const std::shared_ptr<Shader>& vertexShader,
                            const std::shared_ptr<Shader>& pixelShader) = 0;
    // Appends the pair's constants in its table's order.
    virtual void queryShaderConstantInfo(const std::shared_ptr<Shader>& vertexShader,
                                         const std::shared_ptr<Shader>& pixelShader, std::vector<Uniform>* out) = 0;
    // The three below make the pair current first; a null uniform, index 0 or null data or
    // texture does nothing.
    virtual void setUniformTexture(const std::shared_ptr<Shader>& vertexShader,
                                   const std::shared_ptr<Shader>& pixelShader, const Uniform* uniform,
                                   Texture2D* texture) = 0;
    virtual void setUniformValue(const std::shared_ptr<Shader>& vertexShader,
                                 const std::shared_ptr<Shader>& pixelShader, const Uniform* uniform,
                                 const void* data) = 0;
    virtual void getUniformValue(const std::shared_ptr<Shader>& vertexShader,
                                 const std::shared_ptr<Shader>& pixelShader, const Uniform* uniform, void* data) = 0;
    // execute on a loader thread, then finish on the main thread.
    virtual void runAsyncJob(const std::shared_ptr<AsyncJob>& job) = 0;
    virtual int32_t getVertexBufferSize() = 0;
    virtual void setVertexBufferSize(int32_t size) = 0;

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
    // The target's colour, width x height pixels of R, G, B, A bytes, into rgba in the order its
    // texture is sampled: the row at texture coordinate v = 0 (the bottom of what was drawn) first,
    // as the toolkit's render textures expect when they turn an image upright. False when it
    // cannot be read.
    virtual bool readBackColor(const std::shared_ptr<OffscreenRenderTarget>& target, int32_t width, int32_t height,
                               uint8_t* rgba) = 0;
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
