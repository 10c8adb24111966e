/*
 * Builds 2D and cube textures out of plain surfaces, one for each level of each face.
 * SurfaceLevels creates them, owns a reference on each and does the locking, handing out and mip
 * filling; the two texture classes forward to it, the 2D one always with face 0. The base class
 * keeps the description and the mark that counts the texture on its device. Locks belong to the
 * single surfaces, so different levels can be locked at the same time.
 */
#include "platform/d3d9/d3d9_texture.h"

#include <algorithm>

#include "platform/d3d9/d3d9_surface.h"

namespace d3d9api {

// The largest side decides, halved and rounded down until it is 1: 256 x 64 x 1 gives 9 levels,
// and a side of 5 goes 5, 2, 1 for 3 levels. All zeros still give 1.
UINT FullLevelCount(UINT width, UINT height, UINT depth) {
    UINT largest = std::max({width, height, depth});
    UINT levels = 1;
    while (largest > 1) {
        largest /= 2;
        ++levels;
    }
    return levels;
}

IDirect3DBaseTexture9::IDirect3DBaseTexture9(D3DRESOURCETYPE type, UINT levels, DWORD usage, D3DFORMAT format,
                                             D3DPOOL pool, std::shared_ptr<std::atomic<int>> defaultPool)
    : type(type), levels(levels), usage(usage), format(format), pool(pool), mark(std::move(defaultPool)) {}

SurfaceLevels::SurfaceLevels(UINT width, UINT height, UINT faces, UINT levels, DWORD usage, D3DFORMAT format,
                             D3DPOOL pool)
    : faces(faces), levels(levels), usage(usage) {
    // Default-pool memory is the card's: only dynamic textures can be locked there.
    const bool lockable = pool != D3DPOOL_DEFAULT || (usage & D3DUSAGE_DYNAMIC) != 0;
    // Levels of one face are stored next to each other, the order Get's index arithmetic depends
    // on.
    for (UINT face = 0; face < faces; ++face) {
        UINT levelWidth = width;
        UINT levelHeight = height;
        for (UINT level = 0; level < levels; ++level) {
            // Zeroed first, which leaves the multisample type at none and its quality at 0.
            D3DSURFACE_DESC desc{};
            desc.Format = format;
            desc.Type = D3DRTYPE_SURFACE;
            desc.Usage = usage;
            desc.Pool = pool;
            desc.Width = levelWidth;
            desc.Height = levelHeight;
            // The null counter keeps levels from being counted one by one; the texture's own mark
            // already counts the whole. The new surface starts with one reference, the one the
            // destructor gives back.
            surfaces.push_back(new IDirect3DSurface9(desc, lockable, nullptr));
            // Sides stop at 1, so a 4 x 1 texture goes on to 2 x 1 and 1 x 1.
            levelWidth = std::max<UINT>(1, levelWidth / 2);
            levelHeight = std::max<UINT>(1, levelHeight / 2);
        }
    }
}

// Drops only the texture's references. A surface that was handed out lives on until its holder
// releases it.
SurfaceLevels::~SurfaceLevels() {
    for (IDirect3DSurface9* surface : surfaces) {
        surface->Release();
    }
}

// With 3 levels a face, face 2 at level 1 is surface 2 * 3 + 1 = 7. Both bounds are needed, since
// a level past the end would otherwise land in the next face.
IDirect3DSurface9* SurfaceLevels::Get(UINT face, UINT level) const {
    return face < faces && level < levels ? surfaces[static_cast<size_t>(face) * levels + level] : nullptr;
}

HRESULT SurfaceLevels::Lock(UINT face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    IDirect3DSurface9* surface = Get(face, level);
    // The discard rule is checked here because the surface's LockRect ignores its flags.
    if (surface == nullptr || ((flags & D3DLOCK_DISCARD) != 0 && (usage & D3DUSAGE_DYNAMIC) == 0)) {
        return D3DERR_INVALIDCALL;
    }
    return surface->LockRect(locked, rect, flags);
}

HRESULT SurfaceLevels::Unlock(UINT face, UINT level) {
    IDirect3DSurface9* surface = Get(face, level);
    return surface == nullptr ? D3DERR_INVALIDCALL : surface->UnlockRect();
}

HRESULT SurfaceLevels::Hand(UINT face, UINT level, IDirect3DSurface9** out) {
    IDirect3DSurface9* surface = Get(face, level);
    if (out == nullptr || surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // The reference is the caller's to release, and it is taken only once the call can no longer
    // fail.
    surface->AddRef();
    *out = surface;
    return D3D_OK;
}

// Goes from the top down because each level is made from the one just above it, so a change in
// level 0 reaches them all. The face must exist, as Get's result is used without a null check.
// Block formats come through unchanged, since StretchPixels copies nothing for them.
void SurfaceLevels::GenerateMips(UINT face) {
    for (UINT level = 1; level < levels; ++level) {
        IDirect3DSurface9& above = *Get(face, level - 1);
        IDirect3DSurface9& below = *Get(face, level);
        RECT from{};
        RECT to{};
        RectInside(nullptr, above.Desc().Width, above.Desc().Height, &from);
        RectInside(nullptr, below.Desc().Width, below.Desc().Height, &to);
        StretchPixels(above, from, below, to);
    }
}

IDirect3DTexture9::IDirect3DTexture9(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     std::shared_ptr<std::atomic<int>> defaultPool)
    : IDirect3DBaseTexture9(D3DRTYPE_TEXTURE, levels, usage, format, pool, std::move(defaultPool)),
      width(width),
      height(height),
      surfaces(width, height, 1, levels, usage, format, pool) {}

HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    return surfaces.Lock(0, level, locked, rect, flags);
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level) { return surfaces.Unlock(0, level); }

HRESULT IDirect3DTexture9::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
    return surfaces.Hand(0, level, surface);
}

void IDirect3DTexture9::GenerateMipSubLevels() { surfaces.GenerateMips(0); }

// The six faces share one SurfaceLevels, with the face number picking the run of levels.
IDirect3DCubeTexture9::IDirect3DCubeTexture9(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                             std::shared_ptr<std::atomic<int>> defaultPool)
    : IDirect3DBaseTexture9(D3DRTYPE_CUBETEXTURE, levels, usage, format, pool, std::move(defaultPool)),
      surfaces(edge, edge, 6, levels, usage, format, pool) {}

HRESULT IDirect3DCubeTexture9::LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                                        DWORD flags) {
    return surfaces.Lock(face, level, locked, rect, flags);
}

HRESULT IDirect3DCubeTexture9::UnlockRect(D3DCUBEMAP_FACES face, UINT level) { return surfaces.Unlock(face, level); }

HRESULT IDirect3DCubeTexture9::GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface) {
    return surfaces.Hand(face, level, surface);
}

// Each face is filled from its own level 0, with no blending across the cube's edges.
void IDirect3DCubeTexture9::GenerateMipSubLevels() {
    for (UINT face = 0; face < 6; ++face) {
        surfaces.GenerateMips(face);
    }
}

}  // namespace d3d9api
