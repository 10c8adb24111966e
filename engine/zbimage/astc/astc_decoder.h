#pragma once

#include <cstddef>
#include <cstdint>

namespace zubo::image {

// Told of every failure inside the decoding library, with the place it was found.
using ASTCErrorHook = void (*)(const char* file, int line);

// Decodes a whole two-dimensional LDR ASTC image (16-byte blocks row by row, blockWidth x blockHeight texels
// each) into width x height pixels of four channels, 8 bits each or 16 when wide. Decoded channel c (red, green,
// blue, alpha) lands at position channelMap[c] of the output pixel. The data must hold every block of the image.
// Wide values carry the half-float precision in which the library hands LDR results over. Blocks in error decode
// to magenta. False after a report to onError when the library refuses.
bool DecodeASTCImage(const uint8_t* blocks, size_t dataSize, unsigned blockWidth, unsigned blockHeight, unsigned width,
                     unsigned height, bool wide, const uint8_t channelMap[4], uint8_t* out, unsigned outPitch,
                     ASTCErrorHook onError);

}  // namespace zubo::image
