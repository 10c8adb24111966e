#pragma once

#include <atomic>
#include <memory>

#include "platform/d3d9/d3d9_types.h"

namespace d3d9api {

// A texture of one or more levels whose pixels live in memory. Reference counted: Release at 0 deletes it.
class IDirect3DTexture9 {
public:
    IDirect3DTexture9(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, UINT bytesPerPixel);

    DWORD AddRef();
    DWORD Release();
    // Level 0 only; the rectangle, when given, must lie inside it. Discard asks for dynamic usage.
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect(UINT level);

    UINT Width() const { return width; }
    UINT Height() const { return height; }
    D3DFORMAT Format() const { return format; }

private:
    ~IDirect3DTexture9() = default;

    std::atomic<DWORD> references{1};
    UINT width;
    UINT height;
    UINT levels;
    DWORD usage;
    D3DFORMAT format;
    UINT pitch;
    std::unique_ptr<uint8_t[]> pixels;
    bool locked = false;
};

}  // namespace d3d9api
