#pragma once

#include "engine/zbdyntex/i_dynamic_texture.h"
#include "platform/d3d9/d3d9_types.h"

namespace d3d9api {
class IDirect3DDevice9;
class IDirect3DTexture9;
}  // namespace d3d9api

namespace zubo::dyntex {

class IDataProviderDX9;

// A dynamic Direct3D 9 texture that the provider fills while it is locked.
class DynamicTextureDx9 : public IDynamicTexture {
public:
    explicit DynamicTextureDx9(d3d9api::IDirect3DDevice9* device);
    ~DynamicTextureDx9() override;

    void Update() override;
    void ReleaseDeviceTexture() override;
    void SetDataProvider(const std::shared_ptr<IDataProvider>& provider) override;
    // After a device reset: the texture is made again and filled with the provider's picture, new or not.
    void Restore();

    bool IsBound() const { return provider != nullptr; }
    // Null until the first update with a picture.
    d3d9api::IDirect3DTexture9* GetTexture() const { return texture; }

private:
    void Fill();

    d3d9api::IDirect3DDevice9* device;
    std::shared_ptr<IDataProvider> bound;
    IDataProviderDX9* provider = nullptr;
    d3d9api::IDirect3DTexture9* texture = nullptr;
    d3d9api::D3DFORMAT format = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

}  // namespace zubo::dyntex
