/*
 * Forwards texture work to the back-end texture as render commands. Uploads return at once, pixel
 * reads block until the commands are done, and the destructor leaves the back-end texture to the
 * delete queue.
 */
#include "engine/device/proxy/device_texture_proxy.h"

#include "engine/device/proxy/texture_delete_queue.h"
#include "engine/render/thread/render_thread.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::device {

// The level count comes from the caller; the rest of the description is read from the back end.
DeviceTextureProxy::DeviceTextureProxy(DeviceTexture* backend, uint32_t mipLevels)
    : DeviceTexture(backend->GetKind(), backend->GetWidth(), backend->GetHeight(), backend->GetDepth(), mipLevels,
                    backend->GetFormat(), backend->IsRenderable()),
      backend(backend) {
    backend->AddRef();
}

DeviceTextureProxy::~DeviceTextureProxy() { PushTextureDeleteQueue(backend); }

void DeviceTextureProxy::Init(std::shared_ptr<image::Pyramid> levels) {
    // The command holds its own reference, so the back-end texture lives until Init has run even
    // if the proxy goes first.
    EnqueueRenderCommand("DeviceTextureInit", [texture = RefPtr<DeviceTexture>(backend), levels = std::move(levels)] {
        texture->Init(levels);
    });
}

void DeviceTextureProxy::Update(unsigned level, unsigned x, unsigned y, unsigned z,
                                std::shared_ptr<image::SurfaceData> plane, std::shared_ptr<image::VolumeData> volume,
                                bool flag) {
    // Moving the shared pointers in keeps the pixel data alive without copying it.
    EnqueueRenderCommand("DeviceTextureUpdate",
                         [texture = backend, level, x, y, z, plane = std::move(plane), volume = std::move(volume),
                          flag] { texture->Update(level, x, y, z, plane, volume, flag); });
}

void DeviceTextureProxy::GetPixelsData(void* destination) {
    EnqueueRenderCommand("DeviceTextureGetPixelData",
                         [texture = backend, destination] { texture->GetPixelsData(destination); });
    // The destination is the caller's raw memory, so returning earlier would let it be read or
    // freed before it is written.
    FlushRenderCommands();
}

// Asks the back end directly on the calling thread, with no command queued.
std::shared_ptr<dyntex::IDynamicTexture> DeviceTextureProxy::GetDynamicTexture() {
    return backend->GetDynamicTexture();
}

DeviceTexture* BackendOf(const DeviceTexture* texture) {
    const auto* proxy = dynamic_cast<const DeviceTextureProxy*>(texture);
    return proxy != nullptr ? proxy->GetBackend() : const_cast<DeviceTexture*>(texture);
}

}  // namespace zubo::device
