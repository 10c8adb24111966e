/*
 * Makes the device textures of three kinds, 2D, cube and volume, on top of the state kept in
 * TextureBase. The InitEmpty methods record the request in members and then call CreateEmpty,
 * which takes its size and format from those members, so the recording has to come first. A plain
 * colour or a cube with source levels goes through an image in memory and CreateDeviceTexture
 * instead. A new texture stays in a local reference until its size has been copied into the
 * members, and is then moved into the slot of its kind.
 */
#include "engine/render/texture/texture_kinds.h"

#include <algorithm>
#include <cstring>

#include "engine/device/device_texture.h"
#include "engine/device/zubo_device.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/utils/log_front.h"
#include "engine/zbdyntex/i_data_provider.h"
#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"

namespace zubo::render {
namespace {

// Every texel of the surface set to the colour (0xAARRGGBB) in the surface's format.
bool FillSurface(image::Surface& surface, uint32_t argb) {
    // The colour is converted once, as a single texel, and the resulting bytes are repeated over
    // the surface.
    auto sourceSurface = std::make_shared<image::Surface>(1, 1, image::PixelFormat::A8R8G8B8, 0);
    image::Surface& source = *sourceSurface;
    if (source.GetData() == nullptr) {
        return false;
    }
    // On a little-endian machine 0xFF102030 lies in memory as 30 20 10 FF.
    std::memcpy(source.GetData()->GetData(), &argb, 4);
    const bool same = surface.GetPixelFormat() == image::PixelFormat::A8R8G8B8;
    const std::shared_ptr<image::Mipmap> converted = same ? nullptr : source.Convert(surface.GetPixelFormat());
    const std::shared_ptr<image::Surface> texel = same                   ? source.GetSurface(0)
                                                  : converted != nullptr ? converted->GetSurface(0)
                                                                         : nullptr;
    // 32 bits give 4 bytes and 16 give 2. A format below a byte a texel gives 0 and is refused, as
    // it has no whole texel to copy.
    const uint32_t bytes = TextureBase::BitsPerTexel(surface.GetPixelFormat()) / 8;
    if (texel == nullptr || bytes == 0) {
        return false;
    }
    image::SurfaceData& data = *surface.GetData();
    for (uint32_t row = 0; row < data.GetHeight(); ++row) {
        // Rows start a pitch apart, which may be more than the texels fill.
        uint8_t* out = data.GetData() + static_cast<size_t>(row) * data.GetPitch();
        for (uint32_t column = 0; column < data.GetWidth(); ++column) {
            std::memcpy(out + static_cast<size_t>(column) * bytes, texel->GetData()->GetData(), bytes);
        }
    }
    return true;
}

}  // namespace

bool TextureNormal::InitEmpty(uint32_t newWidth, uint32_t newHeight, image::PixelFormat newFormat, int32_t newUsage,
                              int32_t levels, uint32_t) {
    StoreUsage(newUsage);
    width = newWidth;
    height = newHeight;
    format = newFormat;
    bitsPerPixel = TextureBase::BitsPerTexel(newFormat);
    requestedLevels = levels;
    return CreateEmpty();
}

// On failure the previous device texture is dropped too and valid goes back to false, so IsValid
// and IsSourceValid agree.
bool TextureNormal::CreateEmpty() {
    device::ZuboDevice* device = manager.GetDevice();
    valid = true;
    // Depth textures exist only as something to draw into, whatever usage asked for them.
    const bool renderable =
        usage == kUsageDepthSurface || usage == kUsageDepthTexture || image::HasDepthOrStencil(format);
    // Only -1 asks for a mip chain: a request for 4 levels passes false here, just as 1 does.
    RefPtr<device::DeviceTexture> made(
        device != nullptr ? device->CreateTexture(0, width, height, 1, requestedLevels == -1, format, renderable)
                          : nullptr);
    if (!made) {
        common::LogError("Failed to create empty texture (%d*%d)!", static_cast<int>(width), static_cast<int>(height));
        valid = false;
        deviceTexture.Reset();
        return false;
    }
    made->Init(nullptr);
    // These come from the texture actually made, not from the request, and must be read before
    // made is moved away below.
    surfaceWidth = made->GetWidth();
    surfaceHeight = made->GetHeight();
    levelCount = made->GetMipLevels();
    AddLevelSizes(*made);
    deviceTexture = std::move(made);
    return true;
}

// The request is recorded before the checks, so a false return still leaves the new size, format
// and usage in the members.
bool TextureNormal::CreateColor(uint32_t newWidth, uint32_t newHeight, uint32_t color, image::PixelFormat newFormat,
                                bool fullChain) {
    format = newFormat;
    width = newWidth;
    height = newHeight;
    bitsPerPixel = TextureBase::BitsPerTexel(newFormat);
    StoreUsage(1);
    if (newWidth == 0 || newHeight == 0) {
        return false;
    }
    std::shared_ptr<image::Pyramid> levels;
    // Block-compressed data has no separate texels to write, so the colour is laid down as
    // A8R8G8B8, the levels are built from that and the whole is converted last.
    if (image::IsCompressedPixelFormat(newFormat)) {
        auto level0 = std::make_shared<image::Surface>(newWidth, newHeight, image::PixelFormat::A8R8G8B8, 0);
        if (level0->GetData() == nullptr || !FillSurface(*level0, color)) {
            return false;
        }
        levels = image::Pyramid::Create(level0, 0, fullChain);
        levels = levels != nullptr ? levels->Convert(newFormat) : nullptr;
    } else {
        auto level0 = std::make_shared<image::Surface>(newWidth, newHeight, newFormat, 0);
        if (level0->GetData() == nullptr) {
            return false;
        }
        levels = image::Pyramid::CreateWithAllocatedLevels(level0, 0, fullChain);
        // Each level is filled directly with the one colour, so none has to be scaled down from
        // the level above it.
        for (unsigned i = 0; levels != nullptr && i < levels->GetLevelCount(); ++i) {
            const std::shared_ptr<image::Surface> plane = levels->GetSurface(i, 0);
            if (plane == nullptr || !FillSurface(*plane, color)) {
                return false;
            }
        }
    }
    if (levels == nullptr) {
        return false;
    }
    // The levels are handed over through the image member. CreateDeviceTexture returns nothing, so
    // the slot tells whether it worked.
    image = std::move(levels);
    CreateDeviceTexture();
    return deviceTexture.Get() != nullptr;
}

// Size and format are the provider's, and the texture counts as having one level. The valid flag
// turns true only once the device has made it.
bool TextureNormal::CreateFromDynamic(const std::shared_ptr<dyntex::IDataProvider>& provider) {
    device::ZuboDevice* device = manager.GetDevice();
    if (device == nullptr || provider == nullptr) {
        return false;
    }
    width = provider->GetWidth();
    height = provider->GetHeight();
    format = provider->GetPixelFormat();
    bitsPerPixel = TextureBase::BitsPerTexel(format);
    StoreUsage(3);
    requestedLevels = 1;
    RefPtr<device::DeviceTexture> made(device->CreateDynamicTexture(provider));
    if (!made) {
        return false;
    }
    valid = true;
    surfaceWidth = made->GetWidth();
    surfaceHeight = made->GetHeight();
    levelCount = 1;
    AddLevelSizes(*made);
    deviceTexture = std::move(made);
    return true;
}

// Cube faces are square, so one side serves as width and height. The second size and the level
// count passed in are ignored, and one level is requested.
bool TextureCube::InitEmpty(uint32_t side, uint32_t, image::PixelFormat newFormat, int32_t newUsage, int32_t,
                            uint32_t) {
    StoreUsage(newUsage);
    width = height = side;
    format = newFormat;
    bitsPerPixel = TextureBase::BitsPerTexel(newFormat);
    requestedLevels = 1;
    return CreateEmpty();
}

bool TextureCube::CreateEmpty() {
    // An empty cube is made so that default cube maps exist; the face contents come through Lock.
    device::ZuboDevice* device = manager.GetDevice();
    valid = true;
    RefPtr<device::DeviceTexture> made(
        device != nullptr ? device->CreateTexture(2, width, width, 1, false, format, false) : nullptr);
    if (!made) {
        common::LogError("Failed to create empty texture (%d*%d)!", static_cast<int>(width), static_cast<int>(height));
        valid = false;
        return false;
    }
    made->Init(nullptr);
    surfaceWidth = surfaceHeight = made->GetWidth();
    levelCount = made->GetMipLevels();
    AddLevelSizes(*made);
    cubeTexture = std::move(made);
    return true;
}

void TextureCube::ReleaseDeviceTexture() {
    TextureBase::ReleaseDeviceTexture();
    cubeTexture.Reset();
}

// Does nothing while a cube texture is held, so ReleaseDeviceTexture has to run before a new one
// can take its place.
void TextureCube::CreateDeviceTexture() {
    device::ZuboDevice* device = manager.GetDevice();
    const std::shared_ptr<image::Mipmap> level0 = image != nullptr ? image->GetLevel(0) : nullptr;
    if (cubeTexture || level0 == nullptr || device == nullptr) {
        return;
    }
    RefPtr<device::DeviceTexture> made(device->CreateTexture(
        2, level0->GetWidth(), level0->GetWidth(), 1, image->GetLevelCount() > 1, image->GetPixelFormat(), false));
    if (made) {
        made->Init(image);
    }
    // The source images are let go on success and failure alike, so another try needs them loaded
    // again. The local level0 keeps its own level alive for the width read further down.
    ReleaseImages();
    if (!made) {
        common::FlushLog();
        common::LogWarning("Failed to create cube texture %s", name.c_str());
        return;
    }
    // A power of two has a single bit set: 256 & 255 is 0, while 300 & 299 is 296. Other sizes
    // only cause a warning when a full chain was requested; the texture is kept.
    const auto isPowerOfTwo = [](uint32_t v) { return v != 0 && (v & (v - 1)) == 0; };
    if (requestedLevels == -1 && (!isPowerOfTwo(width) || !isPowerOfTwo(height))) {
        common::LogWarning("Try to load texture file %s with non-power-2 size (%d X %d)!", name.c_str(),
                           static_cast<int>(width), static_cast<int>(height));
    }
    valid = true;
    surfaceWidth = surfaceHeight = level0->GetWidth();
    levelCount = made->GetMipLevels();
    AddLevelSizes(*made);
    cubeTexture = std::move(made);
}

// Width and height share the one side, and depth is given apart. The requested levels are fixed at
// 1, so CreateEmpty asks for no mip chain when reached from here.
bool TextureVolume::InitEmpty(uint32_t side, uint32_t newDepth, image::PixelFormat newFormat, int32_t newUsage, int32_t,
                              uint32_t) {
    StoreUsage(newUsage);
    width = height = side;
    depth = newDepth;
    format = newFormat;
    bitsPerPixel = TextureBase::BitsPerTexel(newFormat);
    requestedLevels = 1;
    return CreateEmpty();
}

bool TextureVolume::CreateEmpty() {
    device::ZuboDevice* device = manager.GetDevice();
    valid = true;
    RefPtr<device::DeviceTexture> made(
        device != nullptr ? device->CreateTexture(1, width, height, depth, requestedLevels == -1, format, false)
                          : nullptr);
    if (!made) {
        common::LogError("Failed to create empty texture (%d*%d)!", static_cast<int>(width), static_cast<int>(height));
        valid = false;
        return false;
    }
    made->Init(nullptr);
    surfaceWidth = made->GetWidth();
    surfaceHeight = made->GetHeight();
    levelCount = made->GetMipLevels();
    AddLevelSizes(*made);
    volumeTexture = std::move(made);
    return true;
}

void TextureVolume::ReleaseDeviceTexture() {
    valid = false;
    // Must come before memSize is cleared: afterwards the delta would be 0 and the process-wide
    // total would keep this texture's share. With a memSize of 4096 the delta is -4096.
    ReportMemory(-static_cast<int64_t>(memSize));
    memSize = 0;
    videoMemSize = 0;
}

// Needs the texture from CreateEmpty first. True means the update was passed on to the device
// texture.
bool TextureVolume::WriteVolume(const std::shared_ptr<image::VolumeData>& volume) {
    if (!volumeTexture || volume == nullptr) {
        return false;
    }
    volumeTexture->Update(0, 0, 0, 0, nullptr, volume, false);
    return true;
}

}  // namespace zubo::render
