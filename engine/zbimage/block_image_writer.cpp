/*
 * Walks an image block by block: each block is decoded into a 64-byte scratch buffer, then the
 * part inside the image is copied out. Decoders can therefore fill whole blocks, and an image
 * whose size is not a multiple of the block size needs no padded output.
 */
#include "engine/zbimage/block_image_writer.h"

#include <algorithm>
#include <cstring>

namespace zubo::image {

void WriteBlockPixels(const uint8_t* pixels, unsigned blockWidth, unsigned blockHeight, unsigned x, unsigned y,
                      unsigned width, unsigned height, uint8_t* out, unsigned outPitch, bool swapRB) {
    // x must not exceed width, or the unsigned difference wraps. For width 10 a block at x = 8
    // gives two columns.
    const unsigned columns = std::min(blockWidth, width - x);
    const unsigned rows = std::min(blockHeight, height - y);
    for (unsigned row = 0; row < rows; ++row) {
        const uint8_t* source = pixels + size_t{row} * blockWidth * 4;
        uint8_t* target = out + size_t{y + row} * outPitch + size_t{x} * 4;
        if (!swapRB) {
            std::memcpy(target, source, size_t{columns} * 4);
            continue;
        }
        for (unsigned column = 0; column < columns; ++column) {
            target[4 * column] = source[4 * column + 2];
            target[4 * column + 1] = source[4 * column + 1];
            target[4 * column + 2] = source[4 * column];
            target[4 * column + 3] = source[4 * column + 3];
        }
    }
}

void DecodeBlockImage(const uint8_t* blocks, unsigned blockBytes, DecodeBlockFunction decode, unsigned width,
                      unsigned height, uint8_t* out, unsigned outPitch, bool swapRB) {
    // Rounds up: width 10 needs three blocks, the last at x = 8, so every block starts inside the
    // image.
    const unsigned columns = (width + 3) / 4;
    const unsigned rows = (height + 3) / 4;
    uint8_t pixels[16][4];
    for (unsigned by = 0; by < rows; ++by) {
        for (unsigned bx = 0; bx < columns; ++bx) {
            decode(blocks + (size_t{by} * columns + bx) * blockBytes, pixels);
            WriteBlockPixels(&pixels[0][0], 4, 4, bx * 4, by * 4, width, height, out, outPitch, swapRB);
        }
    }
}

}  // namespace zubo::image
