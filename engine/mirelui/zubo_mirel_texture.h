#pragma once

#include <cstdint>
#include <memory>

#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/utils/ref_ptr.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::device {
class DeviceTexture;
class ZuboDevice;
}  // namespace zubo::device

namespace zubo::fx {
class States;
}

namespace zubo::image {
class Pyramid;
}

namespace zubo::mirelui {

struct DeviceLink;

// A UI texture on the engine device: the device texture, the sampler block it is drawn with and
// its size. A compressed texture has no device texture until its first upload, and each upload
// makes it anew; uploads of an 8-bit RGBA texture the device holds in the other byte order are
// swapped on the way in.
class ZuboMirelTexture2D final : public mirel2d::hal::Texture2D {
public:
    // dataFormat: what uploads hold; the texture's own format or the other RGBA byte order.
    ZuboMirelTexture2D(std::shared_ptr<DeviceLink> link, RefPtr<device::DeviceTexture> texture,
                       image::PixelFormat dataFormat);
    // A compressed texture waiting for its data.
    ZuboMirelTexture2D(std::shared_ptr<DeviceLink> link, int32_t width, int32_t height, image::PixelFormat format);
    ~ZuboMirelTexture2D() override;

    void getSize(int32_t* width, int32_t* height) const override;
    // The format's number in the engine's format table.
    uint32_t getFormatCode() const override;
    void updateData(int32_t level, const void* data) override;
    void updateSubData(int32_t level, int32_t x, int32_t y, int32_t width, int32_t height, const void* data) override;
    void generateMipmap() override {}
    void setTexParameters(int32_t filter, int32_t wrapS, int32_t wrapT) override;
    // The device texture (none for a compressed one not fed yet) and the sampler block on the stage.
    void bind(int32_t stage) override;
    uint64_t getEngineFormat() const override;

    const RefPtr<device::DeviceTexture>& GetDeviceTexture() const { return texture; }
    // The number of the device texture the texture holds: never given to another, and new each time
    // an upload makes a new device texture; 0 while it holds none.
    uint32_t GetDeviceTextureId() const { return texture ? deviceTextureId : 0; }
    const fx::States& GetSamplerBlock() const { return *sampler; }

    // A device texture of the levels in a format the device takes: their own, else the device's
    // fallback format (with a warning); empty, logged, when they cannot be converted.
    static RefPtr<device::DeviceTexture> MakeDeviceTexture(device::ZuboDevice& device,
                                                           std::shared_ptr<image::Pyramid> levels);

private:
    void rebuildCompressed(const void* data);

    std::shared_ptr<DeviceLink> link;
    RefPtr<device::DeviceTexture> texture;
    std::shared_ptr<fx::States> sampler;
    int32_t width;
    int32_t height;
    image::PixelFormat format;
    image::PixelFormat dataFormat;
    uint32_t deviceTextureId;
};

}  // namespace zubo::mirelui
