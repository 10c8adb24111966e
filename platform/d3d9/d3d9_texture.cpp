#include "platform/d3d9/d3d9_texture.h"

namespace d3d9api {

IDirect3DTexture9::IDirect3DTexture9(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                     UINT bytesPerPixel)
    : width(width),
      height(height),
      levels(levels),
      usage(usage),
      format(format),
      // Rows start on four-byte boundaries, as a driver's do.
      pitch((width * bytesPerPixel + 3u) & ~3u),
      pixels(new uint8_t[static_cast<size_t>(pitch) * height]()) {}

DWORD IDirect3DTexture9::AddRef() { return ++references; }

DWORD IDirect3DTexture9::Release() {
    const DWORD left = --references;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    if (level != 0 || lockedRect == nullptr || locked ||
        ((flags & D3DLOCK_DISCARD) != 0 && (usage & D3DUSAGE_DYNAMIC) == 0)) {
        return D3DERR_INVALIDCALL;
    }
    size_t offset = 0;
    if (rect != nullptr) {
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
            static_cast<UINT>(rect->right) > width || static_cast<UINT>(rect->bottom) > height) {
            return D3DERR_INVALIDCALL;
        }
        offset = static_cast<size_t>(rect->top) * pitch + static_cast<size_t>(rect->left) * (pitch / width);
    }
    locked = true;
    lockedRect->Pitch = static_cast<INT>(pitch);
    lockedRect->pBits = pixels.get() + offset;
    return D3D_OK;
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level) {
    if (level != 0 || !locked) {
        return D3DERR_INVALIDCALL;
    }
    locked = false;
    return D3D_OK;
}

}  // namespace d3d9api
