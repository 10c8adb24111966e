/*
 * Decodes icon, cursor and animated cursor bytes held in memory into one 32-bit ARGB picture. The
 * animated cursor reader walks the RIFF chunks to the first frame and hands its bytes to the icon
 * reader, which picks one directory entry and passes that entry's bitmap to ReadBitmap. Sizes and
 * offsets found in the data are compared with the length given before the bytes they cover are
 * read. Nothing is kept between calls.
 */
#include "platform/win32/icon_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace winapi::detail {
namespace {

constexpr uint16_t kIconType = 1;
constexpr uint16_t kCursorType = 2;
constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kBitmapHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;
// Windows draws no icon larger than this; it also keeps a crafted header from asking for much.
constexpr int32_t kLargestSide = 256;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// One directory entry, decoded. The image pointer leads into the caller's bytes and owns nothing.
struct DirectoryEntry {
    int32_t width;
    uint16_t bitCount;
    uint16_t hotspotX;
    uint16_t hotspotY;
    const uint8_t* image;
    size_t imageSize;
};

// Rows are padded to whole 32-bit words: 3 pixels of 24 bits make 72 bits, (72 + 31) / 32 = 3
// words, so 12 bytes.
size_t DibRowBytes(int64_t width, int64_t bits) { return static_cast<size_t>((width * bits + 31) / 32 * 4); }

// The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 shifted right by 5.
bool MaskBit(const uint8_t* row, int32_t x) { return (row[x / 8] >> (7 - x % 8) & 1) != 0; }

// A device-independent bitmap with its AND mask below it, twice as high as the picture.
bool ReadBitmap(const uint8_t* image, size_t size, IconPicture& out) {
    if (size < kBitmapHeaderSize) {
        return false;
    }
    const uint32_t headerSize = Le32(image);
    const auto width = static_cast<int32_t>(Le32(image + 4));
    const auto doubledHeight = static_cast<int32_t>(Le32(image + 8));
    const uint16_t bits = Le16(image + 14);
    const uint32_t compression = Le32(image + 16);
    const uint32_t colorsUsed = Le32(image + 32);
    const int32_t height = doubledHeight / 2;
    // The header counts picture and mask rows together, so a picture 32 high says 64. A negative
    // height, the sign of top-down rows, fails here too.
    if (headerSize < kBitmapHeaderSize || headerSize > size || compression != kUncompressed || width <= 0 ||
        width > kLargestSide || height <= 0 || height > kLargestSide) {
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return false;
    }
    // A colour count of 0 means the full palette of the depth, 16 colours at 4 bits.
    const uint64_t paletteCount = bits <= 8 ? (colorsUsed != 0 ? colorsUsed : 1u << bits) : 0;
    if (bits <= 8 && paletteCount > (1u << bits)) {
        return false;
    }
    const size_t colorStride = DibRowBytes(width, bits);
    const size_t maskStride = DibRowBytes(width, 1);
    // The sum is made in 64 bits. For 32 x 32 pixels of 32 bits under a 40-byte header it is 40 +
    // 32 * 128 + 32 * 4 = 4264 bytes.
    const uint64_t needed =
        uint64_t{headerSize} + paletteCount * 4 + uint64_t{colorStride} * height + uint64_t{maskStride} * height;
    // Some writers leave the mask out of 32-bit entries; alpha alone decides then.
    const bool hasMask = needed <= size;
    if (!hasMask && (bits != 32 || needed - uint64_t{maskStride} * height > size)) {
        return false;
    }
    const uint8_t* palette = image + headerSize;
    const uint8_t* colors = palette + paletteCount * 4;
    const uint8_t* mask = colors + colorStride * height;
    out.width = width;
    out.height = height;
    out.argb.assign(static_cast<size_t>(width) * height, 0);
    bool anyAlpha = false;
    for (int32_t y = 0; y < height; ++y) {
        // Rows are stored bottom up.
        const uint8_t* row = colors + colorStride * (height - 1 - y);
        uint32_t* target = &out.argb[static_cast<size_t>(y) * width];
        for (int32_t x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            if (bits == 32) {
                pixel = Le32(row + x * 4);
                anyAlpha = anyAlpha || (pixel >> 24) != 0;
            } else if (bits == 24) {
                // Four bytes are read for a three-byte pixel and the top one is masked away. The
                // last pixel stored may reach one byte into the mask, which the size check above
                // requires at this depth.
                pixel = 0xFF000000u | (Le32(row + x * 3) & 0xFFFFFFu);
            } else {
                const uint32_t index = bits == 8   ? row[x]
                                       : bits == 4 ? (row[x / 2] >> (x % 2 == 0 ? 4 : 0) & 0xF)
                                                   : (MaskBit(row, x) ? 1 : 0);
                // The palette may hold fewer colours than the depth can index. By now the output
                // has its new size, so its contents mean nothing after false.
                if (index >= paletteCount) {
                    return false;
                }
                pixel = 0xFF000000u | (Le32(palette + index * 4) & 0xFFFFFFu);
            }
            target[x] = pixel;
        }
    }
    // A single nonzero alpha byte makes the alpha channel count, and the mask is ignored. If all
    // are zero, the mask sets the alpha instead.
    if (bits == 32 && anyAlpha) {
        return true;
    }
    for (int32_t y = 0; y < height && hasMask; ++y) {
        const uint8_t* row = mask + maskStride * (height - 1 - y);
        uint32_t* target = &out.argb[static_cast<size_t>(y) * width];
        for (int32_t x = 0; x < width; ++x) {
            target[x] = MaskBit(row, x) ? 0 : target[x] | 0xFF000000u;
        }
    }
    return true;
}

bool IsPng(const uint8_t* image, size_t size) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= sizeof(kSignature) && std::memcmp(image, kSignature, sizeof(kSignature)) == 0;
}

}  // namespace

