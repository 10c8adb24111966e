#pragma once

#include "engine/device/device_render_target.h"

namespace zubo::device {

// A render target whose back-end target is made ready and released only through render commands. It
// keeps the surface proxies it was made of; the back-end target holds their back-end surfaces.
class DeviceRenderTargetProxy final : public DeviceRenderTarget {
public:
    // Takes a reference to the back-end target.
    DeviceRenderTargetProxy(DeviceRenderTarget* backend, const RefPtr<DeviceRenderSurface>* colors, unsigned count,
                            RefPtr<DeviceRenderSurface> depth, RefPtr<DeviceRenderSurface> depthSecond);
    ~DeviceRenderTargetProxy() override;

    void Init() override;

    DeviceRenderTarget* GetBackend() const { return backend; }

private:
    DeviceRenderTarget* backend;
};

// The back-end target of a proxy; other targets and null pass unchanged.
DeviceRenderTarget* BackendOf(const DeviceRenderTarget* target);

}  // namespace zubo::device
