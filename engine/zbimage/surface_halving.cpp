/*
 * Makes a half-size copy of an image, first through the image's own Resize and, if that gives
 * nothing, through a box filter averaging up to 2 by 2 source pixels. The box filter turns the
 * format into bit positions, then reads, sums, rounds and repacks each channel as an integer. This
 * serves unusual channel widths, but not compressed or floating-point formats. The source is only
 * read.
 */
#include "engine/zbimage/surface_halving.h"

#include <cstdint>
#include <cstring>

#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/surface_data_bitmap.h"

namespace zubo::image {

namespace {

// Where each channel sits in a pixel taken as one number. Shifts count from the least significant
// bit, and only the first count entries are in use.
struct ChannelLayout {
    unsigned count = 0;
    unsigned shift[4] = {};
    unsigned bits[4] = {};
    bool isSigned[4] = {};
};

bool DescribeChannels(const PixelFormat& format, ChannelLayout* layout, unsigned* pixelBits) {
    PixelFormatDescriptor descriptor;
    if (!DecodePixelFormat(format, &descriptor) || descriptor.compressed) {
        return false;
    }
    unsigned total = 0;
    // A first pass for the total alone, because the shifts below are measured from it. A channel
    // of kind 0 ends the list.
    for (const PixelChannel& channel : descriptor.channels) {
        if (channel.kind == 0) {
            break;
        }
        // The bits of a float cannot be averaged as an integer, and the limit of 32 keeps sums of
        // four samples well inside int64_t.
        if (channel.isFloat || channel.bits > 32) {
            return false;
        }
        total += channel.bits;
    }
    // Pixels of 1, 2 or 4 bits never straddle two bytes; larger ones must be whole bytes and fit
    // the 64-bit value they are read into.
    const bool packed = total == 1 || total == 2 || total == 4;
    if (!packed && (total % 8 != 0 || total == 0 || total > 64)) {
        return false;
    }
    // The first channel holds the most significant bits.
    unsigned used = 0;
    for (const PixelChannel& channel : descriptor.channels) {
        if (channel.kind == 0) {
            break;
        }
        used += channel.bits;
        // For channels of 5, 6 and 5 bits the total is 16, so the shifts are 11, 5 and 0.
        layout->shift[layout->count] = total - used;
        layout->bits[layout->count] = channel.bits;
        layout->isSigned[layout->count] = channel.isSigned;
        ++layout->count;
    }
    *pixelBits = total;
    return true;
}

// Pixels below a byte sit most significant bit first; wider ones are little-endian numbers.
uint64_t ReadPixel(const uint8_t* row, unsigned x, unsigned bits) {
    if (bits < 8) {
        const unsigned bit = x * bits;
        // With 2 bits per pixel, pixel 1 starts at bit 2 and gets shift 8 - 2 - 2 = 4.
        const unsigned shift = 8 - bits - bit % 8;
        return (row[bit / 8] >> shift) & ((1u << bits) - 1);
    }
    const unsigned bytes = bits / 8;
    uint64_t value = 0;
    for (unsigned i = 0; i < bytes; ++i) {
        value |= uint64_t{row[size_t{x} * bytes + i]} << (8 * i);
    }
    return value;
}

void WritePixel(uint8_t* row, unsigned x, unsigned bits, uint64_t value) {
    if (bits < 8) {
        const unsigned bit = x * bits;
        const unsigned shift = 8 - bits - bit % 8;
        const uint8_t mask = static_cast<uint8_t>(((1u << bits) - 1) << shift);
        uint8_t& target = row[bit / 8];
        // Only the masked bits change, as neighbouring pixels share this byte.
        target = static_cast<uint8_t>((target & ~mask) | ((value << shift) & mask));
        return;
    }
    const unsigned bytes = bits / 8;
    for (unsigned i = 0; i < bytes; ++i) {
        row[size_t{x} * bytes + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

int64_t ChannelValue(uint64_t pixel, const ChannelLayout& layout, unsigned channel) {
    const unsigned bits = layout.bits[channel];
    const uint64_t raw = (pixel >> layout.shift[channel]) & ((uint64_t{1} << bits) - 1);
    // A set top bit means a negative number: in 8 bits, raw 200 becomes 200 - 256 = -56.
    if (layout.isSigned[channel] && (raw >> (bits - 1)) != 0) {
        return static_cast<int64_t>(raw) - (int64_t{1} << bits);
    }
    return static_cast<int64_t>(raw);
}

int64_t RoundedAverage(int64_t sum, int64_t count) {
    // Rounds halves away from zero on both sides: a sum of 10 over 4 gives 3, and -10 gives -3,
    // where plain division would give 2 and -2.
    return sum >= 0 ? (sum + count / 2) / count : -((-sum + count / 2) / count);
}

}  // namespace

std::shared_ptr<SurfaceData> HalveSurfaceData(const SurfaceData& data) {
    std::shared_ptr<SurfaceData> resized =
        data.Resize(HalveDimension(data.GetWidth()), HalveDimension(data.GetHeight()));
    if (resized != nullptr) {
        return resized;
    }
    return HalveSurfaceDataByBox(data);
}

std::shared_ptr<SurfaceData> HalveSurfaceDataByBox(const SurfaceData& data) {
    const PixelFormat format = data.GetPixelFormat();
    ChannelLayout layout;
    unsigned bits = 0;
    if (!DescribeChannels(format, &layout, &bits)) {
        return nullptr;
    }
    const unsigned sourceWidth = data.GetWidth();
    const unsigned sourceHeight = data.GetHeight();
    const uint32_t sourcePitch = data.GetPitch();
    // The raw reads below rely on this: a row's pixels must fit the pitch and all rows must fit
    // the data. The products are 64-bit so that large sizes cannot wrap, and a pitch of 0 is
    // refused here too.
    if (sourceWidth == 0 || sourceHeight == 0 || uint64_t{sourceWidth} * bits > uint64_t{sourcePitch} * 8 ||
        uint64_t{sourcePitch} * sourceHeight > data.GetSize()) {
        return nullptr;
    }
    const unsigned width = HalveDimension(sourceWidth);
    const unsigned height = HalveDimension(sourceHeight);
    std::shared_ptr<SurfaceDataBitmap> halved = SurfaceDataBitmap::Create(width, height, format, 2);
    if (halved == nullptr) {
        return nullptr;
    }
    const uint8_t* source = data.GetData();
    uint8_t* target = halved->GetData();
    // Padding and the unused bits of sub-byte rows are zero.
    std::memset(target, 0, halved->GetSize());
    for (unsigned y = 0; y < height; ++y) {
        uint8_t* targetRow = target + size_t{y} * halved->GetPitch();
        for (unsigned x = 0; x < width; ++x) {
            int64_t sums[4] = {};
            int64_t samples = 0;
            // Clipped at the source edge, so the divisor is the number of pixels really read: a
            // source 1 wide and 4 high gives 2 samples per target pixel, not 4.
            for (unsigned sy = 2 * y; sy < 2 * y + 2 && sy < sourceHeight; ++sy) {
                const uint8_t* sourceRow = source + size_t{sy} * sourcePitch;
                for (unsigned sx = 2 * x; sx < 2 * x + 2 && sx < sourceWidth; ++sx) {
                    const uint64_t pixel = ReadPixel(sourceRow, sx, bits);
                    for (unsigned c = 0; c < layout.count; ++c) {
                        sums[c] += ChannelValue(pixel, layout, c);
                    }
                    ++samples;
                }
            }
            uint64_t pixel = 0;
            for (unsigned c = 0; c < layout.count; ++c) {
                const uint64_t mask = (uint64_t{1} << layout.bits[c]) - 1;
                // The mask cuts a negative average to its field, so its sign bits do not spill
                // into higher channels: -3 in 8 bits is stored as 0xFD.
                const uint64_t value = static_cast<uint64_t>(RoundedAverage(sums[c], samples)) & mask;
                pixel |= value << layout.shift[c];
            }
            WritePixel(targetRow, x, bits, pixel);
        }
    }
    return halved;
}

}  // namespace zubo::image
