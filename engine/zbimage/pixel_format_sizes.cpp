/*
 * Works out how many bytes pixels, rows, images and volumes occupy. Block facts come from the
 * compressed-format table by index; bits per pixel come from the decoded channels or from block
 * size over block area, and the row, image and volume sizes build on these. Size arithmetic runs
 * in 64 bits and is narrowed at the end, so a result beyond 32 bits turns into 0. That 0 passes
 * through later multiplications, which lets a failure in one step reach the final caller.
 */
#include "engine/zbimage/pixel_format_sizes.h"

#include <algorithm>
#include <limits>

#include "engine/zbimage/compressed_format_table.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::image {

namespace {

constexpr uint64_t kMaxSize = std::numeric_limits<uint32_t>::max();

bool IsKnownIndex(unsigned index) { return index >= 1 && index <= kCompressedFormatCount; }

bool Is2DIndex(unsigned index) { return IsKnownIndex(index) && index < kFirst3DCompressedIndex; }

bool IsASTC2DIndex(unsigned index) { return index >= 26 && index <= 39; }

// The divisor must not be 0. With 32-bit inputs the 64-bit sum cannot wrap; 10 by 4 gives 13 / 4 =
// 3.
uint64_t DivideUp(uint64_t value, uint64_t divisor) { return (value + divisor - 1) / divisor; }

unsigned Narrow(uint64_t size) { return size > kMaxSize ? 0 : static_cast<unsigned>(size); }

}  // namespace

void GetBlockDimensions(unsigned index, uint8_t* width, uint8_t* height) {
    // Index 0, an unknown index and a three-dimensional one get 0 x 0, which callers must test
    // before dividing.
    const bool known = Is2DIndex(index);
    *width = known ? kCompressedFormats[index].blockWidth : 0;
    *height = known ? kCompressedFormats[index].blockHeight : 0;
}

void GetBlockDimensions(const PixelFormat& format, uint8_t* width, uint8_t* height) {
    GetBlockDimensions(GetCompressedFormatIndex(format), width, height);
}

void GetBlockDimensions3D(unsigned index, uint8_t* width, uint8_t* height, uint8_t* depth) {
    if (IsKnownIndex(index) && index >= kFirst3DCompressedIndex) {
        *width = kCompressedFormats[index].blockWidth;
        *height = kCompressedFormats[index].blockHeight;
        *depth = kCompressedFormats[index].blockDepth;
        return;
    }
    GetBlockDimensions(index, width, height);
    *depth = 1;
}

void GetASTCBlockDimensions(unsigned index, uint8_t* width, uint8_t* height) {
    if (IsASTC2DIndex(index)) {
        GetBlockDimensions(index, width, height);
    } else {
        *width = 0;
        *height = 0;
    }
}

void GetASTCBlockDimensions(const PixelFormat& format, uint8_t* width, uint8_t* height) {
    GetASTCBlockDimensions(GetCompressedFormatIndex(format), width, height);
}

unsigned GetBlockBytes(unsigned index) { return IsKnownIndex(index) ? kCompressedFormats[index].blockBytes : 0; }

unsigned GetBlockBytes(const PixelFormat& format) { return GetBlockBytes(GetCompressedFormatIndex(format)); }

void GetMinimumDimensions(unsigned index, unsigned* width, unsigned* height) {
    *width = IsKnownIndex(index) ? kCompressedFormats[index].minimumWidth : 1;
    *height = IsKnownIndex(index) ? kCompressedFormats[index].minimumHeight : 1;
}

unsigned GetBitsPerPixel(const PixelFormat& format, unsigned* denominator) {
    PixelFormatDescriptor descriptor;
    *denominator = 0;
    if (!DecodePixelFormat(format, &descriptor)) {
        return 0;
    }
    if (!descriptor.compressed) {
        unsigned bits = 0;
        for (const PixelChannel& channel : descriptor.channels) {
            bits += channel.bits;
        }
        *denominator = 1;
        return bits;
    }
    uint8_t width = 0;
    uint8_t height = 0;
    GetBlockDimensions(descriptor.compressedIndex, &width, &height);
    const unsigned bytes = GetBlockBytes(descriptor.compressedIndex);
    const unsigned pixels = unsigned{width} * height;
    // Three-dimensional formats end here, since their two-dimensional block size is 0 x 0; the
    // denominator stays 0.
    if (pixels == 0 || bytes == 0) {
        return 0;
    }
    const unsigned bits = 8 * bytes;
    // A whole quotient is reduced, anything else is left as block bits over block pixels: 16 bytes
    // on 4 x 4 give 8 over 1, on 5 x 4 they give 128 over 20.
    if (bits % pixels == 0) {
        *denominator = 1;
        return bits / pixels;
    }
    *denominator = pixels;
    return bits;
}

