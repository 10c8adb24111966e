#pragma once

#include <cstdint>

namespace zubo::image {

struct PixelFormat;

// Block facts by compressed-format index. Two-dimensional queries answer 0 x 0 for the three-dimensional
// ASTC formats (40 to 49) and for anything outside 1 to 49.
void GetBlockDimensions(unsigned index, uint8_t* width, uint8_t* height);
void GetBlockDimensions(const PixelFormat& format, uint8_t* width, uint8_t* height);
void GetBlockDimensions3D(unsigned index, uint8_t* width, uint8_t* height, uint8_t* depth);
// The two-dimensional ASTC blocks alone (26 to 39).
void GetASTCBlockDimensions(unsigned index, uint8_t* width, uint8_t* height);
void GetASTCBlockDimensions(const PixelFormat& format, uint8_t* width, uint8_t* height);
unsigned GetBlockBytes(unsigned index);
unsigned GetBlockBytes(const PixelFormat& format);
void GetMinimumDimensions(unsigned index, unsigned* width, unsigned* height);

// Bits and bytes per pixel as fractions: the numerator is answered, the denominator stored.
unsigned GetBitsPerPixel(const PixelFormat& format, unsigned* denominator);
unsigned GetBytesPerPixel(const PixelFormat& format, unsigned* denominator);

// Whether bytes of one format may simply be relabelled as the other: both have the same non-zero bits per pixel,
// or they differ only in the sRGB bit (which also serves the three-dimensional ASTC formats, whose bits per pixel
// have no two-dimensional measure).
bool CanRelabelPixelFormat(const PixelFormat& from, const PixelFormat& to);

// The alignment is a power-of-two exponent: rows are padded to 2^alignShift bytes. Every size is 0 when the
// format has none or when it does not fit in 32 bits; callers treat 0 as failure.
unsigned GetRowPitch(const PixelFormat& format, unsigned width, unsigned alignShift);
unsigned GetImageDataSize(const PixelFormat& format, unsigned width, unsigned height, unsigned alignShift);
unsigned GetVolumeDataSize(const PixelFormat& format, unsigned width, unsigned height, unsigned depth,
                           unsigned alignShift);

}  // namespace zubo::image
