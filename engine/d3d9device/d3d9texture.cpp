#include "engine/d3d9device/d3d9texture.h"

#include <algorithm>
#include <cstring>

#include "engine/d3d9device/d3d9device.h"
#include "engine/d3d9device/d3d9errors.h"
#include "engine/d3d9device/d3d9formats.h"
#include "engine/utils/log_front.h"
#include "engine/d3d9device/dynamic_texture_dx9.h"
#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/volume.h"
#include "engine/zbimage/volume_data.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_texture.h"
#include "platform/d3d9/d3d9_volume_texture.h"

namespace zubo::device {

namespace {

using namespace d3d9api;

constexpr const char* kTextureSource = "engine/d3d9device/d3d9texture.cpp";
#define DX9(call) ZUBO_DX9_CHECK(call, kTextureSource)

uint32_t Shifted(uint32_t size, unsigned level) { return level >= 32 ? 1 : std::max<uint32_t>(1, size >> level); }

// Rows of pixels, or of blocks for a block-compressed format, in a level of that height.
uint32_t LevelRows(const image::PixelFormat& format, uint32_t height) {
    uint8_t blockWidth = 1;
    uint8_t blockHeight = 1;
    if (image::IsCompressedPixelFormat(format)) {
        image::GetBlockDimensions(format, &blockWidth, &blockHeight);
    }
    return blockHeight == 0 ? height : (height + blockHeight - 1) / blockHeight;
}

// A whole level into locked memory: in one piece when the pitches agree or the format is block-compressed,
// else row by row, each row the smaller pitch; never past either side.
void UploadLevel(const image::SurfaceData& data, const D3DLOCKED_RECT& locked, uint32_t levelRows) {
    const size_t lockedPitch = static_cast<size_t>(locked.Pitch);
    const size_t dataPitch = data.GetPitch();
    auto* destination = static_cast<uint8_t*>(locked.pBits);
    if (dataPitch == lockedPitch || image::IsCompressedPixelFormat(data.GetPixelFormat())) {
        std::memcpy(destination, data.GetData(), std::min<size_t>(data.GetSize(), lockedPitch * levelRows));
        return;
    }
    const uint32_t rows =
        std::min<uint32_t>({levelRows, data.GetHeight(), static_cast<uint32_t>(data.GetSize() / dataPitch)});
    CopyPlane(data.GetData(), dataPitch, destination, lockedPitch, std::min(dataPitch, lockedPitch), rows);
}

bool Inside(uint64_t offset, uint64_t size, uint32_t limit) { return offset + size <= limit; }

}  // namespace

D3D9Texture::D3D9Texture(IDirect3DDevice9* device, TextureKind kind, uint32_t width, uint32_t height, uint32_t depth,
                         uint32_t mipLevels, image::PixelFormat format, bool renderable)
    : DeviceTexture(kind, width, height, depth, mipLevels, format, renderable), device(device) {
    if (renderable) {
        D3D9TextureList().insert(this);
    }
}

D3D9Texture::D3D9Texture(IDirect3DDevice9* device, uint32_t width, uint32_t height, image::PixelFormat format)
    : DeviceTexture(TextureKind::Dynamic, width, height, 1, 1, format, false), device(device) {
    D3D9TextureList().insert(this);
}

D3D9Texture::~D3D9Texture() {
    D3D9TextureList().erase(this);
    ReleaseAndClear(texture);
}

void D3D9Texture::Init(std::shared_ptr<image::Pyramid> levels) {
    ReleaseAndClear(texture);
    const D3DFORMAT d3dFormat = image::D3DFormatFromPixelFormat(format);
    if (d3dFormat == 0) {
        common::LogError("Dx9 don't support texture format %s", image::GetPixelFormatName(format).c_str());
        return;
    }
    pool = renderable ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
    usage = !renderable ? 0 : (image::HasDepthOrStencil(format) ? D3DUSAGE_DEPTHSTENCIL : D3DUSAGE_RENDERTARGET);
    if (kind == TextureKind::Texture2D) {
        IDirect3DTexture9* created = nullptr;
        DX9(device->CreateTexture(width, height, mipLevels, usage, d3dFormat, pool, &created, nullptr));
        texture = created;
    } else if (kind == TextureKind::Volume) {
        IDirect3DVolumeTexture9* created = nullptr;
        DX9(device->CreateVolumeTexture(width, height, depth, mipLevels, usage, d3dFormat, pool, &created, nullptr));
        texture = created;
    } else if (kind == TextureKind::Cube) {
        if (width != height) {
            common::LogError("[D3D9Texture::DoInitialize]Cube texture width and height must be the same.");
            return;
        }
        IDirect3DCubeTexture9* created = nullptr;
        DX9(device->CreateCubeTexture(width, mipLevels, usage, d3dFormat, pool, &created, nullptr));
        texture = created;
    }
    if (texture == nullptr) {
        common::LogError("Create D3D9Texture failed: format = %s, width = %d, height = %d, mipCount = %d",
                         image::GetPixelFormatName(format).c_str(), width, height, mipLevels);
        return;
    }
    if (levels == nullptr) {
        return;
    }
    if (kind == TextureKind::Texture2D) {
        Upload2D(*levels);
    } else if (kind == TextureKind::Volume) {
        Upload3D(*levels);
    } else {
        UploadCube(*levels);
    }
}

void D3D9Texture::Upload2D(const image::Pyramid& levels) {
    auto* texture2D = static_cast<IDirect3DTexture9*>(texture);
    for (unsigned level = 0; level < levels.GetLevelCount(); ++level) {
        const std::shared_ptr<image::Surface> surface = levels.GetSurface(level, 0);
        D3DLOCKED_RECT locked{};
        if (FAILED(DX9(texture2D->LockRect(level, &locked, nullptr, 0)))) {
            common::LogError("[D3D9Texture::Init2D]Failed to lock native_tex miplevel %d", level);
            continue;
        }
        if (surface != nullptr && surface->GetData() != nullptr) {
            UploadLevel(*surface->GetData(), locked, LevelRows(format, Shifted(height, level)));
        }
        texture2D->UnlockRect(level);
    }
}

void D3D9Texture::Upload3D(const image::Pyramid& levels) {
    auto* volumeTexture = static_cast<IDirect3DVolumeTexture9*>(texture);
    for (unsigned level = 0; level < levels.GetLevelCount(); ++level) {
        const std::shared_ptr<image::Mipmap> mip = levels.GetLevel(level);
        D3DLOCKED_BOX locked{};
        if (FAILED(DX9(volumeTexture->LockBox(level, &locked, nullptr, 0)))) {
            common::LogError("[D3D9Texture::Init3D]Failed to lock native_tex miplevel %d", level);
            continue;
        }
        if (mip != nullptr && mip->GetType() == image::kMipmapVolume) {
            const image::VolumeData& volume = *static_cast<const image::Volume&>(*mip).GetVolumeData();
            const uint32_t slices = std::min(Shifted(depth, level), volume.GetDepth());
            const uint32_t rows = std::min(LevelRows(format, Shifted(height, level)), volume.GetHeight());
            const size_t rowBytes = std::min<size_t>(volume.GetRowPitch(), static_cast<size_t>(locked.RowPitch));
            for (uint32_t slice = 0; slice < slices; ++slice) {
                CopyPlane(volume.GetData() + static_cast<size_t>(slice) * volume.GetSlicePitch(), volume.GetRowPitch(),
                          static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(slice) * locked.SlicePitch,
                          static_cast<size_t>(locked.RowPitch), rowBytes, rows);
            }
        }
        volumeTexture->UnlockBox(level);
    }
}

void D3D9Texture::UploadCube(const image::Pyramid& levels) {
    auto* cube = static_cast<IDirect3DCubeTexture9*>(texture);
    for (unsigned level = 0; level < levels.GetLevelCount(); ++level) {
        const std::shared_ptr<image::Mipmap> mip = levels.GetLevel(level);
        for (unsigned face = 0; mip != nullptr && face < 6; ++face) {
            const std::shared_ptr<image::Surface> surface = mip->GetSurface(face);
            if (surface == nullptr || surface->GetData() == nullptr) {
                continue;
            }
            D3DLOCKED_RECT locked{};
            if (FAILED(DX9(cube->LockRect(face, level, &locked, nullptr, 0)))) {
                common::LogError("[D3D9Texture::InitCube]Failed to lock native_tex miplevel %d", level);
                continue;
            }
            UploadLevel(*surface->GetData(), locked, LevelRows(format, Shifted(height, level)));
            cube->UnlockRect(face, level);
        }
    }
}

void D3D9Texture::Update(unsigned level, unsigned x, unsigned y, unsigned z, std::shared_ptr<image::SurfaceData> plane,
                         std::shared_ptr<image::VolumeData> volume, bool) {
    if (renderable) {
        common::LogError("Renderalbe texture cannot be updated!");
        return;
    }
    if (image::IsCompressedPixelFormat(format)) {
        common::LogError("TextureImpl::Update: cannot update compress format");
        return;
    }
    if (level >= mipLevels) {
        common::LogError("TextureImpl::Update: Mipcount exceeds texture mip");
        return;
    }
    const uint32_t levelWidth = Shifted(width, level);
    const uint32_t levelHeight = Shifted(height, level);
    // A missing image matches no format. Region ends are summed in 64 bits, so they cannot wrap.
    const bool planeMatches = plane != nullptr && plane->GetPixelFormat() == format;
    const bool planeInside =
        plane != nullptr && Inside(x, plane->GetWidth(), levelWidth) && Inside(y, plane->GetHeight(), levelHeight);
    switch (kind) {
        case TextureKind::Texture2D:
            if (!planeMatches) {
                common::LogError("TextureImpl::Update: 2D format mismatch!");
            } else if (!planeInside) {
                common::LogError("TextureImpl::Update: 2D bounds exceeds!");
            } else {
                Update2D(level, x, y, 0, *plane);
            }
            return;
        case TextureKind::Volume:
            if (volume == nullptr || volume->GetPixelFormat() != format) {
                common::LogError("TextureImpl::Update: 3D format mismatch!");
            } else if (!Inside(x, volume->GetWidth(), levelWidth) || !Inside(y, volume->GetHeight(), levelHeight) ||
                       !Inside(z, volume->GetDepth(), Shifted(depth, level))) {
                common::LogError("TextureImpl::Update: 3D bounds exceeds!");
            } else {
                Update3D(level, x, y, z, *volume);
            }
            return;
        case TextureKind::Cube:
            if (!planeMatches) {
                common::LogError("TextureImpl::Update: Cube format mismatch!");
            } else if (!planeInside || z >= 6) {
                common::LogError("TextureImpl::Update: face bounds exceeds!");
            } else {
                Update2D(level, x, y, z, *plane);
            }
            return;
        case TextureKind::Array2D:
            // Arrays pass the checks and are not written: this API has none.
            if (!planeMatches) {
                common::LogError("TextureImpl::Update: 2DArray format mismatch!");
            } else if (z >= depth) {
                common::LogError("TextureImpl::Update: 2D array index exceeds!");
            } else if (!planeInside) {
                common::LogError("TextureImpl::Update: 2D array exceeds!");
            }
            return;
        default:
            return;
    }
}

void D3D9Texture::Update2D(unsigned level, unsigned x, unsigned y, unsigned face, const image::SurfaceData& plane) {
    if (texture == nullptr) {
        return;
    }
    const RECT area{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + plane.GetWidth()),
                    static_cast<int32_t>(y + plane.GetHeight())};
    D3DLOCKED_RECT locked{};
    const bool cube = kind == TextureKind::Cube;
    const HRESULT result =
        cube ? DX9(static_cast<IDirect3DCubeTexture9*>(texture)->LockRect(face, level, &locked, &area, 0))
             : DX9(static_cast<IDirect3DTexture9*>(texture)->LockRect(level, &locked, &area, 0));
    if (FAILED(result)) {
        common::LogError(cube ? "[D3D9Texture::UpdateCube]Failed." : "[D3D9Texture::Update2D]Failed.");
        return;
    }
    // Row by row, each row only the region's bytes: the locked pitch spans the whole level.
    unsigned denominator = 1;
    const size_t rowBytes = static_cast<size_t>(plane.GetWidth()) * image::GetBytesPerPixel(format, &denominator);
    CopyPlane(plane.GetData(), plane.GetPitch(), static_cast<uint8_t*>(locked.pBits), static_cast<size_t>(locked.Pitch),
              rowBytes, plane.GetHeight());
    if (cube) {
        static_cast<IDirect3DCubeTexture9*>(texture)->UnlockRect(face, level);
    } else {
        static_cast<IDirect3DTexture9*>(texture)->UnlockRect(level);
    }
}

