#include "platform/d3d9/d3d9_texture.h"

#include "platform/d3d9/d3d9_surface.h"

namespace d3d9api {

IDirect3DTexture9::IDirect3DTexture9(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                     UINT bytesPerPixel, std::shared_ptr<std::atomic<int>> defaultPool)
    : width(width),
      height(height),
      levels(levels),
      usage(usage),
      format(format),
      // Rows start on four-byte boundaries, as a driver's do.
      pitch((width * bytesPerPixel + 3u) & ~3u),
      mark(std::move(defaultPool)),
      pixels(new uint8_t[static_cast<size_t>(pitch) * height]()) {}

HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    if (level != 0 || lockedRect == nullptr || locked ||
        ((flags & D3DLOCK_DISCARD) != 0 && (usage & D3DUSAGE_DYNAMIC) == 0)) {
        return D3DERR_INVALIDCALL;
    }
    RECT area{};
    if (!RectInside(rect, width, height, &area)) {
        return D3DERR_INVALIDCALL;
    }
    const size_t offset =
        static_cast<size_t>(area.top) * pitch + static_cast<size_t>(area.left) * BytesPerPixel(format);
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
