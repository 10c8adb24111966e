#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/fx/pipeline_context.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"

namespace zubo::device {
class DeviceRenderTarget;
class DeviceTexture;
class ZuboDevice;
}  // namespace zubo::device

namespace zubo::fx {
struct Param;
}

namespace zubo::image {
struct PixelFormat;
}

namespace zubo::render {
class IEffectMgr;
}

namespace zubo::mirelui {

class CompiledPipeline;
class PipelineCache;
class ZuboMirelRenderStates;
struct DeviceLink;

// The UI toolkit's device layer on the engine device: every texture, buffer, shader, state, target
// and draw the toolkit makes lands on ZuboDevice (behind its proxy when the render thread runs),
// never on a graphics API of its own. Engine formats are taken as the engine's format-table numbers
// or as 64-bit descriptors alike. Shader pairs compile once into pipelines kept by the shaders'
// identities. One per process, made by the UI module; main thread only, but for the execute step of
// the jobs it runs.
class ZuboMirelRenderer final : public mirel2d::hal::Renderer {
public:
    // Without an effect manager, shaders from effect files fail.
    ZuboMirelRenderer(device::ZuboDevice& device, render::IEffectMgr* effects);
    ~ZuboMirelRenderer() override;
    ZuboMirelRenderer(const ZuboMirelRenderer&) = delete;
    ZuboMirelRenderer& operator=(const ZuboMirelRenderer&) = delete;

    void getLimits(int32_t* maxTextureSize, int32_t* maxSamples) override;
    bool isEngineFormatSupported(uint64_t engineFormat) override;
    bool isPixelFormatSupported(mirel2d::TexturePixelFormat format) override;
    uint64_t getFallbackFormat() override;
    std::shared_ptr<mirel2d::hal::Texture2D> createTexture(int32_t width, int32_t height,
                                                           uint64_t engineFormat) override;
    std::shared_ptr<mirel2d::hal::Texture2D> createTextureFromImage(const mirel2d::Image& image) override;
    std::shared_ptr<mirel2d::hal::Texture2D> createTextureFromFile(const std::string& path) override;
    // A device texture the engine made, shared with its owner; null for none.
    std::shared_ptr<mirel2d::hal::Texture2D> shareDeviceTexture(device::DeviceTexture* texture);
    // A byte order of 8-bit RGBA the device lacks becomes the other one; usage 1 gives mip levels.
    std::shared_ptr<mirel2d::hal::Texture2D> createRenderTexture(int32_t width, int32_t height, int32_t formatCode,
                                                                 uint32_t usage) override;
    void clear(uint32_t flags, const mirel2d::Color4F& color, float depth, int32_t stencil) override;
    void setViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void getViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height) override;
    void setScissor(int32_t x, int32_t y, int32_t width, int32_t height) override;
    std::shared_ptr<mirel2d::hal::RenderStates> getRenderStates() override;
    mirel2d::hal::HighLevelLanguage getShaderLanguage() override;

    std::shared_ptr<mirel2d::hal::Shader> createShader(mirel2d::hal::ShaderKind kind) override;
    bool createShaderWithEffectFile(const std::string& effectFile,
                                    const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                    const std::shared_ptr<mirel2d::hal::Shader>& pixelShader) override;
    void useProgram(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                    const std::shared_ptr<mirel2d::hal::Shader>& pixelShader) override;
    void queryShaderConstantInfo(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                 const std::shared_ptr<mirel2d::hal::Shader>& pixelShader,
                                 std::vector<mirel2d::hal::Uniform>* out) override;
    void setUniformTexture(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                           const std::shared_ptr<mirel2d::hal::Shader>& pixelShader,
                           const mirel2d::hal::Uniform* uniform, mirel2d::hal::Texture2D* texture) override;
    // The copy takes the bytes of the uniform's value type, never more than the constant holds: an
    // array constant keeps its further elements.
    void setUniformValue(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                         const std::shared_ptr<mirel2d::hal::Shader>& pixelShader, const mirel2d::hal::Uniform* uniform,
                         const void* data) override;
    void getUniformValue(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                         const std::shared_ptr<mirel2d::hal::Shader>& pixelShader, const mirel2d::hal::Uniform* uniform,
                         void* data) override;
    void runAsyncJob(const std::shared_ptr<mirel2d::hal::AsyncJob>& job) override;
    int32_t getVertexBufferSize() override { return vertexBufferSize; }
    void setVertexBufferSize(int32_t size) override { vertexBufferSize = size; }

    std::shared_ptr<mirel2d::hal::Texture2D> createTextureWithUsage(int32_t width, int32_t height, int32_t formatCode,
                                                                    uint32_t usage) override;
    std::shared_ptr<mirel2d::hal::VertexBuffer> createVertexBuffer(const void* data, uint32_t size) override;
    std::shared_ptr<mirel2d::hal::IndexBuffer> createIndexBuffer(const void* data, uint32_t size) override;
    std::shared_ptr<mirel2d::hal::BufferSlots> createBufferSlots(int32_t vertexLayout) override;
    std::shared_ptr<mirel2d::hal::OffscreenRenderTarget> createOffscreenRenderTarget(
        const std::shared_ptr<mirel2d::hal::Texture2D>& texture, uint32_t depthFormat) override;
    // Null goes back to the target that was the device's before the first off-screen one.
    void setRenderTarget(const std::shared_ptr<mirel2d::hal::OffscreenRenderTarget>& target) override;
    bool readBackColor(const std::shared_ptr<mirel2d::hal::OffscreenRenderTarget>& target, int32_t width,
                       int32_t height, uint8_t* rgba) override;
    void drawArrays(mirel2d::hal::PrimitiveType primitive, const std::shared_ptr<mirel2d::hal::BufferSlots>& slots,
                    int32_t start, int32_t count) override;
    void drawElements(mirel2d::hal::PrimitiveType primitive, const std::shared_ptr<mirel2d::hal::BufferSlots>& slots,
                      const std::shared_ptr<mirel2d::hal::IndexBuffer>& indices, int32_t start, int32_t count) override;

    // The UI's shut-down: the compiled pairs go.
    void ClearPipelines();
    size_t GetPipelineCount() const;
    device::ZuboDevice& GetDevice() const;

private:
    // The pair's pipeline, compiled on first use; null (logged once) when it does not compile.
    std::shared_ptr<CompiledPipeline> pipelineOf(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                                 const std::shared_ptr<mirel2d::hal::Shader>& pixelShader);
    // Makes the pair current and answers its constant of the uniform, a value (not a sampler) of
    // bytes it may copy; null for none.
    fx::Param* valueConstantOf(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                               const std::shared_ptr<mirel2d::hal::Shader>& pixelShader,
                               const mirel2d::hal::Uniform* uniform, uint32_t* bytes);
    // A new device texture with no pixels yet; empty when the device makes none.
    std::shared_ptr<mirel2d::hal::Texture2D> makeEmptyTexture(int32_t width, int32_t height,
                                                              const image::PixelFormat& format,
                                                              const image::PixelFormat& dataFormat, bool mipmapped);

    std::shared_ptr<DeviceLink> link;
    render::IEffectMgr* effects;
    std::shared_ptr<ZuboMirelRenderStates> states;
    std::shared_ptr<PipelineCache> pipelines;
    std::shared_ptr<CompiledPipeline> current;
    // Reused for every compile.
    fx::PipelineContext attributes;
    int32_t vertexBufferSize = 65536;
    // What the device drew into before the first off-screen target.
    const device::DeviceRenderTarget* onScreen = nullptr;
    bool offscreen = false;
};

}  // namespace zubo::mirelui