void D3D9Texture::Update3D(unsigned level, unsigned x, unsigned y, unsigned z, const image::VolumeData& volume) {
    auto* volumeTexture = static_cast<IDirect3DVolumeTexture9*>(texture);
    if (volumeTexture == nullptr) {
        return;
    }
    const D3DBOX box{x, y, x + volume.GetWidth(), y + volume.GetHeight(), z, z + volume.GetDepth()};
    D3DLOCKED_BOX locked{};
    if (FAILED(DX9(volumeTexture->LockBox(level, &locked, &box, 0)))) {
        common::LogError("[D3D9Texture::Update3D]Failed.");
        return;
    }
    unsigned denominator = 1;
    const size_t rowBytes = static_cast<size_t>(volume.GetWidth()) * image::GetBytesPerPixel(format, &denominator);
    for (uint32_t slice = 0; slice < volume.GetDepth(); ++slice) {
        CopyPlane(volume.GetData() + static_cast<size_t>(slice) * volume.GetSlicePitch(), volume.GetRowPitch(),
                  static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(slice) * locked.SlicePitch,
                  static_cast<size_t>(locked.RowPitch), rowBytes, volume.GetHeight());
    }
    volumeTexture->UnlockBox(level);
}

IDirect3DBaseTexture9* D3D9Texture::GetHandle() const {
    return kind == TextureKind::Texture2D || kind == TextureKind::Volume || kind == TextureKind::Cube ? texture
                                                                                                      : nullptr;
}

void D3D9Texture::OnLostDevice() { ReleaseAndClear(texture); }

void D3D9Texture::OnResetDevice() { Init(nullptr); }

D3D9DynamicTexture::D3D9DynamicTexture(IDirect3DDevice9* device, std::shared_ptr<dyntex::DynamicTextureDx9> dynamic,
                                       uint32_t width, uint32_t height, image::PixelFormat format)
    : D3D9Texture(device, width, height, format), dynamic(std::move(dynamic)) {}

std::shared_ptr<dyntex::IDynamicTexture> D3D9DynamicTexture::GetDynamicTexture() { return dynamic; }

// The API texture is the dynamic-texture object's, and changes with the provider's size.
IDirect3DBaseTexture9* D3D9DynamicTexture::GetHandle() const { return dynamic->GetTexture(); }

// Its default-pool texture would keep the device's Reset from succeeding.
void D3D9DynamicTexture::OnLostDevice() { dynamic->ReleaseDeviceTexture(); }

void D3D9DynamicTexture::OnResetDevice() { dynamic->Restore(); }

}  // namespace zubo::device

#undef DX9
