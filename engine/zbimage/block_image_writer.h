#pragma once

#include <cstdint>

namespace zubo::image {

// Copies the covered part of one decoded block of four-byte pixels (row-major, blockWidth per row) to the image
// at (x, y); with swapRB the first and third byte of each pixel trade places.
void WriteBlockPixels(const uint8_t* pixels, unsigned blockWidth, unsigned blockHeight, unsigned x, unsigned y,
                      unsigned width, unsigned height, uint8_t* out, unsigned outPitch, bool swapRB);

// Fills the 16 four-byte pixels of one 4 x 4 block.
using DecodeBlockFunction = void (*)(const uint8_t* block, uint8_t pixels[16][4]);

// A 16-byte block that holds its alpha half first and its colour half second.
template <DecodeBlockFunction Colour, DecodeBlockFunction Alpha>
void DecodeAlphaFirstBlock(const uint8_t* block, uint8_t pixels[16][4]) {
    Colour(block + 8, pixels);
    Alpha(block, pixels);
}

// A whole image of 4 x 4 blocks of blockBytes each, row by row, ceil(width / 4) x ceil(height / 4) of them: each
// block decoded and its covered pixels written as WriteBlockPixels writes them.
void DecodeBlockImage(const uint8_t* blocks, unsigned blockBytes, DecodeBlockFunction decode, unsigned width,
                      unsigned height, uint8_t* out, unsigned outPitch, bool swapRB);

}  // namespace zubo::image
