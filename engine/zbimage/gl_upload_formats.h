#pragma once

#include "engine/zbimage/gl_codes.h"

namespace zubo::image {

struct PixelFormat;

// Uncompressed formats from an OpenGL client format and type (the KTX reader's path); 0 for a pair not listed.
PixelFormat PixelFormatFromGLFormatAndType(GLenum format, GLenum type);

// The client format and type with which the OpenGL device uploads pixels of that format; false when the format
// is not listed.
bool GetGLUploadFormat(const PixelFormat& pixelFormat, GLenum* format, GLenum* type);

// Called once by the OpenGL device at start-up: half-float formats upload with the OES half-float type when
// oes is true, and four 32-bit floats (R32fG32fB32fA32f) become uploadable.
void SetGLHalfFloatUploadMode(bool oes);

}  // namespace zubo::image
