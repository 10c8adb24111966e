#pragma once

#include "platform/d3d9/d3d9_types.h"

namespace d3d9api {

class IDirect3DTexture9;

// The device, as far as the engine calls it: texture creation.
class IDirect3DDevice9 {
public:
    // Textures of one level in the default pool; the formats of the table in d3d9_device.cpp.
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, void* sharedHandle);
};

}  // namespace d3d9api
