/*
 * Does the pixel work of a screenshot on the CPU: finding a region, cutting it out, scaling it and
 * making it opaque. A region given in fractions from the bottom becomes a top-down rectangle,
 * which CopyRect then takes to cut out the picture. Rows are addressed through each surface's
 * pitch, since a row may take more bytes than its pixels need.
 */
#include "engine/render/screenshot/screenshot_pixels.h"

#include <algorithm>
#include <cstring>

#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"

namespace zubo::render {
namespace {

constexpr unsigned kCopyAlignShift = 2;

// Whole bytes per pixel of an uncompressed format, else 0.
unsigned BytesPerPixel(const image::PixelFormat& format) {
    if (image::IsCompressedPixelFormat(format)) {
        return 0;
    }
    unsigned denominator = 0;
    const unsigned bytes = image::GetBytesPerPixel(format, &denominator);
    // A denominator other than 1 means a pixel is not a whole number of bytes, so it could not be
    // addressed by offset.
    return denominator == 1 ? bytes : 0;
}

// A fraction of a size in whole pixels within [0, size]; NaN counts as 0.
uint32_t FractionOf(float fraction, uint32_t size) {
    // Written as a negation because a comparison with NaN is false; negative fractions end here
    // too.
    if (!(fraction > 0.0f)) {
        return 0;
    }
    const double pixels = static_cast<double>(fraction) * size;
    // The limit is tested before the cast, as converting a double too large for the integer type
    // is undefined.
    return pixels >= size ? size : static_cast<uint32_t>(pixels);
}

}  // namespace

PixelRect RegionInPixels(const std::array<float, 4>& region, uint32_t imageWidth, uint32_t imageHeight) {
    const uint32_t left = FractionOf(region[0], imageWidth);
    const uint32_t bottom = FractionOf(region[1], imageHeight);
    // The start is within the image, so the subtraction cannot wrap. In an image 100 wide, a left
    // of 0.75 and a width of 0.5 give 75 and min(50, 25) = 25.
    const uint32_t width = std::min(FractionOf(region[2], imageWidth), imageWidth - left);
    const uint32_t height = std::min(FractionOf(region[3], imageHeight), imageHeight - bottom);
    if (width == 0 || height == 0) {
        return {};
    }
    // Flips the vertical axis: with 100 rows, a bottom of 25 and a height of 25 give top row 50.
    return {left, imageHeight - bottom - height, width, height};
}

bool ResampleNearest(const image::Surface& source, uint8_t* destination, size_t destinationSize, uint32_t width,
                     uint32_t height) {
    const image::SurfaceData& data = *source.GetData();
    // Dividing the size avoids overflow in width * height * 4. A 4x4 result needs 64 bytes: 64 / 4
    // / 4 is 4 rows and passes, while 63 gives 3 and fails.
    if (BytesPerPixel(data.GetPixelFormat()) != 4 || destination == nullptr ||
        destinationSize / 4 / std::max(width, 1u) < height) {
        return false;
    }
    // 64 bits keep the products below from wrapping.
    const uint64_t sourceWidth = data.GetWidth();
    const uint64_t sourceHeight = data.GetHeight();
    const uint8_t* pixels = data.GetData();
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels + (y * sourceHeight / height) * data.GetPitch();
        uint8_t* out = destination + static_cast<size_t>(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            std::memcpy(out + static_cast<size_t>(x) * 4, row + (x * sourceWidth / width) * 4, 4);
        }
    }
    return true;
}

std::shared_ptr<image::Surface> CopyRect(const image::Surface& source, const PixelRect& rect) {
    const image::SurfaceData& data = *source.GetData();
    const unsigned bytes = BytesPerPixel(data.GetPixelFormat());
    if (bytes == 0 || rect.width == 0 || rect.height == 0 || rect.left + rect.width > data.GetWidth() ||
        rect.top + rect.height > data.GetHeight()) {
        return nullptr;
    }
    auto copy = std::make_shared<image::Surface>(rect.width, rect.height, data.GetPixelFormat(), kCopyAlignShift);
    image::SurfaceData& target = *copy->GetData();
    if (target.GetData() == nullptr) {
        return nullptr;
    }
    const size_t rowBytes = static_cast<size_t>(rect.width) * bytes;
    for (uint32_t y = 0; y < rect.height; ++y) {
        std::memcpy(target.GetData() + static_cast<size_t>(y) * target.GetPitch(),
                    data.GetData() + static_cast<size_t>(rect.top + y) * data.GetPitch() + size_t{rect.left} * bytes,
                    rowBytes);
    }
    return copy;
}

void MakeOpaque(image::Surface& surface) {
    image::SurfaceData& data = *surface.GetData();
    const image::PixelFormat format = data.GetPixelFormat();
    // Both formats keep alpha in the fourth byte of a pixel.
    if (format != image::PixelFormat::A8R8G8B8 && format != image::PixelFormat::A8B8G8R8) {
        return;
    }
    for (uint32_t y = 0; y < data.GetHeight(); ++y) {
        uint8_t* row = data.GetData() + static_cast<size_t>(y) * data.GetPitch();
        for (uint32_t x = 0; x < data.GetWidth(); ++x) {
            row[x * 4 + 3] = 0xFF;
        }
    }
}

}  // namespace zubo::render
