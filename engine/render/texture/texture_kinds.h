#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/texture/texture_base.h"

namespace zubo::image {
class VolumeData;
}

namespace zubo::render {

// An ordinary 2D texture: files, generated colour and empty textures, dynamic textures.
class TextureNormal : public TextureBase {
public:
    using TextureBase::TextureBase;
    uint32_t GetTextureType() override { return kTextureTypeNormal; }
    bool QueryDeferred(uint32_t, uint32_t) override { return deferred; }
    bool InitEmpty(uint32_t width, uint32_t height, image::PixelFormat format, int32_t usage, int32_t levels,
                   uint32_t unused) override;
    bool CreateColor(uint32_t width, uint32_t height, uint32_t color, image::PixelFormat format,
                     bool fullChain) override;
    bool CreateFromDynamic(const std::shared_ptr<dyntex::IDataProvider>& provider) override;
    bool CreateEmpty() override;
};

// A cube map; it keeps its device texture in a reference of its own.
class TextureCube : public TextureBase {
public:
    using TextureBase::TextureBase;
    uint32_t GetTextureType() override { return kTextureTypeCube; }
    bool QueryDeferred(uint32_t, uint32_t) override { return deferred; }
    bool InitEmpty(uint32_t width, uint32_t height, image::PixelFormat format, int32_t usage, int32_t levels,
                   uint32_t unused) override;
    bool CreateEmpty() override;
    void ReleaseResources() override { ReleaseDeviceTexture(); }
    void ReleaseDeviceTexture() override;
    void CreateDeviceTexture() override;

protected:
    RefPtr<device::DeviceTexture>& DeviceSlot() override { return cubeTexture; }

private:
    RefPtr<device::DeviceTexture> cubeTexture;
};

// A volume texture: square slices stacked in depth, in a reference of its own.
class TextureVolume : public TextureBase {
public:
    using TextureBase::TextureBase;
    uint32_t GetTextureType() override { return kTextureTypeVolume; }
    bool InitEmpty(uint32_t width, uint32_t height, image::PixelFormat format, int32_t usage, int32_t levels,
                   uint32_t unused) override;
    bool CreateEmpty() override;
    void ReleaseResources() override { ReleaseDeviceTexture(); }
    // The device texture stays; only the flag and the memory words go.
    void ReleaseDeviceTexture() override;
    // Writes the whole of level 0.
    bool WriteVolume(const std::shared_ptr<image::VolumeData>& volume);

protected:
    RefPtr<device::DeviceTexture>& DeviceSlot() override { return volumeTexture; }

private:
    RefPtr<device::DeviceTexture> volumeTexture;
    uint32_t depth = 0;
};

// A colour lookup table, built on the volume kind.
class TextureLUT : public TextureVolume {
public:
    using TextureVolume::TextureVolume;
    uint32_t GetTextureType() override { return kTextureTypeLut; }
};

// The checkerboard that stands in for a texture whose file is missing or unreadable.
class TextureLost : public TextureBase {
public:
    using TextureBase::TextureBase;
    uint32_t GetTextureType() override { return kTextureTypeLost; }
    bool IsValid() override { return false; }
    bool QueryDeferred(uint32_t, uint32_t) override { return deferred; }
};

// The white substitute handed out for an empty name.
class TextureNull : public TextureBase {
public:
    using TextureBase::TextureBase;
    uint32_t GetTextureType() override { return kTextureTypeNull; }
    bool QueryDeferred(uint32_t, uint32_t) override { return deferred; }
};

}  // namespace zubo::render
