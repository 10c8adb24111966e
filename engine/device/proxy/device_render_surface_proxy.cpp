/*
 * Stands in for a back-end surface: the constructors take a reference, Init queues the real
 * initialisation, and the destructor hands the reference to ReleaseBackendResource.
 */
#include "engine/device/proxy/device_render_surface_proxy.h"

#include "engine/device/proxy/texture_delete_queue.h"
#include "engine/render/thread/render_thread.h"

namespace zubo::device {

DeviceRenderSurfaceProxy::DeviceRenderSurfaceProxy(DeviceRenderSurface* backend, uint32_t width, uint32_t height,
                                                   image::PixelFormat format, uint32_t multisample)
    : DeviceRenderSurface(width, height, format, multisample), backend(backend) {
    backend->AddRef();
}

// The base gets the texture, level and face for its own description; the back-end surface arrives
// already made.
DeviceRenderSurfaceProxy::DeviceRenderSurfaceProxy(DeviceRenderSurface* backend, const RefPtr<DeviceTexture>& texture,
                                                   uint32_t level, uint32_t face)
    : DeviceRenderSurface(texture, level, face), backend(backend) {
    backend->AddRef();
}

DeviceRenderSurfaceProxy::~DeviceRenderSurfaceProxy() {
    ReleaseBackendResource(backend, "DeleteDeviceRenderSurfaceProxy");
}

void DeviceRenderSurfaceProxy::Init() {
    // Captures the back-end pointer, not this, so the command does not touch the proxy.
    EnqueueRenderCommand("DeviceRenderSurfaceInit", [surface = backend] { surface->Init(); });
}

// A failed cast, null included, returns the argument itself; const is dropped because back-end
// calls need a mutable surface.
DeviceRenderSurface* BackendOf(const DeviceRenderSurface* surface) {
    const auto* proxy = dynamic_cast<const DeviceRenderSurfaceProxy*>(surface);
    return proxy != nullptr ? proxy->GetBackend() : const_cast<DeviceRenderSurface*>(surface);
}

}  // namespace zubo::device