unsigned GetBytesPerPixel(const PixelFormat& format, unsigned* denominator) {
    unsigned bitsDenominator = 0;
    const unsigned bits = GetBitsPerPixel(format, &bitsDenominator);
    if (bits == 0) {
        *denominator = 0;
        return 0;
    }
    if (bits % 8 == 0) {
        *denominator = bitsDenominator;
        return bits / 8;
    }
    // The division by 8 is folded into the denominator: 12 bits over 1 become 3 over 2 bytes, and
    // 1 bit becomes 1 over 8.
    if (bits % 8 == 4) {
        *denominator = 2 * bitsDenominator;
        return bits / 4;
    }
    if (bits % 2 == 0) {
        *denominator = 4 * bitsDenominator;
        return bits / 2;
    }
    *denominator = 8 * bitsDenominator;
    return bits;
}

bool CanRelabelPixelFormat(const PixelFormat& from, const PixelFormat& to) {
    PixelFormatDescriptor descriptor;
    // Decoding first keeps two invalid values that differ in just the sRGB bit from being accepted
    // here.
    if (DecodePixelFormat(from, &descriptor) && (from.value ^ to.value) == kPixelFormatSrgbBit) {
        return true;
    }
    unsigned fromDenominator = 0;
    unsigned toDenominator = 0;
    const uint64_t fromBits = GetBitsPerPixel(from, &fromDenominator);
    const uint64_t toBits = GetBitsPerPixel(to, &toDenominator);
    // An undecodable format has 0 bits over 0, which would cross-multiply equal to anything.
    if (fromBits == 0 || toBits == 0) {
        return false;
    }
    return fromBits * toDenominator == toBits * fromDenominator;
}

unsigned GetRowPitch(const PixelFormat& format, unsigned width, unsigned alignShift) {
    if (IsCompressedPixelFormat(format) || alignShift >= 32) {
        return 0;
    }
    unsigned denominator = 0;
    const unsigned bytes = GetBytesPerPixel(format, &denominator);
    if (bytes == 0) {
        return 0;
    }
    const uint64_t align = uint64_t{1} << alignShift;
    // The inner division completes the last partial byte, the outer one pads to the alignment. Ten
    // 1-bit pixels with alignShift 2 take 2 bytes, padded to 4.
    const uint64_t pitch = DivideUp(DivideUp(uint64_t{bytes} * width, denominator), align) * align;
    return Narrow(pitch);
}

unsigned GetImageDataSize(const PixelFormat& format, unsigned width, unsigned height, unsigned alignShift) {
    if (!IsCompressedPixelFormat(format)) {
        return Narrow(uint64_t{GetRowPitch(format, width, alignShift)} * height);
    }
    const unsigned index = GetCompressedFormatIndex(format);
    uint8_t blockWidth = 0;
    uint8_t blockHeight = 0;
    GetBlockDimensions(index, &blockWidth, &blockHeight);
    const unsigned bytes = GetBlockBytes(index);
    if (blockWidth == 0 || blockHeight == 0 || bytes == 0) {
        return 0;
    }
    unsigned minimumWidth = 1;
    unsigned minimumHeight = 1;
    GetMinimumDimensions(index, &minimumWidth, &minimumHeight);
    // Small images are raised to the format's minimum and then to whole blocks. With 4 x 4 blocks
    // of 8 bytes and a 1 x 1 minimum, 5 x 5 pixels need 2 * 2 blocks, or 32 bytes.
    const uint64_t columns = std::max<uint64_t>(1, DivideUp(std::max(width, minimumWidth), blockWidth));
    const uint64_t rows = std::max<uint64_t>(1, DivideUp(std::max(height, minimumHeight), blockHeight));
    const uint64_t blocks = columns * rows;
    // The block count is checked first because multiplying a larger one by the block size could
    // wrap in 64 bits.
    return blocks > kMaxSize ? 0 : Narrow(blocks * bytes);
}

unsigned GetVolumeDataSize(const PixelFormat& format, unsigned width, unsigned height, unsigned depth,
                           unsigned alignShift) {
    const unsigned index = GetCompressedFormatIndex(format);
    if (index >= kFirst3DCompressedIndex) {
        uint8_t x = 0;
        uint8_t y = 0;
        uint8_t z = 0;
        GetBlockDimensions3D(index, &x, &y, &z);
        // Each factor is below 2^32, so checking after every product keeps the arithmetic from wrapping.
        uint64_t blocks = DivideUp(width, x) * DivideUp(height, y);
        if (blocks > kMaxSize) {
            return 0;
        }
        // A block spans several slices, so depth rounds up as well: 10 x 10 x 10 in 4 x 4 x 4
        // blocks is 3 * 3 * 3 = 27 blocks.
        blocks *= DivideUp(depth, z);
        if (blocks > kMaxSize) {
            return 0;
        }
        return Narrow(blocks * GetBlockBytes(index));
    }
    // Other formats store depth as separate slices, so one slice's size is multiplied by the depth
    // with no rounding.
    return Narrow(uint64_t{GetImageDataSize(format, width, height, alignShift)} * depth);
}

}  // namespace zubo::image
