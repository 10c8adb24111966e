/*
 * Builds a device render target over the top level of a UI texture, with a depth surface when a
 * depth format was given, by remaking the colour surface, the depth surface and the target in that
 * order in a single call.
 */
#include "engine/mirelui/zubo_mirel_offscreen_target.h"

#include "engine/device/device_render_surface.h"
#include "engine/device/device_render_target.h"
#include "engine/device/device_texture.h"
#include "engine/device/zubo_device.h"
#include "engine/mirelui/engine_formats.h"
#include "engine/mirelui/zubo_mirel_texture.h"

namespace zubo::mirelui {

ZuboMirelOffscreenRenderTarget::ZuboMirelOffscreenRenderTarget(device::ZuboDevice& device, uint32_t depthFormat)
    : device(device), depthFormat(depthFormat) {}

ZuboMirelOffscreenRenderTarget::~ZuboMirelOffscreenRenderTarget() = default;

bool ZuboMirelOffscreenRenderTarget::setTexture(const std::shared_ptr<ZuboMirelTexture2D>& given) {
    // All three are dropped before the new texture is checked, so GetTarget() is empty after a
    // false return and no target of an earlier texture is left here.
    target.Reset();
    depth.Reset();
    color.Reset();
    texture = given;
    if (!texture || !texture->GetDeviceTexture()) {
        return false;
    }
    device::DeviceTexture* colourTexture = texture->GetDeviceTexture().Get();
    color = RefPtr<device::DeviceRenderSurface>(device.CreateRenderSurface(colourTexture, 0, 0));
    if (!color) {
        return false;
    }
    color->Init();
    if (depthFormat != 0) {
        // Depth takes the colour surface's size and multisampling, as surfaces bound together have
        // to agree in them.
        depth = RefPtr<device::DeviceRenderSurface>(device.CreateRenderSurface(
            colourTexture->GetWidth(), colourTexture->GetHeight(), EngineFormat(depthFormat), color->GetMultisample()));
        if (depth) {
            depth->Init();
        }
    }
    target = RefPtr<device::DeviceRenderTarget>(device.CreateRenderTarget(&color, 1, depth, {}));
    if (target) {
        target->Init();
    }
    return static_cast<bool>(target);
}

}  // namespace zubo::mirelui
