/*
 * Pairs a description built from surface proxies with a back-end target that does the work. The
 * constructor takes a reference, Init is queued, and the destructor gives the reference up through
 * ReleaseBackendResource.
 */
#include "engine/device/proxy/device_render_target_proxy.h"

#include "engine/device/device_render_surface.h"
#include "engine/device/proxy/texture_delete_queue.h"
#include "engine/render/thread/render_thread.h"

namespace zubo::device {

DeviceRenderTargetProxy::DeviceRenderTargetProxy(DeviceRenderTarget* backend, const RefPtr<DeviceRenderSurface>* colors,
                                                 unsigned count, RefPtr<DeviceRenderSurface> depth,
                                                 RefPtr<DeviceRenderSurface> depthSecond)
    : DeviceRenderTarget(colors, count, std::move(depth), std::move(depthSecond)), backend(backend) {
    backend->AddRef();
}

DeviceRenderTargetProxy::~DeviceRenderTargetProxy() { ReleaseBackendResource(backend, "DeleteDeviceRenderTarget"); }

void DeviceRenderTargetProxy::Init() {
    // Returning from Init does not mean the back-end target is ready; only commands queued later
    // may count on it.
    EnqueueRenderCommand("DeviceRenderTargetInit", [target = backend] { target->Init(); });
}

// Lets callers pass either kind of target; the cast yields null for a non-proxy.
DeviceRenderTarget* BackendOf(const DeviceRenderTarget* target) {
    const auto* proxy = dynamic_cast<const DeviceRenderTargetProxy*>(target);
    return proxy != nullptr ? proxy->GetBackend() : const_cast<DeviceRenderTarget*>(target);
}

}  // namespace zubo::device
