/*
 * Makes the Direct3D surfaces behind the engine's render surfaces and render targets, and gives
 * them back. Init on a surface either takes one level of its texture or creates a depth-stencil or
 * colour surface of its own. Init on a target then collects the pointers of its surfaces, each
 * with an extra reference, so surfaces must be initialised before the targets that use them.
 * Constructors and destructors keep two lists of live objects, through which code around a device
 * reset can reach them.
 */
#include "engine/d3d9device/d3d9rendersurface.h"

#include "engine/d3d9device/d3d9errors.h"
#include "engine/d3d9device/d3d9formats.h"
#include "engine/d3d9device/d3d9texture.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_surface.h"
#include "platform/d3d9/d3d9_texture.h"

namespace zubo::device {

namespace {

using namespace d3d9api;

constexpr const char* kRenderSurfaceSource = "engine/d3d9device/d3d9rendersurface.cpp";
#define DX9(call) ZUBO_DX9_CHECK(call, kRenderSurfaceSource)

// The API surface of a device surface: null for anything but an initialised D3D9 one.
IDirect3DSurface9* ApiSurface(const RefPtr<DeviceRenderSurface>& surface) {
    // dynamic_cast gives null for a null pointer as well as for another surface type, so an empty
    // depth slot needs no test of its own.
    const auto* own = dynamic_cast<const D3D9RenderSurface*>(surface.Get());
    return own != nullptr ? own->GetSurface() : nullptr;
}

// The added reference keeps the target's pointer valid even after the render surface releases its
// own. A null surface leaves a null slot, which keeps slot numbers equal to colour indices.
void Collect(IDirect3DSurface9* surface, IDirect3DSurface9*& slot) {
    if (surface != nullptr) {
        surface->AddRef();
    }
    slot = surface;
}

}  // namespace

std::set<D3D9RenderSurface*>& D3D9RenderSurfaceList() {
    static std::set<D3D9RenderSurface*> list;
    return list;
}

std::set<D3D9RenderTarget*>& D3D9RenderTargetList() {
    static std::set<D3D9RenderTarget*> list;
    return list;
}

D3D9RenderSurface::D3D9RenderSurface(IDirect3DDevice9* device, uint32_t width, uint32_t height,
                                     image::PixelFormat format, uint32_t multisample)
    : DeviceRenderSurface(width, height, format, multisample), device(device) {
    D3D9RenderSurfaceList().insert(this);
}

D3D9RenderSurface::D3D9RenderSurface(IDirect3DDevice9* device, const RefPtr<DeviceTexture>& texture, uint32_t level,
                                     uint32_t face)
    : DeviceRenderSurface(texture, level, face), device(device) {
    D3D9RenderSurfaceList().insert(this);
}

D3D9RenderSurface::~D3D9RenderSurface() {
    D3D9RenderSurfaceList().erase(this);
    ReleaseSurface();
}

void D3D9RenderSurface::ReleaseSurface() {
    // Clearing the pointer makes a second call do nothing.
    if (surface != nullptr) {
        surface->Release();
        surface = nullptr;
    }
}

void D3D9RenderSurface::InitFromTexture() {
    auto* own = dynamic_cast<D3D9Texture*>(texture.Get());
    IDirect3DBaseTexture9* handle = own != nullptr ? own->GetHandle() : nullptr;
    // Both getters return a surface with a reference already added, which ReleaseSurface gives
    // back. A texture without a handle leaves surface null and logs nothing.
    if (texture->GetKind() == TextureKind::Texture2D) {
        if (handle != nullptr) {
            DX9(static_cast<IDirect3DTexture9*>(handle)->GetSurfaceLevel(mipLevel, &surface));
        }
    } else if (texture->GetKind() == TextureKind::Cube) {
        if (handle != nullptr) {
            DX9(static_cast<IDirect3DCubeTexture9*>(handle)->GetCubeMapSurface(face, mipLevel, &surface));
        }
    } else {
        common::LogError("[D3D9RenderSurface::DoInitialize]TextureType %d don't support initialize as render surface!",
                         static_cast<int>(texture->GetKind()));
    }
}

void D3D9RenderSurface::Init() {
    // Init may run again after a reset, so the old surface goes first; on the error returns below,
    // surface stays null.
    ReleaseSurface();
    if (texture) {
        InitFromTexture();
        return;
    }
    const D3DFORMAT d3dFormat = image::D3DFormatFromPixelFormat(format);
    if (d3dFormat == 0) {
        common::LogError("Unsupport dx9 render surface format %s", image::GetPixelFormatName(format).c_str());
        return;
    }
    if (image::IsCompressedPixelFormat(format)) {
        common::LogError("Can't init RenderSurface with compress texture format.");
        return;
    }
    // Counts of 0 and 1 both mean no multisampling. From 2 up the count itself is the Direct3D
    // type, so 4 asks for four samples.
    const D3DMULTISAMPLE_TYPE samples = multisample > 1 ? multisample : D3DMULTISAMPLE_NONE;
    if (image::HasDepthOrStencil(format)) {
        // The 1 is the discard flag: depth contents need not survive once another depth surface is
        // set.
        DX9(device->CreateDepthStencilSurface(width, height, d3dFormat, samples, 0, 1, &surface, nullptr));
    } else {
        DX9(device->CreateRenderTarget(width, height, d3dFormat, samples, 0, 0, &surface, nullptr));
    }
}

D3D9RenderTarget::D3D9RenderTarget(const RefPtr<DeviceRenderSurface>* colors, unsigned count,
                                   RefPtr<DeviceRenderSurface> depth, RefPtr<DeviceRenderSurface> depthSecond)
    : DeviceRenderTarget(colors, count, std::move(depth), std::move(depthSecond)) {
    D3D9RenderTargetList().insert(this);
}

D3D9RenderTarget::~D3D9RenderTarget() {
    D3D9RenderTargetList().erase(this);
    ReleaseSurfaces();
}

// Gives back only the references Collect added. Direct3D refuses a reset while either these or the
// render surfaces' own are outstanding.
void D3D9RenderTarget::ReleaseSurfaces() {
    for (IDirect3DSurface9* surface : colorSurfaces) {
        if (surface != nullptr) {
            surface->Release();
        }
    }
    colorSurfaces.clear();
    if (depthSurface != nullptr) {
        depthSurface->Release();
        depthSurface = nullptr;
    }
}

void D3D9RenderTarget::Init() {
    ReleaseSurfaces();
    colorSurfaces.resize(colorCount, nullptr);
    for (unsigned index = 0; index < colorCount; ++index) {
        Collect(ApiSurface(colors[index]), colorSurfaces[index]);
    }
    Collect(ApiSurface(depth), depthSurface);
    // A second depth surface is only reported; the first one is still used.
    if (depthSecond) {
        common::LogError("DX9 don't support create separate stencil surface");
    }
}

}  // namespace zubo::device

// The batched build puts other units after this one.
#undef DX9
