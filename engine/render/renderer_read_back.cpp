// Numbered targets read back into memory: the device copies the colour out (waiting for the render thread when
// one runs), the image library converts it. Rows come top first, as the target was drawn.
#include <cstring>

#include "engine/device/device_render_surface.h"
#include "engine/device/device_render_target.h"
#include "engine/device/zubo_device.h"
#include "engine/render/d3d_device.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"

namespace zubo::render {
namespace {

// The device target whose first colour surface the device can copy out, or null. The back buffer is only
// captured asynchronously, at present.
const device::DeviceRenderTarget* ReadableTarget(const RenderTarget* target) {
    if (target == nullptr) {
        return nullptr;
    }
    if (target->GetKind() == RenderTargetKind::BackBuffer) {
        common::LogError("Not support GetBackBuffer synchronized!");
        return nullptr;
    }
    // Only applying a target builds its device target (a target not applied since it was made or since a reset has
    // nothing drawn); its colour surface changes only with a rebuild, which drops the old one.
    const device::DeviceRenderTarget* made = target->GetDeviceTarget().Get();
    if (made == nullptr || made->GetColorCount() == 0 || !made->GetColor(0) || made->GetWidth() == 0 ||
        made->GetHeight() == 0) {
        return nullptr;
    }
    // Multisampled pixels are read through the texture they resolve into.
    return made->GetColor(0)->GetMultisample() > 1 ? nullptr : made;
}

// The rectangle of the target's colour in the format; null when the image library cannot convert to it.
std::shared_ptr<image::Surface> ReadRect(device::ZuboDevice& device, const device::DeviceRenderTarget& target,
                                         unsigned x, unsigned y, unsigned width, unsigned height,
                                         image::PixelFormat format) {
    auto pixels = std::make_shared<image::Surface>(width, height, target.GetColor(0)->GetFormat(), 0);
    image::SurfaceData* data = pixels->GetData().get();
    if (data == nullptr || data->GetData() == nullptr) {
        return nullptr;
    }
    // A device that copies nothing leaves transparent black, never old heap contents.
    std::memset(data->GetData(), 0, data->GetSize());
    device.ReadBackColor(&target, pixels, x, y, width, height);
    if (pixels->GetPixelFormat() != format && !pixels->ConvertInPlace(format)) {
        return nullptr;
    }
    return pixels;
}

}  // namespace

void Renderer::ReadRenderTargetData(std::shared_ptr<image::Surface>& out, uint8_t id, uint64_t format) {
    out.reset();
    device::ZuboDevice* device = owner.GetDevice();
    const device::DeviceRenderTarget* readable = ReadableTarget(targets.GetTarget(id));
    if (device == nullptr || readable == nullptr) {
        return;
    }
    out = ReadRect(*device, *readable, 0, 0, readable->GetWidth(), readable->GetHeight(), image::PixelFormat(format));
}

uint32_t Renderer::ReadRenderTargetPixel(uint8_t id, int32_t x, int32_t y) {
    device::ZuboDevice* device = owner.GetDevice();
    const device::DeviceRenderTarget* readable = ReadableTarget(targets.GetTarget(id));
    if (device == nullptr || readable == nullptr || x < 0 || y < 0 ||
        static_cast<uint32_t>(x) >= readable->GetWidth() || static_cast<uint32_t>(y) >= readable->GetHeight()) {
        return 0;
    }
    const std::shared_ptr<image::Surface> pixel = ReadRect(
        *device, *readable, static_cast<unsigned>(x), static_cast<unsigned>(y), 1, 1, image::PixelFormat::A8R8G8B8);
    if (pixel == nullptr) {
        return 0;
    }
    // A8R8G8B8 lies in memory as B, G, R, A: one little-endian 0xAARRGGBB word.
    uint32_t argb = 0;
    std::memcpy(&argb, pixel->GetData()->GetData(), sizeof(argb));
    return argb;
}

}  // namespace zubo::render
