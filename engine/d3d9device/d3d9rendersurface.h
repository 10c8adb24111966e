#pragma once

#include <set>
#include <vector>

#include "engine/device/device_render_surface.h"
#include "engine/device/device_render_target.h"

namespace d3d9api {
class IDirect3DDevice9;
class IDirect3DSurface9;
}  // namespace d3d9api

namespace zubo::device {

class D3D9RenderSurface;
class D3D9RenderTarget;

// Render surfaces and targets alive, released and made again around a device reset; used on the device's thread.
std::set<D3D9RenderSurface*>& D3D9RenderSurfaceList();
std::set<D3D9RenderTarget*>& D3D9RenderTargetList();

// A render surface that owns its API surface (a depth-stencil surface for a depth or stencil format, else a
// render target that cannot be locked), or one level (and cube face) of a texture.
class D3D9RenderSurface final : public DeviceRenderSurface {
public:
    D3D9RenderSurface(d3d9api::IDirect3DDevice9* device, uint32_t width, uint32_t height, image::PixelFormat format,
                      uint32_t multisample);
    D3D9RenderSurface(d3d9api::IDirect3DDevice9* device, const RefPtr<DeviceTexture>& texture, uint32_t level,
                      uint32_t face);
    ~D3D9RenderSurface() override;

    void Init() override;
    void ReleaseSurface();
    // Null until Init succeeded.
    d3d9api::IDirect3DSurface9* GetSurface() const { return surface; }

private:
    void InitFromTexture();

    d3d9api::IDirect3DDevice9* device;
    d3d9api::IDirect3DSurface9* surface = nullptr;
};

// The API surfaces of its colour surfaces and depth surface, each with a reference of its own.
class D3D9RenderTarget final : public DeviceRenderTarget {
public:
    D3D9RenderTarget(const RefPtr<DeviceRenderSurface>* colors, unsigned count, RefPtr<DeviceRenderSurface> depth,
                     RefPtr<DeviceRenderSurface> depthSecond);
    ~D3D9RenderTarget() override;

    void Init() override;
    void ReleaseSurfaces();
    const std::vector<d3d9api::IDirect3DSurface9*>& GetColorSurfaces() const { return colorSurfaces; }
    d3d9api::IDirect3DSurface9* GetDepthSurface() const { return depthSurface; }

private:
    std::vector<d3d9api::IDirect3DSurface9*> colorSurfaces;
    d3d9api::IDirect3DSurface9* depthSurface = nullptr;
};

}  // namespace zubo::device
