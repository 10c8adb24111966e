/*
 * Keeps one Direct3D 9 texture filled with the current picture of a data provider. Binding a
 * provider picks the format for textures created from then on; Update copies when the provider
 * reports a change, while Restore copies whenever one is bound. Both go through the same fill
 * step, which creates the texture on demand, locks it and lets the provider write straight into
 * the locked memory. The texture lives in the default pool, so it must be released before a device
 * reset.
 */
#include "engine/d3d9device/dynamic_texture_dx9.h"

#include "engine/zbdyntex/dyntex_log.h"
#include "engine/zbdyntex/i_data_provider.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_texture.h"

namespace zubo::dyntex {

DynamicTextureDx9::DynamicTextureDx9(d3d9api::IDirect3DDevice9* device) : device(device) {}

DynamicTextureDx9::~DynamicTextureDx9() { ReleaseDeviceTexture(); }

void DynamicTextureDx9::SetDataProvider(const std::shared_ptr<IDataProvider>& candidate) {
    auto* dx9 = dynamic_cast<IDataProviderDX9*>(candidate.get());
    if (dx9 == nullptr) {
        DynamicTextureLog("DynamicTextureDx9 can only bind to DataProviderDX9");
        return;
    }
    const image::PixelFormat pixelFormat = dx9->GetPixelFormat();
    const d3d9api::D3DFORMAT d3dFormat = image::D3DFormatFromPixelFormat(pixelFormat);
    if (d3dFormat == 0) {
        DynamicTextureLog("Unsupport d3d format %s", image::GetPixelFormatName(pixelFormat).c_str());
        return;
    }
    // A refused candidate returns above, so the earlier binding stays. bound owns the object that
    // the raw pointer in provider refers to, so both must change together.
    bound = candidate;
    provider = dx9;
    format = d3dFormat;
}

void DynamicTextureDx9::Update() {
    if (provider == nullptr || !provider->IsDirty()) {
        return;
    }
    Fill();
}

void DynamicTextureDx9::Restore() {
    if (provider != nullptr) {
        Fill();
    }
}

void DynamicTextureDx9::Fill() {
    // Read once: the provider's size may change on another thread at any time.
    const uint32_t newWidth = provider->GetWidth();
    const uint32_t newHeight = provider->GetHeight();
    if (texture != nullptr && (newWidth != width || newHeight != height)) {
        ReleaseDeviceTexture();
    }
    if (texture == nullptr) {
        width = newWidth;
        height = newHeight;
        if (d3d9api::FAILED(device->CreateTexture(width, height, 1, d3d9api::D3DUSAGE_DYNAMIC, format,
                                                  d3d9api::D3DPOOL_DEFAULT, &texture, nullptr))) {
            texture = nullptr;
            DynamicTextureLog("(%s:%d): Create Dynamic Texture Failed", __FILE_NAME__, __LINE__);
            return;
        }
    }
    d3d9api::D3DLOCKED_RECT locked{};
    if (d3d9api::FAILED(texture->LockRect(0, &locked, nullptr, d3d9api::D3DLOCK_DISCARD))) {
        DynamicTextureLog("(%s:%d): LockRect Failed", __FILE_NAME__, __LINE__);
        return;
    }
    // Rows must be stepped by the pitch, which can exceed the bytes of one row. The size passed is
    // the one the texture was created with, since a fresh reading could overrun the locked memory.
    provider->Fill(locked.pBits, static_cast<uint32_t>(locked.Pitch), width, height);
    texture->UnlockRect(0);
}

void DynamicTextureDx9::ReleaseDeviceTexture() {
    if (texture != nullptr) {
        texture->Release();
        texture = nullptr;
    }
}

}  // namespace zubo::dyntex
