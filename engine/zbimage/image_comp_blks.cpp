/*
 * Opens the block-compressed container and hands out its colour and alpha images as pyramids.
 * Create reads one of two header layouts into the shape and the formats. Measure then checks them
 * against the buffer size and fills the block counts, offsets and sizes that the later methods use
 * without checking again, so the buffer is stored only after it succeeds. GetFullPyramid
 * rearranges PVRTC images into new memory, while for other formats it passes on the stored buffer
 * with an offset.
 */
#include "engine/zbimage/image_comp_blks.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "engine/utils/byte_cursor.h"
#include "engine/zbimage/image_log.h"
#include "engine/zbimage/morton.h"
#include "engine/zbimage/pixel_format_blocks.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data_shared_memory.h"

namespace zubo::image {

namespace {

using P = PixelFormat;

// The range test in IsPVRTC needs the four PVRTC formats to have consecutive indexes from
// GetCompressedFormatIndex; a change of numbering there must be matched here.
constexpr unsigned kFirstPVRTCIndex = 7;
constexpr unsigned kLastPVRTCIndex = 10;

// Create calls this for 10 to 14 only, so the default case stands for 14.
PixelFormat OldHeaderFormat(uint32_t number) {
    switch (number) {
        case 10:
            return P::PVRTC_4bpp_RGB;
        case 11:
            return P::PVRTC_4bpp_RGBA;
        case 12:
            return P::PVRTC_2bpp_RGB;
        case 13:
            return P::PVRTC_2bpp_RGBA;
        default:
            return P::ETC1;
    }
}

bool IsPVRTC(const PixelFormat& format) {
    const unsigned index = GetCompressedFormatIndex(format);
    return index >= kFirstPVRTCIndex && index <= kLastPVRTCIndex;
}

// Callers divide by these dimensions, so a format for which either one is 0 must be turned away
// here.
bool BlockDimensions(const PixelFormat& format, uint8_t* width, uint8_t* height) {
    GetBlockDimensions(format, width, height);
    if (*width == 0 || *height == 0) {
        ImageLogError("Can't determine compress format block dimension!");
        return false;
    }
    return true;
}

// The nothrow form makes a failed allocation come back as an empty pointer, which the callers test
// for, instead of an exception. The array deleter has to match the array form of new.
std::shared_ptr<uint8_t> NewBlock(uint64_t size) {
    return std::shared_ptr<uint8_t>(new (std::nothrow) uint8_t[size], std::default_delete<uint8_t[]>());
}

}  // namespace

std::shared_ptr<Image> ImageCompBlks::Create(std::shared_ptr<uint8_t> buffer, uint32_t size) {
    // The longer header's size serves as the minimum for both layouts. It shuts out no valid older
    // file: even empty content has a grid of 2 x 2 blocks there, and four 8-byte blocks after 20
    // header bytes make 52.
    if (buffer == nullptr || size < comp_blks::kHeaderSize) {
        return nullptr;
    }
    // The literal has a terminating zero that the file lacks, hence the explicit length of 8.
    if (std::memcmp(buffer.get(), comp_blks::kMagic, comp_blks::kMagicSize) != 0) {
        ImageLogError("Invalid CompBlks Format");
        return nullptr;
    }
    auto image = std::make_shared<ImageCompBlks>();
    common::ByteCursor cursor(buffer.get(), size, comp_blks::kMagicSize);
    uint32_t colourValue = 0;
    if (!cursor.ReadU32LE(colourValue)) {
        return nullptr;
    }
    uint32_t headerSize = comp_blks::kHeaderSize;
    // One field tells the layouts apart: the older one stores a small number here, the current one
    // an OpenGL internal format, and the codes of compressed formats there are far larger than 14.
    if (colourValue >= comp_blks::kFirstOldFormat && colourValue <= comp_blks::kLastOldFormat) {
        headerSize = comp_blks::kOldHeaderSize;
        image->colourFormat = OldHeaderFormat(colourValue);
        uint32_t contentWidth = 0;
        uint32_t contentHeight = 0;
        uint8_t blockWidth = 0;
        uint8_t blockHeight = 0;
        if (!cursor.ReadU32LE(contentWidth) || !cursor.ReadU32LE(contentHeight) ||
            !BlockDimensions(image->colourFormat, &blockWidth, &blockHeight)) {
            return nullptr;
        }
        // A one-block border around the content rounded up to whole blocks.
        const uint64_t width = ((uint64_t{contentWidth} + blockWidth - 1) / blockWidth + 2) * blockWidth;
        const uint64_t height = ((uint64_t{contentHeight} + blockHeight - 1) / blockHeight + 2) * blockHeight;
        // The shape holds 16-bit sizes; a larger grid cannot be described.
        if (width > UINT16_MAX || height > UINT16_MAX) {
            ImageLogError("CmpBlks size unmatch");
            return nullptr;
        }
        // Content 98 pixels wide in 4-pixel blocks fills 25 of them, and the border makes the grid
        // (25 + 2) * 4 = 108 wide. The content is never larger than the grid just checked against
        // 16 bits, so narrowing it loses nothing. The border on each side is one block.
        image->shape = {static_cast<uint16_t>(width),
                        static_cast<uint16_t>(height),
                        static_cast<uint16_t>(contentWidth),
                        static_cast<uint16_t>(contentHeight),
                        blockWidth,
                        blockHeight};
    } else {
        image->colourFormat = PixelFormatFromGLInternalFormat(colourValue);
        if (!IsCompressedPixelFormat(image->colourFormat)) {
            ImageLogError("CompBlks container only support compressed pixel format");
            return nullptr;
        }
        uint32_t alphaValue = 0;
        if (!cursor.ReadU32LE(alphaValue)) {
            return nullptr;
        }
        // An alpha image is either in the colour format or plain A8. The value 0 passes through
        // all three tests and leaves alphaFormat empty, which is how the rest of the class
        // recognises that there is no alpha image.
        if (alphaValue == colourValue) {
            image->alphaFormat = image->colourFormat;
        } else if (alphaValue == comp_blks::kAlphaA8) {
            image->alphaFormat = P::A8;
        } else if (alphaValue != 0) {
            ImageLogError(
                "CompBlks container with separate alpha format must be A8 or of the same compress format as rgb "
                "component");
            return nullptr;
        }
        ImageCompBlksShape& shape = image->shape;
        if (!cursor.ReadU16LE(shape.width) || !cursor.ReadU16LE(shape.height) ||
            !cursor.ReadU16LE(shape.contentWidth) || !cursor.ReadU16LE(shape.contentHeight) ||
            !cursor.ReadU16LE(shape.borderX) || !cursor.ReadU16LE(shape.borderY)) {
            return nullptr;
        }
    }
    // Measure works from the shape and formats alone, so both must be complete by now, whichever
    // header they came from.
    if (!image->Measure(headerSize, size)) {
        return nullptr;
    }
    image->buffer = std::move(buffer);
    return image;
}

bool ImageCompBlks::Measure(uint32_t headerSize, uint32_t size) {
    // An empty grid would still be cut as one block past the data.
    if (uint32_t{shape.contentWidth} + 2u * shape.borderX > shape.width ||
        uint32_t{shape.contentHeight} + 2u * shape.borderY > shape.height || shape.width == 0 || shape.height == 0) {
        ImageLogError("CmpBlks size unmatch");
        return false;
    }
    uint8_t blockWidth = 0;
    uint8_t blockHeight = 0;
    if (!BlockDimensions(colourFormat, &blockWidth, &blockHeight)) {
        return false;
    }
    if (shape.width % blockWidth != 0 || shape.height % blockHeight != 0) {
        ImageLogError("CmpBlks size must be integer multiple of compress format block size");
        return false;
    }
    blocksX = shape.width / blockWidth;
    blocksY = shape.height / blockHeight;
    dataOffset = headerSize;
    // 64-bit sums: a large grid with an alpha image passes 4 GiB.
    colourSize = uint64_t{GetBlockBytes(colourFormat)} * blocksX * blocksY;
    // The alpha image follows the colour blocks directly. A 108 x 60 grid of 4 x 4 blocks with 8
    // bytes each has 27 * 15 = 405 blocks, or 3240 bytes; after a 28-byte header the alpha starts
    // at 3268, and as A8 it takes 6480 bytes, for a total of 9748.
    if (alphaFormat != PixelFormat()) {
        alphaOffset = headerSize + colourSize;
        alphaSize = alphaFormat == P::A8 ? uint64_t{shape.width} * shape.height : colourSize;
    }
    totalSize = headerSize + colourSize + alphaSize;
    // Bytes after the last image are tolerated. As the total fits a 32-bit size, so does
    // alphaOffset, and the casts in GetFullPyramid cut nothing off.
    if (totalSize > size) {
        ImageLogError("Invalid CompBlks format, Size not match!");
        return false;
    }
    return true;
}

// The colour format decides the minimum for the alpha image too, so both squares have the same
// side. A 108 x 60 grid gives 128 unless the format's minimum is larger.
unsigned ImageCompBlks::GetSquareSide() const {
    unsigned minimumWidth = 1;
    unsigned minimumHeight = 1;
    GetMinimumDimensions(GetCompressedFormatIndex(colourFormat), &minimumWidth, &minimumHeight);
    return std::max({NextPowerOfTwo(shape.width), NextPowerOfTwo(shape.height), minimumWidth, minimumHeight});
}

// Serves the colour and the alpha image alike, since an alpha image that is not A8 has the colour
// format and the same block grid. Positions outside the stored grid receive a fill block.
std::shared_ptr<SurfaceData> ImageCompBlks::MakeSquarePVRTC(uint64_t offset) const {
    const unsigned index = GetCompressedFormatIndex(colourFormat);
    unsigned blockBytes = 0;
    const uint8_t* fill = GetFillBlock(index, &blockBytes);
    if (fill == nullptr || blockBytes != GetBlockBytes(colourFormat)) {
        ImageLogError("Compress format %d don't have dummy block data!", static_cast<int>(index));
        return nullptr;
    }
    uint8_t blockWidth = 0;
    uint8_t blockHeight = 0;
    GetBlockDimensions(colourFormat, &blockWidth, &blockHeight);
    const unsigned side = GetSquareSide();
    const unsigned size = GetImageDataSize(colourFormat, side, side, 0);
    const unsigned columns = side / blockWidth;
    const unsigned rows = side / blockHeight;
    // Block count and image size come from different sources and must agree, because the count
    // drives the loops and the size is what gets allocated. The 64-bit product cannot wrap before
    // the comparison.
    if (size == 0 || uint64_t{columns} * rows * blockBytes != size) {
        return nullptr;
    }
    std::shared_ptr<uint8_t> square = NewBlock(size);
    if (square == nullptr) {
        return nullptr;
    }
    const uint8_t* source = buffer.get() + offset;
    for (unsigned y = 0; y < rows; ++y) {
        for (unsigned x = 0; x < columns; ++x) {
            // The source is stored row by row, the target in Morton order: block (1, 1) has index
            // 3 and goes to byte 24 when blocks have 8 bytes.
            const uint64_t target = uint64_t{MortonIndex(x, y)} * blockBytes;
            const uint8_t* block =
                x < blocksX && y < blocksY ? source + (uint64_t{y} * blocksX + x) * blockBytes : fill;
            if (target + blockBytes <= size) {
                std::memcpy(square.get() + target, block, blockBytes);
            }
        }
    }
    return SurfaceDataSharedMemory::Create(square, 0, colourFormat, side, side, 0);
}

// Pads the A8 plane to the side of the colour square. Unlike the PVRTC blocks, these pixels stay
// in plain row order.
std::shared_ptr<SurfaceData> ImageCompBlks::MakeSquareA8() const {
    const unsigned side = GetSquareSide();
    const uint64_t size = uint64_t{side} * side;
    std::shared_ptr<uint8_t> square = NewBlock(size);
    if (square == nullptr) {
        return nullptr;
    }
    const uint8_t* plane = buffer.get() + alphaOffset;
    for (unsigned y = 0; y < side; ++y) {
        uint8_t* row = square.get() + uint64_t{y} * side;
        if (y >= shape.height) {
            std::memset(row, 0xFF, side);
            continue;
        }
        std::memcpy(row, plane + uint64_t{y} * shape.width, shape.width);
        // The padding is 0xFF, full alpha. With a width of 108 and a side of 128, 108 bytes are
        // copied and 20 filled.
        std::memset(row + shape.width, 0xFF, side - shape.width);
    }
    return SurfaceDataSharedMemory::Create(square, 0, P::A8, side, side, 0);
}

std::shared_ptr<Pyramid> ImageCompBlks::GetFullPyramid(bool alpha) const {
    std::shared_ptr<SurfaceData> data;
    if (!alpha) {
        data = IsPVRTC(colourFormat)
                   ? MakeSquarePVRTC(dataOffset)
                   : SurfaceDataSharedMemory::Create(buffer, dataOffset, colourFormat, shape.width, shape.height, 0);
    } else if (alphaFormat == P::A8) {
        // A8 needs its own branch because it has one byte a pixel and no blocks. The branch after
        // it can pass colourFormat, as Create accepts no other alpha format. Asking for alpha when
        // there is none reaches no branch and returns an empty pointer.
        data = IsPVRTC(colourFormat) ? MakeSquareA8()
                                     : SurfaceDataSharedMemory::Create(buffer, static_cast<unsigned>(alphaOffset),
                                                                       P::A8, shape.width, shape.height, 0);
    } else if (alphaFormat != PixelFormat()) {
        data = IsPVRTC(colourFormat) ? MakeSquarePVRTC(alphaOffset)
                                     : SurfaceDataSharedMemory::Create(buffer, static_cast<unsigned>(alphaOffset),
                                                                       colourFormat, shape.width, shape.height, 0);
    }
    if (data == nullptr) {
        return nullptr;
    }
    return Pyramid::Create(std::make_shared<Surface>(std::move(data)), 0, false);
}

}  // namespace zubo::image
