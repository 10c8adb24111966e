#include "tests/support/mirel_drawing_stand_in/gl_hal_renderer.h"

#include <cstring>
#include <vector>

#include "engine/device/device_records.h"
#include "engine/device/device_texture.h"
#include "engine/device/render_states.h"
#include "engine/math3d/color.h"
#include "engine/math3d/rect.h"
#include "engine/mirel2d/mirel/base/texture_pixel_format.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirelui/hal_state_tables.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"

namespace zubo::testing {

GlHalTexture::GlHalTexture(GlHalRenderer& owner, RefPtr<device::DeviceTexture> texture, int32_t width, int32_t height)
    : owner(owner), texture(std::move(texture)), width(width), height(height) {}

void GlHalTexture::getSize(int32_t* outWidth, int32_t* outHeight) const {
    *outWidth = width;
    *outHeight = height;
}

void GlHalTexture::bind(int32_t stage) {
    device::ZuboDevice& device = owner.getDevice();
    const unsigned sampler = static_cast<unsigned>(stage);
    const unsigned filter = linear ? 1u : 0u;
    device.ApplySamplerState(sampler, device::kSsMinFilter, filter);
    device.ApplySamplerState(sampler, device::kSsMagFilter, filter);
    device.ApplySamplerState(sampler, device::kSsMipFilter, 0);
    device.ApplySamplerState(sampler, device::kSsAddressU, 3);
    device.ApplySamplerState(sampler, device::kSsAddressV, 3);
    owner.bindTexture(stage, texture);
}

void GlHalRenderStates::setDepthState(const mirel2d::hal::DepthStateDesc* desc) {
    if (desc != nullptr) {
        depth = *desc;
    }
    device.ApplyRenderStateBlock(*mirelui::DepthStateBlock(depth));
}

void GlHalRenderStates::setStencilState(const mirel2d::hal::StencilStateDesc* desc) {
    if (desc != nullptr) {
        stencil = *desc;
    }
    device.ApplyRenderStateBlock(*mirelui::StencilStateBlock(stencil));
}

void GlHalRenderStates::setBlendState(const mirel2d::hal::BlendStateDesc* desc) {
    if (desc != nullptr) {
        blend = *desc;
    }
    device.ApplyRenderStateBlock(*mirelui::BlendStateBlock(blend));
}

void GlHalRenderStates::setRasterState(const mirel2d::hal::RasterStateDesc* desc) {
    if (desc != nullptr) {
        raster = *desc;
    }
    device.ApplyRenderStateBlock(*mirelui::RasterStateBlock(raster));
}

GlHalRenderer::GlHalRenderer(device::ZuboDevice& device)
    : device(device), deviceStates(std::make_shared<GlHalRenderStates>(device)) {}

std::shared_ptr<mirel2d::hal::Texture2D> GlHalRenderer::createTextureFromImage(const mirel2d::Image& image) {
    const auto format = image.getRenderFormat();
    if (format != mirel2d::TexturePixelFormat::RGBA8888 && format != mirel2d::TexturePixelFormat::BGRA8888) {
        return nullptr;
    }
    const auto width = static_cast<unsigned>(image.getWidth());
    const auto height = static_cast<unsigned>(image.getHeight());
    auto surface = std::make_shared<image::Surface>(width, height, image::PixelFormat::A8R8G8B8, 0);
    const uint32_t pitch = surface->GetData()->GetPitch();
    const bool swap = format == mirel2d::TexturePixelFormat::RGBA8888;
    for (unsigned row = 0; row < height; ++row) {
        const unsigned char* from = image.getData() + static_cast<size_t>(row) * width * 4;
        uint8_t* to = surface->GetData()->GetData() + static_cast<size_t>(row) * pitch;
        for (unsigned x = 0; x < width; ++x) {
            // The device holds B, G, R, A.
            to[x * 4] = from[x * 4 + (swap ? 2 : 0)];
            to[x * 4 + 1] = from[x * 4 + 1];
            to[x * 4 + 2] = from[x * 4 + (swap ? 0 : 2)];
            to[x * 4 + 3] = from[x * 4 + 3];
        }
    }
    RefPtr<device::DeviceTexture> texture(device.CreateTexture(static_cast<unsigned>(device::TextureKind::Texture2D),
                                                               width, height, 1, false, image::PixelFormat::A8R8G8B8,
                                                               false));
    texture->Init(std::make_shared<image::Pyramid>(std::vector<std::shared_ptr<image::Mipmap>>{surface}, 0));
    return std::make_shared<GlHalTexture>(*this, std::move(texture), static_cast<int32_t>(width),
                                          static_cast<int32_t>(height));
}

const RefPtr<device::DeviceTexture>& GlHalRenderer::getBoundTexture(int32_t stage) const {
    static const RefPtr<device::DeviceTexture> kNone;
    return stage >= 0 && stage < static_cast<int32_t>(boundTextures.size()) ? boundTextures[static_cast<size_t>(stage)]
                                                                            : kNone;
}

void GlHalRenderer::bindTexture(int32_t stage, const RefPtr<device::DeviceTexture>& texture) {
    if (stage >= 0 && stage < static_cast<int32_t>(boundTextures.size())) {
        boundTextures[static_cast<size_t>(stage)] = texture;
    }
}

void GlHalRenderer::clear(uint32_t flags, const mirel2d::Color4F& color, float depth, int32_t stencil) {
    RecordingHalRenderer::clear(flags, color, depth, stencil);
    device.Clear(flags, math3d::Color{color.r, color.g, color.b, color.a}, depth, static_cast<unsigned>(stencil));
}

void GlHalRenderer::setViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    RecordingHalRenderer::setViewport(x, y, width, height);
    device::Viewport viewport;
    viewport.left = x;
    viewport.top = y;
    viewport.right = x + width;
    viewport.bottom = y + height;
    viewport.minDepth = 0.0f;
    viewport.maxDepth = 1.0f;
    device.SetViewPort(viewport);
}

void GlHalRenderer::setScissor(int32_t x, int32_t y, int32_t width, int32_t height) {
    RecordingHalRenderer::setScissor(x, y, width, height);
    device.SetScissorRect(math3d::_Rect<int>{x, y, x + width, y + height});
}

}  // namespace zubo::testing
