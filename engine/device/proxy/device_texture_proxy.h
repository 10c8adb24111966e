#pragma once

#include <memory>

#include "engine/device/device_texture.h"

namespace zubo::device {

// A texture whose back-end texture is filled only through render commands. It may be released on any
// thread: its back-end texture then waits in the delete queue for the main thread's next drain.
class DeviceTextureProxy final : public DeviceTexture {
public:
    // Takes a reference to the back-end texture and its description, with the given level count.
    DeviceTextureProxy(DeviceTexture* backend, uint32_t mipLevels);
    ~DeviceTextureProxy() override;

    void Init(std::shared_ptr<image::Pyramid> levels) override;
    void Update(unsigned level, unsigned x, unsigned y, unsigned z, std::shared_ptr<image::SurfaceData> plane,
                std::shared_ptr<image::VolumeData> volume, bool flag) override;
    // Waits for the render thread, so the destination is filled on return.
    void GetPixelsData(void* destination) override;
    std::shared_ptr<dyntex::IDynamicTexture> GetDynamicTexture() override;

    DeviceTexture* GetBackend() const { return backend; }

private:
    DeviceTexture* backend;
};

// The back-end texture of a proxy; other textures and null pass unchanged.
DeviceTexture* BackendOf(const DeviceTexture* texture);

}  // namespace zubo::device
