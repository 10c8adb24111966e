#pragma once

#include <cstdint>

namespace zubo::image {

// One ETC block each, as the OpenGL ES 3.0 definitions of ETC2 and EAC give them; ETC1 blocks decode as ETC2 RGB
// blocks. Every call writes all 4 x 4 pixels, pixel (x, y) at out + y * outPitch + x * pixelBytes.

// Red, green, blue: three bytes.
void DecodeETC2RGBBlock(const uint8_t* block, uint8_t* out, unsigned outPitch, unsigned pixelBytes);
// Red, green, blue, alpha: four bytes; punch-through pixels are transparent black.
void DecodeETC2PunchThroughBlock(const uint8_t* block, uint8_t* out, unsigned outPitch, unsigned pixelBytes);
// The alpha block of ETC2_RGBA8: one byte.
void DecodeEACAlphaBlock(const uint8_t* block, uint8_t* out, unsigned outPitch, unsigned pixelBytes);
// An 11-bit R11 channel block widened to 16 bits by bit replication: one little-endian 16-bit value, unsigned
// 0 to 65535 or signed -32767 to 32767.
void DecodeEACR11Block(const uint8_t* block, bool isSigned, uint8_t* out, unsigned outPitch, unsigned pixelBytes);

}  // namespace zubo::image
