#include "platform/d3d9/d3d9_device.h"

#include "platform/d3d9/d3d9_texture.h"

namespace d3d9api {

namespace {

// Bytes per pixel of the formats textures can have here; 0 for any other.
UINT BytesPerPixel(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8:
        case D3DFMT_L8:
            return 1;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_A8L8:
            return 2;
        case D3DFMT_R8G8B8:
            return 3;
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A8B8G8R8:
        case D3DFMT_X8B8G8R8:
            return 4;
        default:
            return 0;
    }
}

// The largest side a texture may have.
constexpr UINT kMaxTextureSize = 16384;

}  // namespace

HRESULT IDirect3DDevice9::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool, IDirect3DTexture9** texture, void* sharedHandle) {
    if (texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    const UINT bytesPerPixel = BytesPerPixel(format);
    if (width == 0 || height == 0 || width > kMaxTextureSize || height > kMaxTextureSize || levels != 1 ||
        pool != D3DPOOL_DEFAULT || sharedHandle != nullptr || bytesPerPixel == 0) {
        return D3DERR_INVALIDCALL;
    }
    *texture = new IDirect3DTexture9(width, height, levels, usage, format, bytesPerPixel);
    return D3D_OK;
}

}  // namespace d3d9api
