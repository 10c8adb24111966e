/*
 * Stores a volume texture as one zeroed block of memory per level, with rows inside slices and
 * slices one after another. The constructor fixes each level's size and pitches, and LockBox and
 * Bytes derive their pointers from these. Each level carries its own lock flag, set by LockBox and
 * cleared by UnlockBox. Bytes reads a level without taking or checking that lock.
 */
#include "platform/d3d9/d3d9_volume_texture.h"

#include <algorithm>

namespace d3d9api {

IDirect3DVolumeTexture9::IDirect3DVolumeTexture9(UINT width, UINT height, UINT depth, UINT levelCount, DWORD usage,
                                                 D3DFORMAT format, D3DPOOL pool)
    : IDirect3DBaseTexture9(D3DRTYPE_VOLUMETEXTURE, levelCount, usage, format, pool, nullptr) {
    const UINT bytesPerPixel = BytesPerPixel(format);
    for (UINT level = 0; level < levelCount; ++level) {
        // Rows are padded to a multiple of 4 bytes: 5 pixels of 2 bytes take 10, padded to 12.
        const UINT rowPitch = (width * bytesPerPixel + 3u) & ~3u;
        const UINT slicePitch = rowPitch * height;
        levels.push_back(Level{width, height, depth, rowPitch, slicePitch,
                               std::unique_ptr<uint8_t[]>(new uint8_t[static_cast<size_t>(slicePitch) * depth]()),
                               false});
        // Each side halves on its own and stops at 1: 8 x 8 x 4 goes to 4 x 4 x 2, 2 x 2 x 1, then
        // 1 x 1 x 1.
        width = std::max<UINT>(1, width / 2);
        height = std::max<UINT>(1, height / 2);
        depth = std::max<UINT>(1, depth / 2);
    }
}

HRESULT IDirect3DVolumeTexture9::LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD) {
    if (level >= levels.size() || locked == nullptr || levels[level].locked) {
        return D3DERR_INVALIDCALL;
    }
    Level& found = levels[level];
    // No box means the whole level.
    const D3DBOX area = box != nullptr ? *box : D3DBOX{0, 0, found.width, found.height, 0, found.depth};
    if (area.Left >= area.Right || area.Top >= area.Bottom || area.Front >= area.Back || area.Right > found.width ||
        area.Bottom > found.height || area.Back > found.depth) {
        return D3DERR_INVALIDCALL;
    }
    // Set after the box is checked, so a refused box leaves the level unlocked.
    found.locked = true;
    locked->RowPitch = static_cast<INT>(found.rowPitch);
    locked->SlicePitch = static_cast<INT>(found.slicePitch);
    // In an 8 x 8 level of 4-byte pixels the pitches are 32 and 256, so front 1, top 2, left 3
    // starts at 256 + 64 + 12 = 332.
    locked->pBits = found.bytes.get() + static_cast<size_t>(area.Front) * found.slicePitch +
                    static_cast<size_t>(area.Top) * found.rowPitch +
                    static_cast<size_t>(area.Left) * BytesPerPixel(Format());
    return D3D_OK;
}

HRESULT IDirect3DVolumeTexture9::UnlockBox(UINT level) {
    if (level >= levels.size() || !levels[level].locked) {
        return D3DERR_INVALIDCALL;
    }
    levels[level].locked = false;
    return D3D_OK;
}

// The texture keeps ownership, so the pointer is good only while it lives. Layout must not be null
// for a level that exists; past the last level it is left unwritten.
const uint8_t* IDirect3DVolumeTexture9::Bytes(UINT level, D3DLOCKED_BOX* layout) const {
    if (level >= levels.size()) {
        return nullptr;
    }
    layout->RowPitch = static_cast<INT>(levels[level].rowPitch);
    layout->SlicePitch = static_cast<INT>(levels[level].slicePitch);
    layout->pBits = levels[level].bytes.get();
    return levels[level].bytes.get();
}

}  // namespace d3d9api
