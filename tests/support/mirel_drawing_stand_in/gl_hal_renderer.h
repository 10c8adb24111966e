#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/device/device_render_target.h"
#include "engine/device/device_texture.h"
#include "engine/device/zubo_device.h"
#include "engine/fx/param.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/renderer/hal_render_states.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"
#include "engine/utils/ref_ptr.h"
#include "tests/support/mirel_recording/recording_hal.h"

namespace zubo::device {
class DeviceTexture;
class DeviceVertexFormat;
}  // namespace zubo::device

namespace zubo::fx {
class IPipeline;
}

namespace zubo::testing {

class GlHalRenderer;

// An RGBA device texture (A8R8G8B8 on the device) made from an image's bytes.
class GlHalTexture final : public mirel2d::hal::Texture2D {
public:
    GlHalTexture(GlHalRenderer& owner, RefPtr<device::DeviceTexture> texture, int32_t width, int32_t height);

    void getSize(int32_t* width, int32_t* height) const override;
    uint32_t getFormatCode() const override { return 2; }
    void updateData(int32_t, const void*) override {}
    void updateSubData(int32_t, int32_t, int32_t, int32_t, int32_t, const void*) override {}
    void generateMipmap() override {}
    // Point or linear sampling; the wraps stay clamped.
    void setTexParameters(int32_t filter, int32_t, int32_t) override { linear = filter != 1; }
    // The device takes textures with the pipeline's parameters: the layer keeps it for the draw.
    void bind(int32_t stage) override;
    uint64_t getEngineFormat() const override { return 0; }
    const RefPtr<device::DeviceTexture>& getDeviceTexture() const { return texture; }

private:
    GlHalRenderer& owner;
    RefPtr<device::DeviceTexture> texture;
    int32_t width;
    int32_t height;
    bool linear = true;
};

// A device target over a render texture's colour, with a depth and stencil surface when asked.
class GlHalOffscreenTarget final : public RecordingOffscreenTarget {
public:
    GlHalOffscreenTarget(std::shared_ptr<mirel2d::hal::Texture2D> texture, uint32_t depthFormat,
                         RefPtr<device::DeviceRenderTarget> target)
        : RecordingOffscreenTarget(std::move(texture), depthFormat), target(std::move(target)) {}

    const RefPtr<device::DeviceRenderTarget> target;
};

// The four state groups applied to the device through the UI module's tables.
class GlHalRenderStates final : public mirel2d::hal::RenderStates {
public:
    explicit GlHalRenderStates(device::ZuboDevice& device) : device(device) {}

    void setDepthState(const mirel2d::hal::DepthStateDesc* desc) override;
    void setStencilState(const mirel2d::hal::StencilStateDesc* desc) override;
    void setBlendState(const mirel2d::hal::BlendStateDesc* desc) override;
    void setRasterState(const mirel2d::hal::RasterStateDesc* desc) override;
    mirel2d::hal::DepthStateDesc getDepthState() const override { return depth; }
    mirel2d::hal::StencilStateDesc getStencilState() const override { return stencil; }
    mirel2d::hal::BlendStateDesc getBlendState() const override { return blend; }
    mirel2d::hal::RasterStateDesc getRasterState() const override { return raster; }

private:
    device::ZuboDevice& device;
    mirel2d::hal::DepthStateDesc depth;
    mirel2d::hal::StencilStateDesc stencil;
    mirel2d::hal::BlendStateDesc blend;
    mirel2d::hal::RasterStateDesc raster;
};

// Stands in for the UI module's device layer on the engine's OpenGL device, for what the pixel
// tests draw: RGBA textures from images, render textures with their targets and read-back,
// clears, the viewport, the scissor, the four state groups, and triangle draws from buffers,
// placed on the processor by the last model-view-projection constant written. A program's kind
// is told by its vertex file and picks one of three GLSL pipelines of ours (texture and colour,
// colour, alpha test); everything else is only recorded, as the recording layer does. The
// process-wide device layer while it lives.
class GlHalRenderer final : public RecordingHalRenderer {
public:
    enum Kind { kTextured = 0, kColoured = 1, kAlphaTest = 2 };
    // A position placed in clip space, its colour and texture coordinates.
    struct ClipVertex {
        float clip[4];
        mirel2d::Color4B color;
        mirel2d::Tex2F uv;
    };

    explicit GlHalRenderer(device::ZuboDevice& device);
    ~GlHalRenderer() override;

    std::shared_ptr<mirel2d::hal::Texture2D> createTextureFromImage(const mirel2d::Image& image) override;
    // Cleared to transparent black once, so that what is never drawn reads the same every run.
    std::shared_ptr<mirel2d::hal::Texture2D> createRenderTexture(int32_t width, int32_t height, int32_t formatCode,
                                                                 uint32_t usage) override;
    std::shared_ptr<mirel2d::hal::OffscreenRenderTarget> createOffscreenRenderTarget(
        const std::shared_ptr<mirel2d::hal::Texture2D>& texture, uint32_t depthFormat) override;
    // Null goes back to the target that was current before the first off-screen one.
    void setRenderTarget(const std::shared_ptr<mirel2d::hal::OffscreenRenderTarget>& target) override;
    bool readBackColor(const std::shared_ptr<mirel2d::hal::OffscreenRenderTarget>& target, int32_t width,
                       int32_t height, uint8_t* rgba) override;
    void setUniformValue(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                         const std::shared_ptr<mirel2d::hal::Shader>& pixelShader, const mirel2d::hal::Uniform* uniform,
                         const void* data) override;
    void drawArrays(mirel2d::hal::PrimitiveType primitive, const std::shared_ptr<mirel2d::hal::BufferSlots>& slots,
                    int32_t start, int32_t count) override;
    void drawElements(mirel2d::hal::PrimitiveType primitive, const std::shared_ptr<mirel2d::hal::BufferSlots>& slots,
                      const std::shared_ptr<mirel2d::hal::IndexBuffer>& indices, int32_t start, int32_t count) override;
    // A triangle list, the texture of unit 0 sampled for the kinds that have one.
    void drawClipTriangles(Kind kind, const std::vector<ClipVertex>& vertices);
    void clear(uint32_t flags, const mirel2d::Color4F& color, float depth, int32_t stencil) override;
    void setViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void setScissor(int32_t x, int32_t y, int32_t width, int32_t height) override;
    std::shared_ptr<mirel2d::hal::RenderStates> getRenderStates() override { return deviceStates; }

    device::ZuboDevice& getDevice() const { return device; }
    // What the last bind put on the sampler stage; empty when nothing did.
    const RefPtr<device::DeviceTexture>& getBoundTexture(int32_t stage) const;
    void bindTexture(int32_t stage, const RefPtr<device::DeviceTexture>& texture);

private:
    struct Pipeline {
        std::shared_ptr<fx::IPipeline> pipeline;
        fx::ParamList params;
    };
    // The vertices of the buffer's records by the slots' layout, as a triangle list.
    std::vector<ClipVertex> placed(const std::shared_ptr<mirel2d::hal::BufferSlots>& slots,
                                   const std::vector<uint32_t>& order) const;
    Kind currentKind() const;

    device::ZuboDevice& device;
    std::array<RefPtr<device::DeviceTexture>, 4> boundTextures;
    std::shared_ptr<GlHalRenderStates> deviceStates;
    std::array<Pipeline, 3> pipelines;
    device::DeviceVertexFormat* format = nullptr;
    mirel2d::Mat4 modelViewProjection;
    const device::DeviceRenderTarget* screen = nullptr;
    bool offscreen = false;
};

}  // namespace zubo::testing
