#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace zubo::image {
class Surface;
}

namespace zubo::render {

// A rectangle of pixels, top row first.
struct PixelRect {
    uint32_t left = 0;
    uint32_t top = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

// The region (x, y, width, height in fractions of the image, y from its bottom) in pixels, each value
// truncated and the whole kept inside the image; an empty region, or one that leaves no pixel inside, is the
// empty rectangle.
PixelRect RegionInPixels(const std::array<float, 4>& region, uint32_t imageWidth, uint32_t imageHeight);

// Resamples a 32-bit image into width x height pixels by nearest neighbour: pixel (x, y) takes source pixel
// (x * source width / width, y * source height / height). False for another pixel size or a short destination.
bool ResampleNearest(const image::Surface& source, uint8_t* destination, size_t destinationSize, uint32_t width,
                     uint32_t height);

// A new image of the source's format holding the rectangle; null for an empty one or a compressed format.
std::shared_ptr<image::Surface> CopyRect(const image::Surface& source, const PixelRect& rect);

// Sets the alpha byte of every pixel to 0xFF when the format is A8R8G8B8 or A8B8G8R8.
void MakeOpaque(image::Surface& surface);

}  // namespace zubo::render
