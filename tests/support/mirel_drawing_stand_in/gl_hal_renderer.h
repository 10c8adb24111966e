#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/device/device_texture.h"
#include "engine/device/zubo_device.h"
#include "engine/mirel2d/mirel/renderer/hal_render_states.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/utils/ref_ptr.h"
#include "tests/support/mirel_recording/recording_hal.h"

namespace zubo::device {
class DeviceTexture;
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

private:
    GlHalRenderer& owner;
    RefPtr<device::DeviceTexture> texture;
    int32_t width;
    int32_t height;
    bool linear = true;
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
// tests draw: RGBA textures from images, clears, the viewport, the scissor and the four state
// groups; programs and everything else are only recorded, as the recording layer does. The
// process-wide device layer while it lives.
class GlHalRenderer final : public RecordingHalRenderer {
public:
    explicit GlHalRenderer(device::ZuboDevice& device);

    std::shared_ptr<mirel2d::hal::Texture2D> createTextureFromImage(const mirel2d::Image& image) override;
    void clear(uint32_t flags, const mirel2d::Color4F& color, float depth, int32_t stencil) override;
    void setViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void setScissor(int32_t x, int32_t y, int32_t width, int32_t height) override;
    std::shared_ptr<mirel2d::hal::RenderStates> getRenderStates() override { return deviceStates; }

    device::ZuboDevice& getDevice() const { return device; }
    // What the last bind put on the sampler stage; empty when nothing did.
    const RefPtr<device::DeviceTexture>& getBoundTexture(int32_t stage) const;
    void bindTexture(int32_t stage, const RefPtr<device::DeviceTexture>& texture);

private:
    device::ZuboDevice& device;
    std::array<RefPtr<device::DeviceTexture>, 4> boundTextures;
    std::shared_ptr<GlHalRenderStates> deviceStates;
};

}  // namespace zubo::testing
