/*
 * Implements a two-dimensional mip level as a thin owner of one shared SurfaceData. Operations
 * either build new pixels and wrap them in a new Surface, or build them and swap them in, so a
 * failed one leaves the old pixels in place. The pixels may be absent: the size is then 0 x 0 and
 * the operations on them answer false or null.
 */
#include "engine/zbimage/surface.h"

#include <new>
#include <utility>

#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/surface_conversion.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/surface_data_bitmap.h"
#include "engine/zbimage/surface_data_shared_memory.h"
#include "engine/zbimage/surface_halving.h"

namespace zubo::image {

Surface::Surface(std::shared_ptr<SurfaceData> pixels) : data(std::move(pixels)) {}

// When the bitmap cannot be made, the surface exists without pixels, so check GetData before using
// them.
Surface::Surface(unsigned width, unsigned height, const PixelFormat& format, unsigned alignShift)
    : data(SurfaceDataBitmap::Create(width, height, format, alignShift)) {}

uint32_t Surface::GetWidth() const { return data != nullptr ? data->GetWidth() : 0; }

uint32_t Surface::GetHeight() const { return data != nullptr ? data->GetHeight() : 0; }

std::shared_ptr<Surface> Surface::GetSurface(unsigned index) const {
    if (index != 0) {
        return nullptr;
    }
    // Levels are handed out for change; a surface not owned by a shared pointer has none to give.
    return std::const_pointer_cast<Surface>(weak_from_this().lock());
}

bool Surface::CanShrink() const { return GetWidth() > 1 || GetHeight() > 1; }

// The halved pixels replace the pointer, not the old buffer's content, so whoever holds a copy of
// the old pointer still sees the full-size image.
bool Surface::ShrinkInPlace() {
    if (!CanShrink() || data == nullptr) {
        return false;
    }
    std::shared_ptr<SurfaceData> halved = HalveSurfaceData(*data);
    if (halved == nullptr) {
        return false;
    }
    data = std::move(halved);
    return true;
}

std::shared_ptr<Mipmap> Surface::CreateNextLevel() const {
    if (!CanShrink() || data == nullptr) {
        return nullptr;
    }
    std::shared_ptr<SurfaceData> halved = HalveSurfaceData(*data);
    if (halved == nullptr) {
        return nullptr;
    }
    return std::make_shared<Surface>(std::move(halved));
}

// Uses only the size and format of this level: 8 x 4 gives an unfilled 4 x 2. The constructor that
// takes a size makes no data for compressed formats, so it cannot stand in for the byte block used
// here.
std::shared_ptr<Mipmap> Surface::AllocateNextLevel() const {
    if (!CanShrink() || data == nullptr) {
        return nullptr;
    }
    const PixelFormat format = data->GetPixelFormat();
    const unsigned width = HalveDimension(GetWidth());
    const unsigned height = HalveDimension(GetHeight());
    const unsigned size = GetImageDataSize(format, width, height, 0);
    if (size == 0) {
        return nullptr;
    }
    // The array deleter is required because the memory comes from new[]. The nothrow form turns a
    // failed allocation into the null tested below.
    std::shared_ptr<uint8_t> block(new (std::nothrow) uint8_t[size], std::default_delete<uint8_t[]>());
    if (block == nullptr) {
        return nullptr;
    }
    std::shared_ptr<SurfaceData> pixels = SurfaceDataSharedMemory::Create(block, 0, format, width, height, 0);
    if (pixels == nullptr) {
        return nullptr;
    }
    return std::make_shared<Surface>(std::move(pixels));
}

bool Surface::FlipVertical() { return data != nullptr && data->FlipVertical(); }

bool Surface::FlipHorizontal() { return data != nullptr && data->FlipHorizontal(); }

bool Surface::SetPixelFormat(const PixelFormat& format) { return data != nullptr && data->SetPixelFormat(format); }

// False also when the size is already a power of two, so callers can't take it as a sign of
// failure.
bool Surface::MakePowerOfTwo() {
    if (data == nullptr) {
        return false;
    }
    std::shared_ptr<SurfaceData> resized = ResizeToPowerOfTwo(*data);
    if (resized == nullptr) {
        return false;
    }
    data = std::move(resized);
    return true;
}

std::shared_ptr<Mipmap> Surface::Convert(const PixelFormat& target) const {
    if (data == nullptr) {
        return nullptr;
    }
    std::shared_ptr<SurfaceData> converted = ConvertSurfaceData(*data, target);
    if (converted == nullptr) {
        return nullptr;
    }
    return std::make_shared<Surface>(std::move(converted));
}

// Unlike SetPixelFormat, which passes the new format on to the existing data, this puts newly
// converted pixels in their place.
bool Surface::ConvertInPlace(const PixelFormat& target) {
    if (data == nullptr) {
        return false;
    }
    std::shared_ptr<SurfaceData> converted = ConvertSurfaceData(*data, target);
    if (converted == nullptr) {
        return false;
    }
    data = std::move(converted);
    return true;
}

std::shared_ptr<SurfaceData> ResizeToPowerOfTwo(const SurfaceData& data) {
    const unsigned width = NextPowerOfTwo(data.GetWidth());
    const unsigned height = NextPowerOfTwo(data.GetHeight());
    // One differing dimension is enough to resample: 100 x 64 is resized, 64 x 64 gives null. A
    // rounded size of 0 is refused before Resize sees it.
    if (width == 0 || height == 0 || (width == data.GetWidth() && height == data.GetHeight())) {
        return nullptr;
    }
    return data.Resize(width, height);
}

}  // namespace zubo::image
