/*
 * Reads a PKM file as a single ETC1 surface cut from the shared buffer. Create checks the
 * signature, reads the five big-endian numbers that follow, checks them against each other and
 * cuts the surface right after the 16-byte header.
 */
#include "engine/zbimage/image_pkm.h"

#include <cstring>
#include <utility>

#include "engine/utils/byte_cursor.h"
#include "engine/zbimage/level_cutter.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"

namespace zubo::image {

namespace {

// The extended size covers whole 4 x 4 blocks: at least the size and less than 4 more.
bool IsBlockCover(uint32_t extended, uint32_t size) { return extended >= size && extended < size + 4; }

}  // namespace

std::shared_ptr<Image> ImagePKM::Create(std::shared_ptr<uint8_t> buffer, uint32_t size) {
    if (buffer == nullptr || size < pkm::kHeaderSize ||
        std::memcmp(buffer.get(), pkm::kSignature, pkm::kSignatureSize) != 0) {
        return nullptr;
    }
    // The reads run in file order from byte 6: five numbers of two bytes each end exactly at 16,
    // the header size.
    common::ByteCursor cursor(buffer.get(), size, pkm::kSignatureSize);
    uint16_t dataType = 0;
    uint16_t extendedWidth = 0;
    uint16_t extendedHeight = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    if (!cursor.ReadU16BE(dataType) || !cursor.ReadU16BE(extendedWidth) || !cursor.ReadU16BE(extendedHeight) ||
        !cursor.ReadU16BE(width) || !cursor.ReadU16BE(height)) {
        return nullptr;
    }
    // A width of 5 passes with a covering width of 8 but not with 12, since 12 is not below 5 + 4.
    if (dataType != pkm::kDataTypeETC1 || !IsBlockCover(extendedWidth, width) ||
        !IsBlockCover(extendedHeight, height)) {
        return nullptr;
    }
    LevelCutter cutter(buffer, size, pkm::kHeaderSize);
    // The picture's own size is passed on, not the covering size.
    std::shared_ptr<Surface> level = cutter.CutSurface(PixelFormat::ETC1, width, height, 0);
    if (level == nullptr) {
        return nullptr;
    }
    auto image = std::make_shared<ImagePKM>();
    image->width = width;
    image->height = height;
    image->depth = 1;
    image->pixelFormat = PixelFormat::ETC1;
    image->pyramid = Pyramid::Create(std::move(level), 0, false);
    return image;
}

}  // namespace zubo::image
