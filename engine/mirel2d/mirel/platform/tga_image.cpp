/*
 * Decodes uncompressed true-colour and grey TGA data and run-length true-colour data into a heap
 * block, with red and blue swapped from the file's BGR order. Header fields are checked against
 * the buffer's real size before anything is allocated, and the copying code relies on those
 * checks. Apart from a null result, outcomes are reported through the image's status, and the
 * caller hands the image back to destroyTga either way.
 */
#include "engine/mirel2d/mirel/platform/tga_image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/mirel2d/mirel/base/data.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirel2d {

namespace {

constexpr size_t kHeaderBytes = 18;
// A run-length packet: one header byte and at least one pixel, for at most 128 pixels.
constexpr size_t kMostPixelsPerPacket = 128;

// Green and alpha stay in place; pixels of one or two bytes are left as they are.
void swapRedAndBlue(unsigned char* pixel, size_t bytesPerPixel) {
    if (bytesPerPixel >= 3) {
        std::swap(pixel[0], pixel[2]);
    }
}

// Expands packets until total pixels are written or the data runs out. A header of 0x83 repeats
// the next pixel 4 times, while 0x02 is followed by 3 literal pixels. Pixels the data does not
// reach keep the zeros from calloc.
void readRunLength(TgaImage& image, const unsigned char* data, size_t size, size_t bytesPerPixel, size_t total) {
    size_t at = 0;
    size_t written = 0;
    unsigned char* out = image.imageData;
    while (written < total && at < size) {
        const unsigned char header = data[at++];
        // Clamped to the pixels still missing, so a last packet that claims more cannot write past
        // the block.
        const size_t count = std::min<size_t>((header & 0x7Fu) + 1u, total - written);
        if ((header & 0x80u) != 0) {
            if (size - at < bytesPerPixel) {
                break;
            }
            // Large enough for any depth: the header's depth is one byte, so a pixel has at most
            // 255 / 8 = 31 bytes.
            unsigned char pixel[32];
            std::memcpy(pixel, data + at, bytesPerPixel);
            at += bytesPerPixel;
            swapRedAndBlue(pixel, bytesPerPixel);
            for (size_t i = 0; i < count; ++i, ++written) {
                std::memcpy(out + written * bytesPerPixel, pixel, bytesPerPixel);
            }
        } else {
            for (size_t i = 0; i < count && size - at >= bytesPerPixel; ++i, ++written) {
                unsigned char* pixel = out + written * bytesPerPixel;
                std::memcpy(pixel, data + at, bytesPerPixel);
                at += bytesPerPixel;
                swapRedAndBlue(pixel, bytesPerPixel);
            }
        }
    }
}

// Swaps rows from the outside inwards through one spare row. With 3 rows, 0 and 2 change places
// and row 1 stays.
bool flipRows(TgaImage& image, size_t bytesPerPixel) {
    const size_t rowBytes = image.width * bytesPerPixel;
    auto* row = static_cast<unsigned char*>(std::malloc(rowBytes == 0 ? 1 : rowBytes));
    if (row == nullptr) {
        return false;
    }
    // The test for height 0 keeps the unsigned subtraction from wrapping round to a huge row
    // number.
    for (size_t top = 0, bottom = image.height == 0 ? 0 : image.height - 1u; top < bottom; ++top, --bottom) {
        unsigned char* upper = image.imageData + top * rowBytes;
        unsigned char* lower = image.imageData + bottom * rowBytes;
        std::memcpy(row, upper, rowBytes);
        std::memcpy(upper, lower, rowBytes);
        std::memcpy(lower, row, rowBytes);
    }
    std::free(row);
    return true;
}

}  // namespace

