#pragma once

#include <atomic>
#include <memory>

#include "platform/d3d9/d3d9_unknown.h"

namespace d3d9api {

// A surface whose pixels live in memory with rows padded to four bytes (rows of 4 x 4 blocks for block formats);
// a "NULL" target has none. Texture levels are surfaces their texture holds.
class IDirect3DSurface9 : public D3DUnknown {
public:
    IDirect3DSurface9(const D3DSURFACE_DESC& desc, bool lockable, std::shared_ptr<std::atomic<int>> defaultPool);

    HRESULT GetDesc(D3DSURFACE_DESC* desc);
    // Only lockable and system-memory surfaces; the rectangle, when given, must lie inside.
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect();

    const D3DSURFACE_DESC& Desc() const { return desc; }
    UINT Pitch() const { return pitch; }
    // Rows of pixels, or of blocks.
    UINT Rows() const { return rows; }
    // Null for a surface without memory.
    uint8_t* Pixels() { return pixels.get(); }
    const uint8_t* Pixels() const { return pixels.get(); }
    UINT PixelBytes() const { return bytesPerPixel; }

private:
    D3DSURFACE_DESC desc;
    bool lockable;
    DefaultPoolMark mark;
    UINT bytesPerPixel;
    UINT pitch;
    UINT rows;
    std::unique_ptr<uint8_t[]> pixels;
    bool locked = false;
};

// A rectangle inside a width x height surface: the whole surface for null; false when it does not fit.
bool RectInside(const RECT* rect, UINT width, UINT height, RECT* out);

// Copies a rectangle between surfaces of one uncompressed format, taking the nearest source pixel.
void StretchPixels(IDirect3DSurface9& source, const RECT& from, IDirect3DSurface9& destination, const RECT& to);

}  // namespace d3d9api
