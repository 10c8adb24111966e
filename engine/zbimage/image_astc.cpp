/*
 * Reads the header of an ASTC file and wraps its blocks as an image of one level. Create takes the
 * block footprint and the picture size from the header, looks the footprint up in a table to get
 * the engine's format, and has a LevelCutter cut the level from the bytes after the header. A
 * depth of 1 gives a surface, another depth a volume. The image object is made after the level
 * exists, so a refused step never yields a half-filled image.
 */
#include "engine/zbimage/image_astc.h"

#include <utility>

#include "engine/utils/byte_cursor.h"
#include "engine/zbimage/image_log.h"
#include "engine/zbimage/level_cutter.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/volume.h"

namespace zubo::image {

namespace {

using P = PixelFormat;

struct Footprint {
    uint8_t width;
    uint8_t height;
    uint8_t depth;
    PixelFormat format;
};

// Two-dimensional footprints have a depth of 1. A footprint without a row here has no format, so
// Create refuses it even when its edges pass InRange, as 7x7x1 does.
constexpr Footprint kFootprints[] = {
    {4, 4, 1, P::ASTC_RGBA_4x4},     {5, 4, 1, P::ASTC_RGBA_5x4},     {5, 5, 1, P::ASTC_RGBA_5x5},
    {6, 5, 1, P::ASTC_RGBA_6x5},     {6, 6, 1, P::ASTC_RGBA_6x6},     {8, 5, 1, P::ASTC_RGBA_8x5},
    {8, 6, 1, P::ASTC_RGBA_8x6},     {8, 8, 1, P::ASTC_RGBA_8x8},     {10, 5, 1, P::ASTC_RGBA_10x5},
    {10, 6, 1, P::ASTC_RGBA_10x6},   {10, 8, 1, P::ASTC_RGBA_10x8},   {10, 10, 1, P::ASTC_RGBA_10x10},
    {12, 10, 1, P::ASTC_RGBA_12x10}, {12, 12, 1, P::ASTC_RGBA_12x12}, {3, 3, 3, P::ASTC_RGBA_3x3x3},
    {4, 3, 3, P::ASTC_RGBA_4x3x3},   {4, 4, 3, P::ASTC_RGBA_4x4x3},   {4, 4, 4, P::ASTC_RGBA_4x4x4},
    {5, 4, 4, P::ASTC_RGBA_5x4x4},   {5, 5, 4, P::ASTC_RGBA_5x5x4},   {5, 5, 5, P::ASTC_RGBA_5x5x5},
    {6, 5, 5, P::ASTC_RGBA_6x5x5},   {6, 6, 5, P::ASTC_RGBA_6x6x5},   {6, 6, 6, P::ASTC_RGBA_6x6x6},
};

// Bounds of a block edge in the table. A depth of 1 lies outside them, so Create lets it through
// separately.
bool InRange(unsigned value) { return value >= 3 && value <= 12; }

}  // namespace

PixelFormat PixelFormatFromASTCFootprint(unsigned blockWidth, unsigned blockHeight, unsigned blockDepth) {
    for (const Footprint& footprint : kFootprints) {
        if (footprint.width == blockWidth && footprint.height == blockHeight && footprint.depth == blockDepth) {
            return footprint.format;
        }
    }
    return PixelFormat();
}

std::shared_ptr<Image> ImageASTC::Create(std::shared_ptr<uint8_t> buffer, uint32_t size) {
    if (buffer == nullptr || size < astc::kHeaderSize) {
        return nullptr;
    }
    common::ByteCursor cursor(buffer.get(), size, sizeof(astc::kMagic));
    uint8_t blockWidth = 0;
    uint8_t blockHeight = 0;
    uint8_t blockDepth = 0;
    // The file stores each size in three bytes, so none can pass 16777215. Four bytes of magic,
    // three of footprint and nine of sizes make up the 16 of the header.
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    if (!cursor.ReadU8(blockWidth) || !cursor.ReadU8(blockHeight) || !cursor.ReadU8(blockDepth) ||
        !cursor.ReadU24LE(width) || !cursor.ReadU24LE(height) || !cursor.ReadU24LE(depth)) {
        return nullptr;
    }
    if (!InRange(blockWidth) || !InRange(blockHeight) || (blockDepth != 1 && !InRange(blockDepth))) {
        ImageLogError("Unsupport astc block %d %d %d", blockWidth, blockHeight, blockDepth);
        return nullptr;
    }
    const PixelFormat format = PixelFormatFromASTCFootprint(blockWidth, blockHeight, blockDepth);
    if (format == PixelFormat()) {
        return nullptr;
    }
    LevelCutter cutter(buffer, size, astc::kHeaderSize);
    std::shared_ptr<Mipmap> level;
    // Three-dimensional blocks have no two-dimensional size, so a one-slice image of them has no level.
    if (depth == 1) {
        level = cutter.CutSurface(format, width, height, 0);
    } else if (std::shared_ptr<VolumeData> volume = cutter.CutVolumeData(format, width, height, depth, 0)) {
        level = std::make_shared<Volume>(std::move(volume));
    }
    if (level == nullptr) {
        return nullptr;
    }
    auto image = std::make_shared<ImageASTC>();
    image->width = width;
    image->height = height;
    image->depth = depth;
    image->pixelFormat = format;
    image->textureType = depth == 1 ? TEX_2D : TEX_VOLUME;
    image->pyramid = Pyramid::Create(level, 0, false);
    return image;
}

}  // namespace zubo::image
