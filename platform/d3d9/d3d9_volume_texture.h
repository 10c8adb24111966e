#pragma once

#include <memory>
#include <vector>

#include "platform/d3d9/d3d9_texture.h"

namespace d3d9api {

// A volume texture whose levels live in memory, slices of padded rows; never in the default pool.
class IDirect3DVolumeTexture9 : public IDirect3DBaseTexture9 {
public:
    IDirect3DVolumeTexture9(UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                            D3DPOOL pool);

    // The box, when given, must lie inside the level.
    HRESULT LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags);
    HRESULT UnlockBox(UINT level);
    // Volumes keep their levels as they are.
    void GenerateMipSubLevels() override {}

    // The level's bytes, null past the last level; RowPitch and SlicePitch give their layout.
    const uint8_t* Bytes(UINT level, D3DLOCKED_BOX* layout) const;

private:
    struct Level {
        UINT width;
        UINT height;
        UINT depth;
        UINT rowPitch;
        UINT slicePitch;
        std::unique_ptr<uint8_t[]> bytes;
        bool locked;
    };

    std::vector<Level> levels;
};

}  // namespace d3d9api
