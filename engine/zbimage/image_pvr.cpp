/*
 * Turns a PVR file in a shared buffer into a texture whose levels are cut from that buffer. Create
 * reads the header, takes the row orientation from the metadata, settles the texture type and asks
 * PvrFormatOf for the pixel format. One LevelCutter then starts behind the metadata and moves from
 * level to level, so the levels must be cut in file order, with each size halved from the one
 * before. A failed step gives up the whole image.
 */
#include "engine/zbimage/image_pvr.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "engine/utils/byte_cursor.h"
#include "engine/zbimage/image_log.h"
#include "engine/zbimage/level_cutter.h"
#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/pyramid.h"

namespace zubo::image {

namespace {

using P = PixelFormat;

// Kept in file order, in which height comes before width. The channel type, stored between colour
// space and height, is read but not kept.
struct PvrHeader {
    // With formatHigh at 0 this is a code for the format table; otherwise its four bytes are
    // channel letters and the bytes of formatHigh are their widths in bits.
    uint32_t formatLow = 0;
    uint32_t formatHigh = 0;
    uint32_t colourSpace = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    uint32_t depth = 0;
    uint32_t surfaceCount = 0;
    uint32_t faceCount = 0;
    uint32_t mipCount = 0;
    uint32_t metadataSize = 0;
};

// Built once on the first call and shared afterwards. A code missing here ends as an empty format,
// apart from the one-bit bitmap code handled in PvrFormatOf.
const std::map<uint32_t, PixelFormat>& StandardFormats() {
    static const std::map<uint32_t, PixelFormat> table = {
        {0, P::PVRTC_2bpp_RGB},
        {1, P::PVRTC_2bpp_RGBA},
        {2, P::PVRTC_4bpp_RGB},
        {3, P::PVRTC_4bpp_RGBA},
        {4, P::PVRTC2_2bpp},
        {5, P::PVRTC2_4bpp},
        {6, P::ETC1},
        {7, P::DXT1},
        {8, P::DXT2},
        {9, P::DXT3},
        {10, P::DXT4},
        {11, P::DXT5},
        {22, P::ETC2_RGB8},
        {23, P::ETC2_RGBA8},
        {24, P::ETC2_RGB8A1},
        {25, P::EAC_R11},
        {26, P::EAC_RG11},
        {27, P::ASTC_RGBA_4x4},
        {28, P::ASTC_RGBA_5x4},
        {29, P::ASTC_RGBA_5x5},
        {30, P::ASTC_RGBA_6x5},
        {31, P::ASTC_RGBA_6x6},
        {32, P::ASTC_RGBA_8x5},
        {33, P::ASTC_RGBA_8x6},
        {34, P::ASTC_RGBA_8x8},
        {35, P::ASTC_RGBA_10x5},
        {36, P::ASTC_RGBA_10x6},
        {37, P::ASTC_RGBA_10x8},
        {38, P::ASTC_RGBA_10x10},
        {39, P::ASTC_RGBA_12x10},
        {40, P::ASTC_RGBA_12x12},
    };
    return table;
}

// Only these lower-case letters are known; any other letter ends the channel list in PvrFormatOf.
const std::map<uint8_t, uint32_t>& ChannelLetters() {
    static const std::map<uint8_t, uint32_t> table = {
        {'r', kChannelR}, {'g', kChannelG}, {'b', kChannelB}, {'a', kChannelA}, {'l', kChannelL},
    };
    return table;
}

// The cursor reads one number after the other, so the order of the calls is the file layout.
// Dropping the unused channel type would shift every later field by 4 bytes.
bool ReadPvrHeader(const uint8_t* data, uint32_t size, PvrHeader* header) {
    common::ByteCursor cursor(data, size, pvr::kPixelFormatLowOffset);
    uint32_t channelType = 0;
    return size >= pvr::kHeaderSize && cursor.ReadU32LE(header->formatLow) && cursor.ReadU32LE(header->formatHigh) &&
           cursor.ReadU32LE(header->colourSpace) && cursor.ReadU32LE(channelType) && cursor.ReadU32LE(header->height) &&
           cursor.ReadU32LE(header->width) && cursor.ReadU32LE(header->depth) &&
           cursor.ReadU32LE(header->surfaceCount) && cursor.ReadU32LE(header->faceCount) &&
           cursor.ReadU32LE(header->mipCount) && cursor.ReadU32LE(header->metadataSize);
}

// Walks the metadata records and answers whether the orientation record marks the rows bottom-up. Records never
// reach past the metadata block or the buffer.
bool ReadBottomUp(const uint8_t* data, uint32_t size, uint32_t metadataSize) {
    // The 64-bit sum keeps a huge metadataSize from wrapping, and the minimum holds the walk
    // inside the buffer.
    common::ByteCursor cursor(data, std::min<uint64_t>(size, uint64_t{pvr::kHeaderSize} + metadataSize),
                              pvr::kHeaderSize);
    bool bottomUp = false;
    while (cursor.Remaining() >= pvr::kMetadataRecordHeaderSize) {
        uint32_t fourCC = 0;
        uint32_t key = 0;
        uint32_t dataSize = 0;
        const uint8_t* bytes = nullptr;
        // Reading the view also moves the cursor past the record's data to the next record. A
        // record cut short ends the walk, and the answer found so far stands.
        if (!cursor.ReadU32LE(fourCC) || !cursor.ReadU32LE(key) || !cursor.ReadU32LE(dataSize) ||
            !cursor.ReadView(dataSize, bytes)) {
            break;
        }
        // The record holds one byte per axis and the second is the vertical one, so two bytes are
        // enough. If the record occurs twice, the last one decides.
        if (fourCC == pvr::kOrientationFourCC && key == pvr::kOrientationKey && dataSize >= 2) {
            bottomUp = bytes[1] != 0;
        }
    }
    return bottomUp;
}

// Gives the engine format for the header's format pair and colour space, or an empty PixelFormat
// when there is none, which Create takes as a refusal.
PixelFormat PvrFormatOf(const PvrHeader& header) {
    PixelFormat format;
    if (header.formatHigh == 0) {
        const auto found = StandardFormats().find(header.formatLow);
        if (found != StandardFormats().end()) {
            format = found->second;
        } else if (header.formatLow == pvr::kStandardBitmap) {
            format = P::A1;
        }
    } else {
        PixelFormatDescriptor descriptor;
        // Fewer than four channels may be filled in, so the rest must hold zeros and not stray
        // memory before encoding.
        std::memset(&descriptor, 0, sizeof(descriptor));
        unsigned count = 0;
        bool wholeBytes = true;
        // Channel i sits in byte i of both words. For 5-6-5 colour the letters are r, g, b, 0 and
        // the widths 5, 6, 5, 0, so the loop stops at i = 3 with three channels.
        for (unsigned i = 0; i < 4; ++i) {
            const uint8_t letter = static_cast<uint8_t>(header.formatLow >> (8 * i));
            const uint8_t bits = static_cast<uint8_t>(header.formatHigh >> (8 * i));
            const auto kind = ChannelLetters().find(letter);
            if (letter == 0 || bits == 0 || letter > 127 || bits > 127 || kind == ChannelLetters().end()) {
                break;
            }
            // Wider channels than the pixel-format code can spell leave no format.
            if (bits > kChannelWidthMask) {
                return PixelFormat();
            }
            descriptor.channels[count++] = {kind->second, bits, false, false};
            wholeBytes = wholeBytes && bits % 8 == 0;
        }
        if (count == 0) {
            return PixelFormat();
        }
        // The file lists channels from the lowest address; the engine's names list them from the highest bits.
        if (wholeBytes) {
            // Four 8-bit channels r, g, b, a become a, b, g, r and so A8B8G8R8. Packed 5-6-5 is
            // not made of whole bytes and keeps its order.
            std::reverse(descriptor.channels, descriptor.channels + count);
        }
        format = EncodePixelFormat(descriptor);
    }
    // Leaves before the sRGB step, so that an unknown format still compares equal to PixelFormat()
    // in Create.
    if (format == PixelFormat()) {
        return format;
    }
    format = SetSRGB(format, header.colourSpace == pvr::kColourSpaceSRGB);
    // The comparison is made with the sRGB flag off to catch both variants, and the flag is then
    // carried over to the replacement.
    if (SetSRGB(format, false) == P::R8G8B8A8) {
        format = SetSRGB(P::A8B8G8R8, IsSRGBPixelFormat(format));
    }
    return format;
}

}  // namespace

std::shared_ptr<Image> ImagePVR::Create(std::shared_ptr<uint8_t> buffer, uint32_t size) {
    PvrHeader header;
    if (buffer == nullptr || !ReadPvrHeader(buffer.get(), size, &header)) {
        return nullptr;
    }
    const bool bottomUp = ReadBottomUp(buffer.get(), size, header.metadataSize);
    auto image = std::make_shared<ImagePVR>();
    image->width = header.width;
    image->height = header.height;
    image->depth = header.depth > 1 ? header.depth : 1;
    const uint32_t surfaceCount = header.surfaceCount > 1 ? header.surfaceCount : 1;
    const uint32_t mipCount = header.mipCount > 1 ? header.mipCount : 1;
    image->isArray = surfaceCount > 1;
    // Six faces are tested first, so depth has no say in the type of a cube map.
    if (header.faceCount == 6) {
        image->textureType = image->isArray ? TEX_CUBE_ARRAY : TEX_CUBE;
    } else if (image->depth > 1) {
        // The further volumes of an array could not be told apart from mip levels.
        if (image->isArray) {
            ImageLogError("Unknown texture array type %d", static_cast<int>(TEX_VOLUME));
            return nullptr;
        }
        image->textureType = TEX_VOLUME;
    } else {
        image->textureType = image->isArray ? TEX_2D_ARRAY : TEX_2D;
    }
    image->pixelFormat = PvrFormatOf(header);
    if (image->pixelFormat == PixelFormat()) {
        return nullptr;
    }
    // The count comes from the file, so this check also bounds the loop below.
    if (mipCount > image->GetFullMipCount()) {
        return nullptr;
    }

    const PixelFormat format = image->pixelFormat;
    // Level data starts right behind the metadata. Unlike KTX, there is no size field before a
    // level and no padding after it, so the cutter alone moves the offset.
    LevelCutter cutter(buffer, size, uint64_t{pvr::kHeaderSize} + header.metadataSize);
    std::vector<std::shared_ptr<Mipmap>> levels;
    unsigned w = image->width;
    unsigned h = image->height;
    unsigned d = image->depth;
    for (uint32_t mip = 0; mip < mipCount; ++mip) {
        if (image->textureType == TEX_CUBE_ARRAY) {
            ImageLogError("PVR cube array not implemented!");
        } else {
            std::shared_ptr<Mipmap> level =
                cutter.CutLevel(image->textureType, format, w, h, d, surfaceCount, 0, false);
            if (level == nullptr) {
                return nullptr;
            }
            levels.push_back(std::move(level));
        }
        // The surface count stays the same in every level; only the dimensions shrink.
        w = HalveDimension(w);
        h = HalveDimension(h);
        d = HalveDimension(d);
    }
    // The loop runs at least once and otherwise either adds a level or returns, so the list is
    // empty only for a cube array, which is refused here.
    if (levels.empty()) {
        return nullptr;
    }
    // The metadata's orientation becomes the pyramid's row order, 1 for bottom-up.
    image->pyramid = Pyramid::Create(levels, bottomUp ? 1 : 0, false);
    return image;
}

}  // namespace zubo::image
