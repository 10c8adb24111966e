#pragma once

#include <atomic>
#include <memory>

#include "platform/d3d9/d3d9_unknown.h"

namespace d3d9api {

// A texture of one level whose pixels live in memory. A default-pool texture counts against its device's Reset.
class IDirect3DTexture9 : public D3DUnknown {
public:
    IDirect3DTexture9(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, UINT bytesPerPixel,
                      std::shared_ptr<std::atomic<int>> defaultPool);

    // Level 0 only; the rectangle, when given, must lie inside it. Discard asks for dynamic usage.
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect(UINT level);

    UINT Width() const { return width; }
    UINT Height() const { return height; }
    D3DFORMAT Format() const { return format; }

private:
    UINT width;
    UINT height;
    UINT levels;
    DWORD usage;
    D3DFORMAT format;
    UINT pitch;
    DefaultPoolMark mark;
    std::unique_ptr<uint8_t[]> pixels;
    bool locked = false;
};

}  // namespace d3d9api
