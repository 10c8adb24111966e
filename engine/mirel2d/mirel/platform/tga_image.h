#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mirel2d {

// A decoded TGA picture, bottom row first: rows of width pixels of pixelDepth / 8 bytes, colour
// bytes in R, G, B (A) order.
struct TgaImage {
    enum Status : int32_t {
        kOk = 0,
        // The data is shorter than the header promises.
        kReadError = 2,
        kIndexed = 3,
        kHeaderOrMemory = 4,
        kUnsupportedType = 5,
    };

    int32_t status = kOk;
    uint8_t type = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelDepth = 0;
    // From the C allocator.
    unsigned char* imageData = nullptr;
    int32_t flipped = 0;
};

// The file through the toolkit's file utilities; null when it cannot be read.
TgaImage* loadTga(const std::string& file);
// Null for null bytes. The pixels are allocated only after the buffer is known to hold them: an
// uncompressed image must fit the buffer, a run-length one what its packets can expand to
// (pixels no packet writes stay zero).
TgaImage* loadTgaFromBuffer(const unsigned char* buffer, size_t size);
void destroyTga(TgaImage* image);

}  // namespace mirel2d
