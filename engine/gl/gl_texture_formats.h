#pragma once

#include <vector>

#include "engine/gl/gl_features.h"
#include "engine/gl/gl_interface.h"

namespace zubo::gl {

// What a client (format, type) pair is stored as; sized is 0 where the format has no sized form.
struct GLTextureFormat {
    GLenum internalFormat;
    GLenum sizedInternalFormat;
};

// Reads the compressed formats of the current context and fills the (format, type) table for the kind and flags.
void BuildGLTextureFormats(GLInterfaceKind kind, const GLFeatures& features);
bool FindGLTextureFormat(GLenum format, GLenum type, GLTextureFormat* out);
const std::vector<GLenum>& GetSupportedCompressedFormats();

}  // namespace zubo::gl
