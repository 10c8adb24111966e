/*
 * Keeps a surface's pixels in one zeroed heap block and does the address arithmetic for locking
 * and copying it. The format decides everything: BytesPerPixel and BlockBytes give the pitch and
 * row count at construction, and LockRect later turns a rectangle into a pointer with the same
 * numbers. A surface has one lock at a time, which UnlockRect ends. StretchPixels works on the
 * memory directly and does not look at the lock.
 */
#include "platform/d3d9/d3d9_surface.h"

#include <cstring>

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

UINT BlockBytes(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_DXT1:
            return 8;
        case D3DFMT_DXT3:
        case D3DFMT_DXT5:
            return 16;
        default:
            return 0;
    }
}

// Right and bottom are exclusive, so an empty rectangle fails. The casts to unsigned are sound
// because right and bottom are already known to exceed a left and top of at least 0. On failure
// out is left untouched.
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

// Members initialise in the order the class declares them, and pitch, rows and pixels each read
// earlier ones, so that order must stay. A DXT1 surface 10 wide has 3 blocks of 8 bytes, a pitch
// of 24; an R5G6B5 one 5 wide needs 10 bytes, padded to 12. A format with neither pixel nor block
// size gets pitch 0 and no memory.
IDirect3DSurface9::IDirect3DSurface9(const D3DSURFACE_DESC& desc, bool lockable,
                                     std::shared_ptr<std::atomic<int>> defaultPool)
    : desc(desc),
      lockable(lockable),
      mark(std::move(defaultPool)),
      bytesPerPixel(BytesPerPixel(desc.Format)),
      pitch(BlockBytes(desc.Format) != 0 ? (desc.Width + 3) / 4 * BlockBytes(desc.Format)
                                         : (desc.Width * bytesPerPixel + 3u) & ~3u),
      rows(BlockBytes(desc.Format) != 0 ? (desc.Height + 3) / 4 : desc.Height),
      pixels(pitch == 0 ? nullptr : new uint8_t[static_cast<size_t>(pitch) * rows]()) {}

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
    const UINT blockBytes = BlockBytes(desc.Format);
    // Block formats lock whole blocks.
    if (blockBytes != 0 && (area.left % 4 != 0 || area.top % 4 != 0)) {
        return D3DERR_INVALIDCALL;
    }
    // Set only after every check has passed, so a refused call leaves nothing to unlock.
    locked = true;
    out->Pitch = static_cast<INT>(pitch);
    // With a DXT1 pitch of 24, left 8 and top 4 give 1 * 24 + 2 * 8 = 40 bytes from the start.
    out->pBits =
        blockBytes != 0
            ? pixels.get() + static_cast<size_t>(area.top / 4) * pitch + static_cast<size_t>(area.left / 4) * blockBytes
            : pixels.get() + static_cast<size_t>(area.top) * pitch + static_cast<size_t>(area.left) * bytesPerPixel;
    return D3D_OK;
}

HRESULT IDirect3DSurface9::UnlockRect() {
    if (!locked) {
        return D3DERR_INVALIDCALL;
    }
    locked = false;
    return D3D_OK;
}

// Both rectangles must already lie inside their surfaces, as nothing is clipped here. The pixel
// size comes from the source alone, so the destination must share its format; block formats have
// size 0 and are left uncopied.
void StretchPixels(IDirect3DSurface9& source, const RECT& from, IDirect3DSurface9& destination, const RECT& to) {
    const UINT bytes = source.PixelBytes();
    if (bytes == 0 || source.Pixels() == nullptr || destination.Pixels() == nullptr) {
        return;
    }
    const int64_t fromWidth = from.right - from.left;
    const int64_t fromHeight = from.bottom - from.top;
    const int64_t toWidth = to.right - to.left;
    const int64_t toHeight = to.bottom - to.top;
    for (int64_t y = 0; y < toHeight; ++y) {
        // Rounds down to a source row: shrinking 4 rows to 2 reads rows 0 and 2, growing 2 to 4
        // reads 0, 0, 1, 1. An empty destination never reaches the division.
        const int64_t sourceY = from.top + y * fromHeight / toHeight;
        uint8_t* row = destination.Pixels() + static_cast<size_t>(to.top + y) * destination.Pitch();
        const uint8_t* sourceRow = source.Pixels() + static_cast<size_t>(sourceY) * source.Pitch();
        for (int64_t x = 0; x < toWidth; ++x) {
            const int64_t sourceX = from.left + x * fromWidth / toWidth;
            std::memcpy(row + (to.left + x) * bytes, sourceRow + sourceX * bytes, bytes);
        }
    }
}

}  // namespace d3d9api
