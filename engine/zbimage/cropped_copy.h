#pragma once

#include <cstdint>
#include <memory>

#include "engine/zbimage/pixel_format.h"

namespace zubo::image {

class Pyramid;

namespace croppacking {

// A half-open rectangle in pixels of level 0 (x0 <= x < x1, y0 <= y < y1); levels narrower than minLevelSize are
// left out of the copy.
struct CroppedRect {
    uint32_t x0;
    uint32_t y0;
    uint32_t x1;
    uint32_t y1;
    uint32_t minLevelSize;
};

// Copies a rectangle of one power-of-two pyramid into a rectangle of another, level by level, without decoding:
// the bytes or the compressed blocks that cover the rectangle at each level. fileType is the kind the pages were
// read from (1 BMP and 4 TGA, 7 DDS, 8 KTX, 10 PVR) and chooses the path. Destination level i is filled from the
// source level that matches its size; the skipLevels smallest destination levels stay as they are. An incomplete
// source gets its missing levels generated first. False after a reported refusal or failure; levels copied before a
// failure stay copied.
bool CroppedCopy(std::shared_ptr<Pyramid> source, std::shared_ptr<Pyramid> destination, unsigned fileType,
                 PixelFormat format, unsigned mipmapType, const CroppedRect* sourceRect,
                 const CroppedRect* destinationRect, unsigned skipLevels);

}  // namespace croppacking

}  // namespace zubo::image
