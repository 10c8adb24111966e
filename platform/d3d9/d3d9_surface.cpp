#include "platform/d3d9/d3d9_surface.h"

namespace d3d9api {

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
        case D3DFMT_D16:
        case D3DFMT_D15S1:
            return 2;
        case D3DFMT_R8G8B8:
            return 3;
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A8B8G8R8:
        case D3DFMT_X8B8G8R8:
        case D3DFMT_D32:
        case D3DFMT_D24S8:
        case D3DFMT_D24X8:
        case D3DFMT_D24X4S4:
        case D3DFMT_INTZ:
            return 4;
        default:
            return 0;
    }
}

bool RectInside(const RECT* rect, UINT width, UINT height, RECT* out) {
    if (rect == nullptr) {
        *out = RECT{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
        return true;
    }
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
        static_cast<UINT>(rect->right) > width || static_cast<UINT>(rect->bottom) > height) {
        return false;
    }
    *out = *rect;
    return true;
}

IDirect3DSurface9::IDirect3DSurface9(const D3DSURFACE_DESC& desc, bool lockable,
                                     std::shared_ptr<std::atomic<int>> defaultPool)
    : desc(desc),
      lockable(lockable),
      mark(std::move(defaultPool)),
      bytesPerPixel(BytesPerPixel(desc.Format)),
      pitch((desc.Width * bytesPerPixel + 3u) & ~3u),
      pixels(pitch == 0 ? nullptr : new uint8_t[static_cast<size_t>(pitch) * desc.Height]()) {}

HRESULT IDirect3DSurface9::GetDesc(D3DSURFACE_DESC* out) {
    if (out == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *out = desc;
    return D3D_OK;
}

HRESULT IDirect3DSurface9::LockRect(D3DLOCKED_RECT* out, const RECT* rect, DWORD) {
    RECT area{};
    if (out == nullptr || locked || pixels == nullptr || (!lockable && desc.Pool != D3DPOOL_SYSTEMMEM) ||
        !RectInside(rect, desc.Width, desc.Height, &area)) {
        return D3DERR_INVALIDCALL;
    }
    locked = true;
    out->Pitch = static_cast<INT>(pitch);
    out->pBits = pixels.get() + static_cast<size_t>(area.top) * pitch + static_cast<size_t>(area.left) * bytesPerPixel;
    return D3D_OK;
}

HRESULT IDirect3DSurface9::UnlockRect() {
    if (!locked) {
        return D3DERR_INVALIDCALL;
    }
    locked = false;
    return D3D_OK;
}

}  // namespace d3d9api
