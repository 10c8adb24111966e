#pragma once

#include <memory>

#include "engine/device/device_texture.h"
#include "platform/d3d9/d3d9_types.h"

namespace d3d9api {
class IDirect3DBaseTexture9;
class IDirect3DDevice9;
}  // namespace d3d9api

namespace zubo::image {
class Mipmap;
}

namespace zubo::dyntex {
class DynamicTextureDx9;
}

namespace zubo::device {

// A 2D, volume or cube texture in the managed pool, or a renderable one in the default pool; renderable textures
// are listed for device loss, and come back empty with their description after a reset.
class D3D9Texture : public DeviceTexture {
public:
    D3D9Texture(d3d9api::IDirect3DDevice9* device, TextureKind kind, uint32_t width, uint32_t height, uint32_t depth,
                uint32_t mipLevels, image::PixelFormat format, bool renderable);
    ~D3D9Texture() override;

    void Init(std::shared_ptr<image::Pyramid> levels) override;
    void Update(unsigned level, unsigned x, unsigned y, unsigned z, std::shared_ptr<image::SurfaceData> plane,
                std::shared_ptr<image::VolumeData> volume, bool flag) override;
    void GetPixelsData(void*) override {}
    std::shared_ptr<dyntex::IDynamicTexture> GetDynamicTexture() override { return nullptr; }
    // The API texture to bind; null for kinds this back end cannot bind.
    virtual d3d9api::IDirect3DBaseTexture9* GetHandle() const;
    void OnLostDevice() override;
    void OnResetDevice() override;

protected:
    // Dynamic textures keep their API texture elsewhere and are listed without being renderable.
    D3D9Texture(d3d9api::IDirect3DDevice9* device, uint32_t width, uint32_t height, image::PixelFormat format);

    d3d9api::IDirect3DBaseTexture9* texture = nullptr;
    d3d9api::IDirect3DDevice9* device;
    d3d9api::D3DPOOL pool = 0;
    d3d9api::DWORD usage = 0;

private:
    void Upload2D(const image::Pyramid& levels);
    void Upload3D(const image::Pyramid& levels);
    void UploadCube(const image::Pyramid& levels);
    void Update2D(unsigned level, unsigned x, unsigned y, unsigned face, const image::SurfaceData& plane);
    void Update3D(unsigned level, unsigned x, unsigned y, unsigned z, const image::VolumeData& volume);
};

// A texture fed by a data provider; its API texture belongs to the dynamic-texture object, which gives it up when
// the device is lost and makes it again, filled, when the device is back.
class D3D9DynamicTexture final : public D3D9Texture {
public:
    D3D9DynamicTexture(d3d9api::IDirect3DDevice9* device, std::shared_ptr<dyntex::DynamicTextureDx9> dynamic,
                       uint32_t width, uint32_t height, image::PixelFormat format);

    void Init(std::shared_ptr<image::Pyramid>) override {}
    std::shared_ptr<dyntex::IDynamicTexture> GetDynamicTexture() override;
    d3d9api::IDirect3DBaseTexture9* GetHandle() const override;
    void OnLostDevice() override;
    void OnResetDevice() override;

private:
    std::shared_ptr<dyntex::DynamicTextureDx9> dynamic;
};

}  // namespace zubo::device
