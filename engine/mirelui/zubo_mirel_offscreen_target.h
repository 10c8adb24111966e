#pragma once

#include <cstdint>
#include <memory>

#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::device {
class DeviceRenderSurface;
class DeviceRenderTarget;
class ZuboDevice;
}  // namespace zubo::device

namespace zubo::mirelui {

class ZuboMirelTexture2D;

// A device target over a UI texture's colour, with a depth and stencil surface of the texture's
// size when a depth format is given.
class ZuboMirelOffscreenRenderTarget final : public mirel2d::hal::OffscreenRenderTarget {
public:
    // depthFormat: an engine format (a table number or a descriptor); 0 for none.
    ZuboMirelOffscreenRenderTarget(device::ZuboDevice& device, uint32_t depthFormat);
    ~ZuboMirelOffscreenRenderTarget() override;

    // The colour surface becomes the texture's level 0, the depth surface one of its size; false
    // when the texture has no device texture or the device makes no target.
    bool setTexture(const std::shared_ptr<ZuboMirelTexture2D>& texture);
    bool hasDepthSurface() const override { return depthFormat != 0; }

    const RefPtr<device::DeviceRenderTarget>& GetTarget() const { return target; }
    const std::shared_ptr<ZuboMirelTexture2D>& GetTexture() const { return texture; }

private:
    device::ZuboDevice& device;
    uint32_t depthFormat;
    std::shared_ptr<ZuboMirelTexture2D> texture;
    RefPtr<device::DeviceRenderSurface> color;
    RefPtr<device::DeviceRenderSurface> depth;
    RefPtr<device::DeviceRenderTarget> target;
};

}  // namespace zubo::mirelui
