#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/d3d9/d3d9_unknown.h"

namespace d3d9api {

class IDirect3DSurface9;

// What every texture answers. A default-pool texture counts against its device's Reset while it lives.
class IDirect3DBaseTexture9 : public D3DUnknown {
public:
    D3DRESOURCETYPE GetType() const { return type; }
    DWORD GetLevelCount() const { return levels; }
    // Refills the lower levels from level 0, nearest pixel, for formats that are not block-compressed.
    virtual void GenerateMipSubLevels() = 0;

    DWORD Usage() const { return usage; }
    D3DFORMAT Format() const { return format; }
    D3DPOOL Pool() const { return pool; }

protected:
    IDirect3DBaseTexture9(D3DRESOURCETYPE type, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          std::shared_ptr<std::atomic<int>> defaultPool);

private:
    D3DRESOURCETYPE type;
    UINT levels;
    DWORD usage;
    D3DFORMAT format;
    D3DPOOL pool;
    DefaultPoolMark mark;
};

// The surfaces of a 2D or cube texture, face by face and level by level; the texture holds one reference on each.
class SurfaceLevels {
public:
    SurfaceLevels(UINT width, UINT height, UINT faces, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    SurfaceLevels(const SurfaceLevels&) = delete;
    SurfaceLevels& operator=(const SurfaceLevels&) = delete;
    ~SurfaceLevels();

    // Null past the faces or levels.
    IDirect3DSurface9* Get(UINT face, UINT level) const;
    // Discard asks for dynamic usage.
    HRESULT Lock(UINT face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT Unlock(UINT face, UINT level);
    // The surface with a reference for the caller.
    HRESULT Hand(UINT face, UINT level, IDirect3DSurface9** surface);
    void GenerateMips(UINT face);

private:
    UINT faces;
    UINT levels;
    DWORD usage;
    std::vector<IDirect3DSurface9*> surfaces;
};

// A 2D texture of one or more levels whose pixels live in memory.
class IDirect3DTexture9 : public IDirect3DBaseTexture9 {
public:
    IDirect3DTexture9(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                      std::shared_ptr<std::atomic<int>> defaultPool);

    // Default-pool levels lock only with dynamic usage; the rectangle, when given, must lie inside.
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect(UINT level);
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface);
    void GenerateMipSubLevels() override;

    UINT Width() const { return width; }
    UINT Height() const { return height; }
    // The level's surface, without a reference; null past the last level.
    IDirect3DSurface9* Level(UINT level) const { return surfaces.Get(0, level); }

private:
    UINT width;
    UINT height;
    SurfaceLevels surfaces;
};

// A cube texture: six square faces, each with its levels.
class IDirect3DCubeTexture9 : public IDirect3DBaseTexture9 {
public:
    IDirect3DCubeTexture9(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          std::shared_ptr<std::atomic<int>> defaultPool);

    HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level);
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface);
    void GenerateMipSubLevels() override;

    IDirect3DSurface9* Face(D3DCUBEMAP_FACES face, UINT level) const { return surfaces.Get(face, level); }

private:
    SurfaceLevels surfaces;
};

// Levels of a full chain down to 1 x 1 x 1.
UINT FullLevelCount(UINT width, UINT height, UINT depth);

}  // namespace d3d9api
