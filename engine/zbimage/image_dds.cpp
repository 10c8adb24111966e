/*
 * Reads a DDS file into a pyramid of surfaces, volumes, cubes or surface arrays. Create has
 * ReadHeader collect the fields and FormatOf choose the pixel format, and settles the texture type
 * and level count before it turns to the pixel data. The type decides how that data is walked:
 * plain, volume and cube textures are cut in file order through one LevelCutter, while
 * GatherArrayLevels works out the places of an array's layers itself. A failed step gives an empty
 * pointer, and the pyramid is made last, from the finished levels.
 */
#include "engine/zbimage/image_dds.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/utils/byte_cursor.h"
#include "engine/zbimage/cube.h"
#include "engine/zbimage/dxgi_formats.h"
#include "engine/zbimage/image_log.h"
#include "engine/zbimage/level_cutter.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_array.h"
#include "engine/zbimage/volume.h"
#include "engine/zbimage/volume_data.h"

namespace zubo::image {

namespace {

// The defaults of dxgiFormat and arraySize stand when the file has no DX10 extension, since
// ReadHeader fills these two only if extended is true.
struct Header {
    uint32_t flags = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    uint32_t depth = 0;
    uint32_t mipCount = 0;
    uint32_t pixelFlags = 0;
    uint32_t fourCC = 0;
    uint32_t bitCount = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    uint32_t caps2 = 0;
    bool extended = false;
    uint32_t dxgiFormat = 0;
    uint32_t arraySize = 1;
};

// The length is tested first so that the signature bytes exist before they are compared. The DX10
// fields lie beyond the basic header, so reading them can still fail for a file that passed this
// test.
bool ReadHeader(const uint8_t* data, uint32_t size, Header* header) {
    if (size < dds::kHeaderSize || data[0] != 'D' || data[1] != 'D' || data[2] != 'S' || data[3] != ' ') {
        return false;
    }
    common::ByteCursor cursor(data, size);
    if (!cursor.ReadU32LEAt(dds::kHeaderFlagsOffset, header->flags) ||
        !cursor.ReadU32LEAt(dds::kHeightOffset, header->height) ||
        !cursor.ReadU32LEAt(dds::kWidthOffset, header->width) ||
        !cursor.ReadU32LEAt(dds::kDepthOffset, header->depth) ||
        !cursor.ReadU32LEAt(dds::kMipCountOffset, header->mipCount) ||
        !cursor.ReadU32LEAt(dds::kPixelFlagsOffset, header->pixelFlags) ||
        !cursor.ReadU32LEAt(dds::kFourCCOffset, header->fourCC) ||
        !cursor.ReadU32LEAt(dds::kBitCountOffset, header->bitCount) ||
        !cursor.ReadU32LEAt(dds::kRedMaskOffset, header->redMask) ||
        !cursor.ReadU32LEAt(dds::kGreenMaskOffset, header->greenMask) ||
        !cursor.ReadU32LEAt(dds::kBlueMaskOffset, header->blueMask) ||
        !cursor.ReadU32LEAt(dds::kAlphaMaskOffset, header->alphaMask) ||
        !cursor.ReadU32LEAt(dds::kCaps2Offset, header->caps2)) {
        return false;
    }
    header->extended = (header->pixelFlags & dds::kPixelFourCC) != 0 && header->fourCC == dds::kFourCCDX10;
    if (header->extended) {
        if (!cursor.ReadU32LEAt(dds::kDXGIFormatOffset, header->dxgiFormat) ||
            !cursor.ReadU32LEAt(dds::kArraySizeOffset, header->arraySize)) {
            return false;
        }
    }
    return true;
}

// Keeps a channel together with its mask while the channels are sorted by bit position.
struct MaskedChannel {
    uint32_t kind;
    uint32_t mask;
};

// Channels from the legacy masks, the one in the highest bits first.
PixelFormat FormatFromMasks(const Header& header) {
    PixelFormatDescriptor descriptor;
    std::memset(&descriptor, 0, sizeof(descriptor));
    if ((header.pixelFlags & dds::kPixelAlphaOnly) != 0) {
        descriptor.channels[0] = {kChannelA, static_cast<uint32_t>(std::popcount(header.alphaMask)), false, false};
        return EncodePixelFormat(descriptor);
    }
    std::vector<MaskedChannel> channels;
    if ((header.pixelFlags & dds::kPixelAlphaPixels) != 0 && header.alphaMask != 0) {
        channels.push_back({kChannelA, header.alphaMask});
    }
    // Without the RGB flag the three masks stand for luminance and two chroma channels, so a file
    // that sets just the red mask gets a single luminance channel. Empty masks are dropped below.
    const bool rgb = (header.pixelFlags & dds::kPixelRGB) != 0;
    const MaskedChannel colour[3] = {{rgb ? kChannelR : kChannelL, header.redMask},
                                     {rgb ? kChannelG : kChannelChromB, header.greenMask},
                                     {rgb ? kChannelB : kChannelChromR, header.blueMask}};
    for (const MaskedChannel& channel : colour) {
        if (channel.mask != 0) {
            channels.push_back(channel);
        }
    }
    // Masks that do not overlap have the same order by value as by position. For 16-bit pixels
    // with the masks 0xF800, 0x07E0 and 0x001F the result is red, green, blue with 5, 6 and 5
    // bits.
    std::stable_sort(channels.begin(), channels.end(),
                     [](const MaskedChannel& a, const MaskedChannel& b) { return a.mask > b.mask; });
    uint32_t sum = 0;
    unsigned count = 0;
    for (const MaskedChannel& channel : channels) {
        const uint32_t bits = static_cast<uint32_t>(std::popcount(channel.mask));
        descriptor.channels[count++] = {channel.kind, bits, false, false};
        sum += bits;
    }
    if (sum != header.bitCount) {
        // The unmasked top bits are alpha; a bit count below the masks' sum, or one that no channel can hold,
        // leaves no format.
        const uint32_t missing = header.bitCount - sum;
        // The subtraction above wraps when the masks have more bits than the pixel; the second
        // condition catches that before the wrapped value is looked at. With four channels present
        // there is no slot left for alpha.
        if (count == 4 || header.bitCount < sum || missing > kChannelWidthMask) {
            return PixelFormat();
        }
        // Moving the last channel first keeps the others from being overwritten. A 32-bit pixel
        // with 8-bit red, green and blue masks has a sum of 24, so 8 bits are missing and the
        // channels become alpha, red, green, blue with 8 bits each.
        for (unsigned i = count; i > 0; --i) {
            descriptor.channels[i] = descriptor.channels[i - 1];
        }
        descriptor.channels[0] = {kChannelA, missing, false, false};
    }
    return EncodePixelFormat(descriptor);
}

// The mask flags take precedence over a FourCC when a file sets both. A FourCC other than DX10 is
// itself looked up as a Direct3D format number. Anything else gives the empty format, which Create
// refuses.
PixelFormat FormatOf(const Header& header) {
    if ((header.pixelFlags & (dds::kPixelRGB | dds::kPixelYUV | dds::kPixelLuminance)) != 0) {
        return FormatFromMasks(header);
    }
    if ((header.pixelFlags & dds::kPixelFourCC) != 0) {
        return header.extended ? PixelFormatFromDXGIFormat(header.dxgiFormat) : PixelFormatFromD3DFormat(header.fourCC);
    }
    return PixelFormat();
}

// Each element holds its whole chain, so the layers of one level lie one chain apart. Every element must fit in the
// file before any level is made: the count comes from the header and nothing per layer is built but its bytes.
bool GatherArrayLevels(const std::shared_ptr<uint8_t>& buffer, uint32_t size, uint64_t base, const PixelFormat& format,
                       unsigned width, unsigned height, uint32_t mipCount, uint32_t arraySize,
                       std::vector<std::shared_ptr<Mipmap>>* levels) {
    // where each level ends within a chain
    std::vector<uint64_t> levelEnd(mipCount);
    // For an 8 x 8 image in 4 x 4 blocks of 8 bytes, the four levels take 32, 8, 8 and 8 bytes,
    // because a level smaller than a block still fills one. levelEnd becomes 32, 40, 48, 56, and
    // the chain is 56 bytes long.
    uint64_t chain = 0;
    unsigned w = width;
    unsigned h = height;
    for (uint32_t mip = 0; mip < mipCount; ++mip) {
        const unsigned length = GetImageDataSize(format, w, h, 0);
        // Refusing a zero length also keeps chain above 0 for the division below; the caller has
        // already ruled out a mipCount of 0.
        if (length == 0) {
            ImageLogError("DDS Array %d, mipmap %d memory error: start %u, length %u!", 0, static_cast<int>(mip),
                          UINT32_MAX, size);
            return false;
        }
        chain += length;
        levelEnd[mip] = chain;
        w = HalveDimension(w);
        h = HalveDimension(h);
    }
    // Counts the complete elements in the file. Dividing, rather than multiplying arraySize by
    // chain, keeps a huge count from the header out of the arithmetic, and the comparison with
    // base keeps the subtraction from wrapping.
    const uint64_t whole = size > base ? (size - base) / chain : 0;
    if (whole < arraySize) {
        // the first level that does not fit is in the first element that does not
        const uint64_t elementAt = base + whole * chain;
        uint32_t mip = 0;
        // The loop ends inside the vector because a whole chain does not fit from elementAt on.
        // With chains of 56 bytes and 200 bytes of data, three elements fit and 32 bytes remain;
        // level 0 of the fourth just fits, so level 1 is reported.
        while (elementAt + levelEnd[mip] <= size) {
            ++mip;
        }
        ImageLogError("DDS Array %d, mipmap %d memory error: start %u, length %u!", static_cast<int>(whole),
                      static_cast<int>(mip),
                      static_cast<uint32_t>(std::min<uint64_t>(elementAt + levelEnd[mip], UINT32_MAX)), size);
        return false;
    }
    w = width;
    h = height;
    for (uint32_t mip = 0; mip < mipCount; ++mip) {
        // Start of this level in the first element. In the 56-byte chain, level 1 begins at base +
        // 32, and its next layers follow at base + 88 and base + 144.
        const uint64_t first = base + (mip == 0 ? 0 : levelEnd[mip - 1]);
        auto array =
            std::make_shared<SurfaceArray>(VolumeData::Gather(buffer.get() + first, chain, format, w, h, arraySize, 0));
        if (array->GetSurfaceCount() == 0) {
            return false;
        }
        levels->push_back(std::move(array));
        w = HalveDimension(w);
        h = HalveDimension(h);
    }
    return true;
}

}  // namespace

std::shared_ptr<Image> ImageDDS::Create(std::shared_ptr<uint8_t> buffer, uint32_t size) {
    Header header;
    if (buffer == nullptr || !ReadHeader(buffer.get(), size, &header)) {
        return nullptr;
    }
    auto image = std::make_shared<ImageDDS>();
    image->width = header.width;
    image->height = header.height;
    // A depth field of 0 is stored as 1, so that flat textures have a usable depth.
    image->depth = header.depth > 1 ? header.depth : 1;
    // The count field is valid only with its flag; without it the file has one level. A flagged
    // count of 0 is refused further down.
    const uint32_t mipCount = (header.flags & dds::kFlagMipCount) != 0 ? header.mipCount : 1;
    const uint32_t arraySize = header.extended ? header.arraySize : 1;
    image->isArray = arraySize > 1;
    if ((header.caps2 & dds::kCaps2CubeMap) != 0) {
        if (image->depth > 1) {
            ImageLogError("DDS not support cube volume!");
            return nullptr;
        }
        image->textureType = TEX_CUBE;
    } else {
        image->textureType = (header.caps2 & dds::kCaps2Volume) != 0 ? TEX_VOLUME : TEX_2D;
    }
    image->pixelFormat = FormatOf(header);
    if (image->pixelFormat == PixelFormat()) {
        return nullptr;
    }
    // This step needs the cube or volume decision from above, since it replaces the plain type
    // with its array form.
    if (image->isArray) {
        if (image->textureType == TEX_VOLUME) {
            ImageLogError("Unknown texture array type %d", static_cast<int>(TEX_VOLUME));
            return nullptr;
        }
        image->textureType = image->textureType == TEX_CUBE ? TEX_CUBE_ARRAY : TEX_2D_ARRAY;
    }
    // A chain cannot hold more levels than halving gives; a larger count would only cut one-pixel levels.
    if (mipCount == 0 || mipCount > image->GetFullMipCount()) {
        return nullptr;
    }

    const PixelFormat format = image->pixelFormat;
    // The pixel data starts after the DX10 extension when there is one; a wrong start would shift
    // every level.
    LevelCutter cutter(buffer, size, header.extended ? dds::kExtendedHeaderSize : dds::kHeaderSize);
    std::vector<std::shared_ptr<Mipmap>> levels;
    switch (image->textureType) {
        case TEX_2D: {
            unsigned w = image->width;
            unsigned h = image->height;
            for (uint32_t mip = 0; mip < mipCount; ++mip) {
                // Levels lie one after another, largest first, so they must be cut in this order
                // with the size halved after each.
                std::shared_ptr<Surface> level = cutter.CutSurface(format, w, h, 0);
                if (level == nullptr) {
                    ImageLogError("DDS mipmap %d memory error: start %u, length %u!", static_cast<int>(mip),
                                  cutter.GetRefusedEnd(), size);
                    return nullptr;
                }
                levels.push_back(std::move(level));
                w = HalveDimension(w);
                h = HalveDimension(h);
            }
            break;
        }
        // Depth is halved along with width and height: 8 x 8 x 4 is followed by 4 x 4 x 2, 2 x 2 x
        // 1 and 1 x 1 x 1.
        case TEX_VOLUME: {
            unsigned w = image->width;
            unsigned h = image->height;
            unsigned d = image->depth;
            for (uint32_t mip = 0; mip < mipCount; ++mip) {
                std::shared_ptr<VolumeData> level = cutter.CutVolumeData(format, w, h, d, 0);
                if (level == nullptr) {
                    return nullptr;
                }
                levels.push_back(std::make_shared<Volume>(std::move(level)));
                w = HalveDimension(w);
                h = HalveDimension(h);
                d = HalveDimension(d);
            }
            break;
        }
        case TEX_CUBE: {
            // The file holds the full chain of one face before the next face, whereas the pyramid
            // wants all faces of one level together. The levels are therefore cut face by face
            // into this table and read out level by level afterwards.
            std::vector<Cube::Faces> faces(mipCount);
            for (unsigned face = 0; face < 6; ++face) {
                // An absent face takes no space in the file, so nothing is cut for it and its
                // entries stay empty in every level.
                if ((header.caps2 & dds::kCaps2Faces[face]) == 0) {
                    continue;
                }
                unsigned w = image->width;
                unsigned h = image->height;
                for (uint32_t mip = 0; mip < mipCount; ++mip) {
                    faces[mip][face] = cutter.CutSurface(format, w, h, 0);
                    if (faces[mip][face] == nullptr) {
                        return nullptr;
                    }
                    w = HalveDimension(w);
                    h = HalveDimension(h);
                }
            }
            for (const Cube::Faces& level : faces) {
                std::shared_ptr<Cube> cube = Cube::Create(level);
                if (cube == nullptr) {
                    return nullptr;
                }
                levels.push_back(std::move(cube));
            }
            break;
        }
        case TEX_2D_ARRAY:
            // The cutter only supplies the start of the data here, as the layers of one level are
            // not adjacent in the file.
            if (!GatherArrayLevels(buffer, size, cutter.GetOffset(), format, image->width, image->height, mipCount,
                                   arraySize, &levels)) {
                return nullptr;
            }
            break;
        // Adds no levels, so a cube array ends at the check for an empty list and is refused.
        case TEX_CUBE_ARRAY:
            break;
    }
    if (levels.empty()) {
        return nullptr;
    }
    image->pyramid = Pyramid::Create(levels, 0, false);
    return image;
}

}  // namespace zubo::image