bool ReadIconFile(const uint8_t* data, size_t size, int32_t wantedSize, IconPicture& out) {
    if (data == nullptr || size < kDirectorySize || Le16(data) != 0) {
        return false;
    }
    const uint16_t type = Le16(data + 2);
    const uint16_t count = Le16(data + 4);
    if ((type != kIconType && type != kCursorType) || count == 0 || kDirectorySize + kEntrySize * count > size) {
        return false;
    }
    DirectoryEntry best{};
    bool found = false;
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t* raw = data + kDirectorySize + kEntrySize * i;
        const uint32_t imageSize = Le32(raw + 8);
        const uint32_t offset = Le32(raw + 12);
        // The range test must come first because IsPng reads at the offset. A bad entry is passed
        // over without failing the file, as another may still do.
        if (uint64_t{offset} + imageSize > size || IsPng(data + offset, imageSize)) {
            continue;
        }
        // A width byte of 0 stands for 256. The words at offsets 4 and 6 are the hotspot in a
        // cursor, while offset 6 is the bit count in an icon, so it is read both ways.
        DirectoryEntry entry{
            raw[0] == 0 ? kLargestSide : raw[0], Le16(raw + 6), Le16(raw + 4), Le16(raw + 6), data + offset, imageSize};
        if (imageSize >= 16) {
            // The directory's bit count is often 0: the bitmap header tells.
            entry.bitCount = Le16(entry.image + 14);
        }
        const int32_t distance = std::abs(entry.width - wantedSize);
        const int32_t bestDistance = std::abs(best.width - wantedSize);
        // With 40 wanted, entries of 32 and 48 are both 8 away and the deeper one wins; at equal
        // depth the earlier one stays.
        if (!found || distance < bestDistance || (distance == bestDistance && entry.bitCount > best.bitCount)) {
            best = entry;
            found = true;
        }
    }
    if (!found || !ReadBitmap(best.image, best.imageSize, out)) {
        return false;
    }
    out.hotspotX = type == kCursorType ? best.hotspotX : 0;
    out.hotspotY = type == kCursorType ? best.hotspotY : 0;
    return true;
}

bool ReadAnimatedCursorFirstFrame(const uint8_t* data, size_t size, int32_t wantedSize, IconPicture& out) {
    if (data == nullptr || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "ACON", 4) != 0) {
        return false;
    }
    // The RIFF size leaves out its own 8-byte header. The walk stops at the smaller of that end
    // and the real one.
    const size_t end = std::min<uint64_t>(size, uint64_t{Le32(data + 4)} + 8);
    size_t position = 12;
    while (position + 8 <= end) {
        const uint8_t* chunk = data + position;
        const uint32_t chunkSize = Le32(chunk + 4);
        if (uint64_t{position} + 8 + chunkSize > end) {
            return false;
        }
        if (std::memcmp(chunk, "LIST", 4) == 0 && chunkSize >= 4 && std::memcmp(chunk + 8, "fram", 4) == 0) {
            // The frame list holds "icon" chunks, each a whole icon or cursor file.
            size_t inner = position + 12;
            const size_t listEnd = position + 8 + chunkSize;
            while (inner + 8 <= listEnd) {
                const uint32_t frameSize = Le32(data + inner + 4);
                if (uint64_t{inner} + 8 + frameSize > listEnd) {
                    return false;
                }
                if (std::memcmp(data + inner, "icon", 4) == 0) {
                    return ReadIconFile(data + inner + 8, frameSize, wantedSize, out);
                }
                // Chunks start at even offsets, so 5 bytes of data advance by 8 + 5 + 1 = 14.
                inner += 8 + frameSize + (frameSize & 1);
            }
            return false;
        }
        position += 8 + chunkSize + (chunkSize & 1);
    }
    return false;
}

}  // namespace winapi::detail
