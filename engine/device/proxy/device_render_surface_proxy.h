#pragma once

#include "engine/device/device_render_surface.h"

namespace zubo::device {

// A render surface whose back-end surface is made ready and released only through render commands.
class DeviceRenderSurfaceProxy final : public DeviceRenderSurface {
public:
    // Each takes a reference to the back-end surface; the second keeps the texture proxy it is a level of.
    DeviceRenderSurfaceProxy(DeviceRenderSurface* backend, uint32_t width, uint32_t height, image::PixelFormat format,
                             uint32_t multisample);
    DeviceRenderSurfaceProxy(DeviceRenderSurface* backend, const RefPtr<DeviceTexture>& texture, uint32_t level,
                             uint32_t face);
    ~DeviceRenderSurfaceProxy() override;

    void Init() override;

    DeviceRenderSurface* GetBackend() const { return backend; }

private:
    DeviceRenderSurface* backend;
};

// The back-end surface of a proxy; other surfaces and null pass unchanged.
DeviceRenderSurface* BackendOf(const DeviceRenderSurface* surface);

}  // namespace zubo::device
