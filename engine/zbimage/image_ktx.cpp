/*
 * Turns a KTX file in a shared buffer into a texture whose levels are cut from that buffer. Create
 * reads the header, settles the texture type, walks the key/value block for the alpha image and
 * the row orientation, maps the GL format, then lets one LevelCutter advance through the mip
 * levels. The cutter's offset is the state that ties the loop together: it must pass each level's
 * size field, data and padding in that order, or later levels are cut from the wrong place.
 */
#include "engine/zbimage/image_ktx.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/utils/byte_cursor.h"
#include "engine/zbimage/gl_upload_formats.h"
#include "engine/zbimage/image_log.h"
#include "engine/zbimage/level_cutter.h"
#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data_shared_memory.h"

namespace zubo::image {

namespace {

// The header numbers that decide the layout, as stored in the file; the fields at offsets 20 and
// 32 are not kept. Create raises a 0 in height, depth, array count or mip count to 1.
struct KtxHeader {
    uint32_t endianness = 0;
    uint32_t glType = 0;
    uint32_t glFormat = 0;
    uint32_t glInternalFormat = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t arrayCount = 0;
    uint32_t faceCount = 0;
    uint32_t mipCount = 0;
    uint32_t keyValueBytes = 0;
};

// A value inside the buffer.
struct Span {
    // Counted from the start of the buffer, not of the key/value block, because the alpha surfaces
    // are created from the whole buffer and an offset.
    uint32_t offset = 0;
    uint32_t length = 0;
    // Tells an entry with an empty value from a missing entry.
    bool present = false;
};

struct KeyValues {
    bool hasPitch = false;
    uint32_t alphaPitch = 0;
    Span alphaA8;
    Span alphaETC1;
    bool bottomUp = false;
};

bool ReadKtxHeader(const uint8_t* data, uint32_t size, KtxHeader* header) {
    common::ByteCursor cursor(data, size);
    return size >= ktx::kHeaderSize && cursor.ReadU32LEAt(ktx::kEndiannessOffset, header->endianness) &&
           cursor.ReadU32LEAt(ktx::kGLTypeOffset, header->glType) &&
           cursor.ReadU32LEAt(ktx::kGLFormatOffset, header->glFormat) &&
           cursor.ReadU32LEAt(ktx::kGLInternalFormatOffset, header->glInternalFormat) &&
           cursor.ReadU32LEAt(ktx::kWidthOffset, header->width) &&
           cursor.ReadU32LEAt(ktx::kHeightOffset, header->height) &&
           cursor.ReadU32LEAt(ktx::kDepthOffset, header->depth) &&
           cursor.ReadU32LEAt(ktx::kArrayCountOffset, header->arrayCount) &&
           cursor.ReadU32LEAt(ktx::kFaceCountOffset, header->faceCount) &&
           cursor.ReadU32LEAt(ktx::kMipCountOffset, header->mipCount) &&
           cursor.ReadU32LEAt(ktx::kKeyValueBytesOffset, header->keyValueBytes);
}

// Bytes needed to reach the next multiple of 4: 5 gives 3, and 8 gives 0 because of the outer
// modulo.
uint32_t PaddingTo4(uint64_t length) { return static_cast<uint32_t>((4 - length % 4) % 4); }

// Every entry's length is bounded by the key/value block and the buffer; one that reaches past either ends the
// walk.
KeyValues ReadKeyValues(const uint8_t* data, uint32_t size, uint32_t keyValueBytes) {
    KeyValues values;
    // The sum is made in 64 bits so that a huge keyValueBytes cannot wrap to a small limit. The
    // minimum never exceeds size, so the walk stays inside the buffer whatever the header claims.
    common::ByteCursor cursor(data, std::min<uint64_t>(size, uint64_t{ktx::kHeaderSize} + keyValueBytes),
                              ktx::kHeaderSize);
    while (cursor.Remaining() > 0) {
        uint32_t count = 0;
        const uint8_t* entry = nullptr;
        if (!cursor.ReadU32LE(count) || !cursor.ReadView(count, entry)) {
            break;
        }
        // An entry is a zero-ended key followed by its value. One without a zero byte cannot be
        // split, so it is passed over and the walk goes on.
        const uint8_t* end = static_cast<const uint8_t*>(std::memchr(entry, 0, count));
        if (end != nullptr) {
            const std::string_view key(reinterpret_cast<const char*>(entry), static_cast<size_t>(end - entry));
            const uint8_t* value = end + 1;
            // The value takes what the key and its zero byte leave: a 12-byte AlPitch entry spends
            // 7 + 1 bytes on the key and leaves 4 for the number.
            const uint32_t length = count - static_cast<uint32_t>(value - entry);
            const Span span{static_cast<uint32_t>(value - data), length, true};
            if (key == ktx::kKeyAlphaPitch && length >= 4) {
                common::ByteCursor number(value, length);
                values.hasPitch = number.ReadU32LE(values.alphaPitch);
            } else if (key == ktx::kKeyAlphaA8) {
                values.alphaA8 = span;
            } else if (key == ktx::kKeyAlphaETC1) {
                values.alphaETC1 = span;
            } else if (key == ktx::kKeyOrientation) {
                // The text may name several axes, as in S=r,T=u, so the mark is searched for
                // instead of compared with the whole value.
                const std::string_view text(reinterpret_cast<const char*>(value), length);
                values.bottomUp = text.find(ktx::kBottomUpMark) != std::string_view::npos;
            }
        }
        // The count does not include the padding. If the skip fails, the entries found so far are
        // still returned.
        if (!cursor.Skip(PaddingTo4(count))) {
            break;
        }
    }
    return values;
}

// The alpha image must lie inside its own value; false when it does not.
bool MakeAlphaPyramid(const std::shared_ptr<uint8_t>& buffer, const KeyValues& values, unsigned width, unsigned height,
                      std::shared_ptr<Pyramid>* alpha) {
    std::shared_ptr<SurfaceData> data;
    // The ETC1 image wins when both kinds are present, and it needs no pitch.
    if (values.alphaETC1.present) {
        const unsigned length = GetImageDataSize(PixelFormat::ETC1, width, height, 0);
        if (length == 0 || length > values.alphaETC1.length) {
            return false;
        }
        data = SurfaceDataSharedMemory::Create(buffer, values.alphaETC1.offset, PixelFormat::ETC1, width, height, 0);
    } else if (values.hasPitch && values.alphaPitch != 0 && values.alphaA8.present) {
        // The alignment is the largest power of two that divides the pitch: 64 gives shift 6, 96
        // gives 5. A pitch of 0 would give 32, hence the test above.
        const unsigned shift = static_cast<unsigned>(std::countr_zero(values.alphaPitch));
        const unsigned length = GetImageDataSize(PixelFormat::A8, width, height, shift);
        if (length == 0 || length > values.alphaA8.length) {
            return false;
        }
        data = SurfaceDataSharedMemory::Create(buffer, values.alphaA8.offset, PixelFormat::A8, width, height, shift);
    } else {
        // Having no alpha image is not an error; the caller's pointer stays empty and
        // HasAlphaImage answers false.
        return true;
    }
    if (data == nullptr) {
        return false;
    }
    *alpha = Pyramid::Create(std::make_shared<Surface>(std::move(data)), 0, false);
    return true;
}

}  // namespace

// With alpha true the result is null when the file carries no alpha image.
std::shared_ptr<Pyramid> ImageKTX::GetFullPyramid(bool alpha) const { return alpha ? alphaPyramid : pyramid; }

std::shared_ptr<Image> ImageKTX::Create(std::shared_ptr<uint8_t> buffer, uint32_t size) {
    KtxHeader header;
    if (buffer == nullptr || !ReadKtxHeader(buffer.get(), size, &header)) {
        return nullptr;
    }
    if (header.endianness != ktx::kEndianness) {
        ImageLogError("KTX File Created in different endianness!");
        return nullptr;
    }
    auto image = std::make_shared<ImageKTX>();
    image->width = header.width;
    image->height = header.height > 1 ? header.height : 1;
    image->depth = header.depth > 1 ? header.depth : 1;
    const uint32_t arrayCount = header.arrayCount > 1 ? header.arrayCount : 1;
    const uint32_t mipCount = header.mipCount > 1 ? header.mipCount : 1;
    image->isArray = arrayCount > 1;
    // Six faces take precedence over depth, and any other face count is treated as a single image.
    // The array step below then builds on this choice: one face, depth 1 and four layers end as
    // TEX_2D_ARRAY.
    if (header.faceCount == 6) {
        image->textureType = TEX_CUBE;
    } else {
        image->textureType = image->depth > 1 ? TEX_VOLUME : TEX_2D;
    }
    if (image->isArray) {
        if (image->textureType == TEX_VOLUME) {
            ImageLogError("Unknown texture array type %d", static_cast<int>(TEX_VOLUME));
            return nullptr;
        }
        image->textureType = image->textureType == TEX_CUBE ? TEX_CUBE_ARRAY : TEX_2D_ARRAY;
    }

    const KeyValues values = ReadKeyValues(buffer.get(), size, header.keyValueBytes);
    // A damaged alpha image refuses the whole file, not just the alpha part.
    if (!MakeAlphaPyramid(buffer, values, image->width, image->height, &image->alphaPyramid)) {
        return nullptr;
    }
    // KTX stores glFormat 0 for compressed data, where only the internal format names the layout;
    // otherwise format and type together describe the pixels.
    image->pixelFormat = header.glFormat == 0 ? PixelFormatFromGLInternalFormat(header.glInternalFormat)
                                              : PixelFormatFromGLFormatAndType(header.glFormat, header.glType);
    if (image->pixelFormat == PixelFormat()) {
        return nullptr;
    }
    // The count comes from the file, so this check also bounds the loop below.
    if (mipCount > image->GetFullMipCount()) {
        return nullptr;
    }

    const PixelFormat format = image->pixelFormat;
    // KTX pads the rows of uncompressed images to 4 bytes.
    const unsigned alignShift = IsCompressedPixelFormat(format) ? 0 : 2;
    LevelCutter cutter(buffer, size, uint64_t{ktx::kHeaderSize} + header.keyValueBytes);
    std::vector<std::shared_ptr<Mipmap>> levels;
    unsigned w = image->width;
    unsigned h = image->height;
    unsigned d = image->depth;
    for (uint32_t mip = 0; mip < mipCount; ++mip) {
        // The size field is read by a separate cursor placed at the cutter's offset; the cutter
        // itself then steps over the 4 bytes to the level's data.
        common::ByteCursor sizeField(buffer.get(), size, cutter.GetOffset());
        uint32_t imageSize = 0;
        if (!sizeField.ReadU32LE(imageSize) || !cutter.Skip(4)) {
            return nullptr;
        }
        if (image->textureType == TEX_CUBE_ARRAY) {
            ImageLogError("Ktx cube array not implemented!");
        } else {
            std::shared_ptr<Mipmap> level =
                cutter.CutLevel(image->textureType, format, w, h, d, arrayCount, alignShift, true);
            if (level == nullptr) {
                return nullptr;
            }
            levels.push_back(std::move(level));
        }
        // The stored size decides the padding; the offset itself moves by the computed sizes. Padding missing
        // after the last level does not matter.
        if (!cutter.Skip(PaddingTo4(imageSize)) && mip + 1 < mipCount) {
            return nullptr;
        }
        // The array count is not halved, since every level has the same number of layers.
        w = HalveDimension(w);
        h = HalveDimension(h);
        d = HalveDimension(d);
    }
    // At least one level is always attempted, so only a cube array, which cuts none, gets here
    // with an empty list.
    if (levels.empty()) {
        return nullptr;
    }
    image->pyramid = Pyramid::Create(levels, values.bottomUp ? 1 : 0, false);
    return image;
}

}  // namespace zubo::image