TgaImage* loadTgaFromBuffer(const unsigned char* buffer, size_t size) {
    if (buffer == nullptr) {
        return nullptr;
    }
    auto* image = new TgaImage();
    if (size < kHeaderBytes) {
        // The type byte is still reported when a short buffer reaches that far.
        image->type = size >= 3 ? buffer[2] : 0;
        image->status = TgaImage::kHeaderOrMemory;
        return image;
    }
    image->type = buffer[2];
    // Sizes are little-endian: bytes 0x40, 0x01 make 0x0140, a width of 320.
    image->width = static_cast<uint16_t>(buffer[12] | (buffer[13] << 8));
    image->height = static_cast<uint16_t>(buffer[14] | (buffer[15] << 8));
    image->pixelDepth = buffer[16];
    image->flipped = (buffer[17] & 0x20u) != 0 ? 1 : 0;
    if (image->type == 1) {
        image->status = TgaImage::kIndexed;
        return image;
    }
    if (image->type != 2 && image->type != 3 && image->type != 10) {
        image->status = TgaImage::kUnsupportedType;
        return image;
    }
    const size_t bytesPerPixel = image->pixelDepth / 8u;
    const size_t total = size_t{image->width} * image->height;
    // The image-ID field and a colour map (which true-colour and grey files may carry) come before
    // the pixels.
    const size_t idBytes = buffer[0];
    const size_t mapEntries = buffer[1] != 0 ? size_t{buffer[5]} | size_t{buffer[6]} << 8 : 0;
    // Entry bits are rounded up to whole bytes: 256 entries of 24 bits take 256 x 3 = 768 bytes,
    // and 15-bit entries take 2 bytes each.
    const size_t skipped = idBytes + mapEntries * ((buffer[7] + 7u) / 8u);
    // The subtraction cannot wrap, since buffers shorter than the header have already returned.
    if (skipped > size - kHeaderBytes) {
        image->status = TgaImage::kReadError;
        return image;
    }
    const unsigned char* data = buffer + kHeaderBytes + skipped;
    const size_t available = size - kHeaderBytes - skipped;
    // Depths under 8 bits give 0 here and must leave before the division below.
    if (bytesPerPixel == 0) {
        image->status = TgaImage::kHeaderOrMemory;
        return image;
    }
    // Before any allocation: the file must be able to hold what the header promises.
    const size_t mostPixels = image->type == 10
                                  ? (available + bytesPerPixel) / (bytesPerPixel + 1) * kMostPixelsPerPacket
                                  : available / bytesPerPixel;
    // For run-length data the packet count is rounded up: 8 bytes of 24-bit data allow (8 + 3) / 4
    // = 2 packets, hence at most 256 pixels. For plain data this check is what keeps the memcpy
    // below inside the buffer.
    if (total > mostPixels) {
        image->status = TgaImage::kReadError;
        return image;
    }
    // Zeroed memory matters for run-length data that ends early. An image without pixels still
    // gets a block, so null means the allocation failed.
    image->imageData = static_cast<unsigned char*>(std::calloc(total == 0 ? 1 : total, bytesPerPixel));
    if (image->imageData == nullptr) {
        image->status = TgaImage::kHeaderOrMemory;
        return image;
    }
    if (image->type == 10) {
        readRunLength(*image, data, available, bytesPerPixel, total);
    } else {
        std::memcpy(image->imageData, data, total * bytesPerPixel);
        for (size_t i = 0; i < total; ++i) {
            swapRedAndBlue(image->imageData + i * bytesPerPixel, bytesPerPixel);
        }
    }
    image->status = TgaImage::kOk;
    if (image->flipped != 0) {
        if (!flipRows(*image, bytesPerPixel)) {
            image->status = TgaImage::kHeaderOrMemory;
            return image;
        }
        // Cleared once the rows have been swapped, so the flag describes the pixels as they now
        // lie in memory.
        image->flipped = 0;
    }
    return image;
}

// Null means the file could not be read; a file that was read but not decoded gives an image with
// an error status instead.
TgaImage* loadTga(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    if (files == nullptr) {
        return nullptr;
    }
    Data data = files->readFileData(file);
    if (data.isNull()) {
        return nullptr;
    }
    return loadTgaFromBuffer(data.getBytes(), data.getSize());
}

// Pairs each release with its allocation: the pixels came from calloc, the struct from new. Images
// that failed before allocating are accepted, as is null.
void destroyTga(TgaImage* image) {
    if (image != nullptr) {
        std::free(image->imageData);
        delete image;
    }
}

}  // namespace mirel2d
