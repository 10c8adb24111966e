/*
 * Wraps a device texture with its sampler block for the UI and carries uploads to it. An upload is
 * first checked against the size of its level, then copied into a plane, has red and blue swapped
 * if the device holds the other order, and goes to the device texture. Compressed textures take
 * another path, where a full upload of level 0 replaces the device texture and its number. The
 * sampler settings are stored here and reach the device in bind, which also records the texture in
 * the shared link.
 */
#include "engine/mirelui/zubo_mirel_texture.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/device/device_texture.h"
#include "engine/device/zubo_device.h"
#include "engine/fx/states.h"
#include "engine/mirelui/device_link.h"
#include "engine/mirelui/engine_formats.h"
#include "engine/mirelui/hal_state_tables.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data_shared_memory.h"

namespace zubo::mirelui {
namespace {

// Device textures are numbered from 1 in the order they are made, on any thread.
uint32_t NextDeviceTextureId() {
    // The increment is atomic, so two threads cannot get the same number. The first one is 1,
    // which leaves 0 to mean no device texture.
    static std::atomic<uint32_t> last{0};
    return ++last;
}

// The bytes as a level of the format; empty when they cannot be held.
std::shared_ptr<image::SurfaceDataSharedMemory> Plane(const void* data, const image::PixelFormat& format,
                                                      unsigned width, unsigned height) {
    // The caller's data must hold at least this many bytes, since the copy below takes the size
    // from the format and the dimensions alone.
    const unsigned size = image::GetImageDataSize(format, width, height, 0);
    if (size == 0) {
        return nullptr;
    }
    // The memory comes from an array new, so the shared pointer is given the array form of delete.
    std::shared_ptr<uint8_t> bytes(new uint8_t[size], std::default_delete<uint8_t[]>());
    std::memcpy(bytes.get(), data, size);
    return image::SurfaceDataSharedMemory::Create(std::move(bytes), 0, format, width, height, 0);
}

// Red and blue change places in every pixel of 8-bit RGBA.
void SwapRedAndBlue(image::SurfaceData& plane) {
    uint8_t* pixel = plane.GetData();
    // The bound leaves an incomplete last pixel alone: with 10 bytes the loop handles offsets 0
    // and 4 and stops before 8.
    for (uint32_t i = 0; i + 4 <= plane.GetSize(); i += 4) {
        std::swap(pixel[i], pixel[i + 2]);
    }
}

}  // namespace

// Needs a non-empty texture, as its size and format are read at once. They are read through
// this->texture because the parameter of the same name has already been moved from; that relies on
// the member being declared ahead of the size.
ZuboMirelTexture2D::ZuboMirelTexture2D(std::shared_ptr<DeviceLink> link, RefPtr<device::DeviceTexture> texture,
                                       image::PixelFormat dataFormat)
    : link(std::move(link)),
      texture(std::move(texture)),
      sampler(DefaultSamplerBlock()),
      width(static_cast<int32_t>(this->texture->GetWidth())),
      height(static_cast<int32_t>(this->texture->GetHeight())),
      format(this->texture->GetFormat()),
      dataFormat(dataFormat),
      deviceTextureId(NextDeviceTextureId()) {}

// A number is drawn here although there is no device texture yet; GetDeviceTextureId reports 0
// until one exists.
ZuboMirelTexture2D::ZuboMirelTexture2D(std::shared_ptr<DeviceLink> link, int32_t width, int32_t height,
                                       image::PixelFormat format)
    : link(std::move(link)),
      sampler(DefaultSamplerBlock()),
      width(width),
      height(height),
      format(format),
      dataFormat(format),
      deviceTextureId(NextDeviceTextureId()) {}

ZuboMirelTexture2D::~ZuboMirelTexture2D() = default;

void ZuboMirelTexture2D::getSize(int32_t* outWidth, int32_t* outHeight) const {
    *outWidth = width;
    *outHeight = height;
}

uint32_t ZuboMirelTexture2D::getFormatCode() const { return EngineFormatCode(format); }

uint64_t ZuboMirelTexture2D::getEngineFormat() const { return format.value; }

// A region size of 0 stands for the rest of the level, so these zeros mean the whole of it.
void ZuboMirelTexture2D::updateData(int32_t level, const void* data) { updateSubData(level, 0, 0, 0, 0, data); }

void ZuboMirelTexture2D::updateSubData(int32_t level, int32_t x, int32_t y, int32_t regionWidth, int32_t regionHeight,
                                       const void* data) {
    if (data == nullptr) {
        return;
    }
    // Each level halves the size and stops at 1: a width of 100 gives 12 at level 3 and 1 at level
    // 7. A level outside 0 to 30 would make the shift invalid, so it gets size 0 and fails the
    // region test below.
    const int32_t levelWidth = level >= 0 && level < 31 ? std::max(1, width >> level) : 0;
    const int32_t levelHeight = level >= 0 && level < 31 ? std::max(1, height >> level) : 0;
    // With a level 100 wide, x = 30 and a region width of 0, the region is the remaining 70.
    const int32_t w = regionWidth == 0 ? levelWidth - x : regionWidth;
    const int32_t h = regionHeight == 0 ? levelHeight - y : regionHeight;
    // Comparing w with levelWidth - x, rather than x + w with the width, keeps a very large region
    // from overflowing the sum.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || w > levelWidth - x || h > levelHeight - y) {
        common::LogError("ZuboMirelTexture2D::updateSubData: region (%d, %d) %d x %d lies outside level %d", x, y, w, h,
                         level);
        return;
    }
    if (image::IsCompressedPixelFormat(format)) {
        // The device cannot write a part of a block texture: only a whole new level 0 makes it anew.
        if (level != 0 || x != 0 || y != 0 || w != width || h != height) {
            common::LogError(
                "ZuboMirelTexture2D::updateSubData: a compressed texture takes only its whole level 0, not (%d, %d) %d "
                "x %d of level %d",
                x, y, w, h, level);
            return;
        }
        rebuildCompressed(data);
        return;
    }
    if (!texture) {
        return;
    }
    // The data is read as tightly packed rows of the region, not of the whole level, in the format
    // that uploads use.
    std::shared_ptr<image::SurfaceDataSharedMemory> plane =
        Plane(data, dataFormat, static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (!plane) {
        return;
    }
    // The swap works on the plane's copy, so the caller's bytes stay as they were. The plane is
    // then relabelled to match the order its bytes now have.
    if (!(dataFormat == format)) {
        SwapRedAndBlue(*plane);
        plane->SetPixelFormat(format);
    }
    texture->Update(static_cast<unsigned>(level), static_cast<unsigned>(x), static_cast<unsigned>(y), 0, plane, nullptr,
                    false);
}

// Drops the old device texture first, so if the data cannot be held the object is left without one
// and reports number 0.
void ZuboMirelTexture2D::rebuildCompressed(const void* data) {
    texture.Reset();
    std::shared_ptr<image::SurfaceDataSharedMemory> plane =
        Plane(data, format, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!plane) {
        return;
    }
    auto level = std::make_shared<image::Surface>(std::move(plane));
    texture = MakeDeviceTexture(link->device, std::make_shared<image::Pyramid>(
                                                  std::vector<std::shared_ptr<image::Mipmap>>{std::move(level)}, 0));
    // The number changes with the device texture, which lets a holder of the old number tell that
    // the texture was replaced.
    deviceTextureId = NextDeviceTextureId();
}

// Changes the stored block; the device gets the new settings the next time bind applies it.
void ZuboMirelTexture2D::setTexParameters(int32_t filter, int32_t wrapS, int32_t wrapT) {
    SetTexParameters(*sampler, filter, wrapS, wrapT);
}

// An empty texture is still set on the stage and in the link, so the stage does not go on showing
// what was bound before. The sampler block is left out then, as there is nothing to sample.
void ZuboMirelTexture2D::bind(int32_t stage) {
    if (stage < 0 || static_cast<unsigned>(stage) >= DeviceLink::kStages) {
        return;
    }
    const auto unit = static_cast<unsigned>(stage);
    link->stages[unit] = texture;
    link->device.SetTexture(unit, texture);
    if (texture) {
        link->device.ApplySamplerStateBlock(unit, sampler.get());
    }
}

RefPtr<device::DeviceTexture> ZuboMirelTexture2D::MakeDeviceTexture(device::ZuboDevice& device,
                                                                    std::shared_ptr<image::Pyramid> levels) {
    // The top level is held by its own pointer, so it stays valid for the size queries below even
    // after levels is replaced by a converted pyramid.
    std::shared_ptr<image::Mipmap> top = levels != nullptr ? levels->GetLevel(0) : nullptr;
    if (top == nullptr) {
        return {};
    }
    image::PixelFormat pixels = levels->GetPixelFormat();
    if (!device.IsTextureFormatSupported(pixels)) {
        const image::PixelFormat fallback = device.GetDefaultColorFormat(true);
        common::LogWarning("Device do not support texture format %s, try to convert it to %s",
                           image::GetPixelFormatName(pixels).c_str(), image::GetPixelFormatName(fallback).c_str());
        // Conversion gives a new pyramid, and the pixel format has to follow it, since the device
        // texture is created with that format and then filled from these levels.
        levels = levels->Convert(fallback);
        if (levels == nullptr) {
            common::LogError("Image cannot convert to %s", image::GetPixelFormatName(fallback).c_str());
            return {};
        }
        pixels = fallback;
    }
    RefPtr<device::DeviceTexture> made(device.CreateTexture(static_cast<unsigned>(device::TextureKind::Texture2D),
                                                            top->GetWidth(), top->GetHeight(), top->GetDepth(),
                                                            levels->GetLevelCount() > 1, pixels, false));
    // When the device creates nothing, the empty pointer is returned as it is. The levels are
    // moved in last because their count is still needed for the creation.
    if (made) {
        made->Init(std::move(levels));
    }
    return made;
}

}  // namespace zubo::mirelui
