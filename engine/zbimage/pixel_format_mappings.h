#pragma once

#include "engine/zbimage/gl_codes.h"

namespace zubo::image {

struct PixelFormat;

// The texture-format numbers that scripts pass when they create textures and render targets; 0 when absent.
PixelFormat FindPixelFormatEntry(unsigned number);
unsigned FindPixelFormatValue(const PixelFormat& format);

// Direct3D 9 formats; a four-character code is the little-endian value of its letters. 0 when absent.
PixelFormat PixelFormatFromD3DFormat(D3DFORMAT format);
D3DFORMAT D3DFormatFromPixelFormat(const PixelFormat& format);

// OpenGL compressed internal formats, plain and sRGB; 0 when absent.
PixelFormat PixelFormatFromGLInternalFormat(GLenum internalFormat);
GLenum GLInternalFormatFromPixelFormat(const PixelFormat& format);

constexpr D3DFORMAT MakeFourCC(char a, char b, char c, char d) {
    return static_cast<D3DFORMAT>(static_cast<unsigned char>(a)) |
           static_cast<D3DFORMAT>(static_cast<unsigned char>(b)) << 8 |
           static_cast<D3DFORMAT>(static_cast<unsigned char>(c)) << 16 |
           static_cast<D3DFORMAT>(static_cast<unsigned char>(d)) << 24;
}

}  // namespace zubo::image
