/*
 * Builds typed GL constants from a single list macro: a second macro is handed to the list as X,
 * turns each name and value pair into a variable, and is then undefined, while the list stays
 * available for other expansions. The results live in zubo::gl, so code in a sibling namespace
 * reaches them through a using directive or the gl prefix. A new constant needs one more entry,
 * with a trailing backslash on each line of the list but the last.
 */
#pragma once

// The GL values this layer uses, under their registry names.
#define ZUBO_GL_CONSTANTS(X)                         \
    X(GL_NO_ERROR, 0x0000)                           \
    X(GL_EXTENSIONS, 0x1F03)                         \
    X(GL_RENDERER, 0x1F01)                           \
    X(GL_NUM_COMPRESSED_TEXTURE_FORMATS, 0x86A2)     \
    X(GL_COMPRESSED_TEXTURE_FORMATS, 0x86A3)         \
    X(GL_STENCIL_INDEX, 0x1901)                      \
    X(GL_DEPTH_COMPONENT, 0x1902)                    \
    X(GL_RED, 0x1903)                                \
    X(GL_ALPHA, 0x1906)                              \
    X(GL_RGB, 0x1907)                                \
    X(GL_RGBA, 0x1908)                               \
    X(GL_LUMINANCE, 0x1909)                          \
    X(GL_LUMINANCE_ALPHA, 0x190A)                    \
    X(GL_BGR, 0x80E0)                                \
    X(GL_BGRA, 0x80E1)                               \
    X(GL_DEPTH_STENCIL, 0x84F9)                      \
    X(GL_UNSIGNED_BYTE, 0x1401)                      \
    X(GL_UNSIGNED_SHORT, 0x1403)                     \
    X(GL_UNSIGNED_INT, 0x1405)                       \
    X(GL_FLOAT, 0x1406)                              \
    X(GL_HALF_FLOAT, 0x140B)                         \
    X(GL_UNSIGNED_SHORT_4_4_4_4, 0x8033)             \
    X(GL_UNSIGNED_SHORT_5_5_5_1, 0x8034)             \
    X(GL_UNSIGNED_SHORT_5_6_5, 0x8363)               \
    X(GL_UNSIGNED_INT_2_10_10_10_REV, 0x8368)        \
    X(GL_UNSIGNED_INT_24_8, 0x84FA)                  \
    X(GL_UNSIGNED_INT_10F_11F_11F_REV, 0x8C3B)       \
    X(GL_FLOAT_32_UNSIGNED_INT_24_8_REV, 0x8DAD)     \
    X(GL_RGB8, 0x8051)                               \
    X(GL_RGBA4, 0x8056)                              \
    X(GL_RGB5_A1, 0x8057)                            \
    X(GL_RGBA8, 0x8058)                              \
    X(GL_RGB10_A2, 0x8059)                           \
    X(GL_RGB565, 0x8D62)                             \
    X(GL_RGBA32F, 0x8814)                            \
    X(GL_RGB32F, 0x8815)                             \
    X(GL_RGBA16F, 0x881A)                            \
    X(GL_RGB16F, 0x881B)                             \
    X(GL_R8, 0x8229)                                 \
    X(GL_R16F, 0x822D)                               \
    X(GL_R32F, 0x822E)                               \
    X(GL_R11F_G11F_B10F, 0x8C3A)                     \
    X(GL_DEPTH_COMPONENT16, 0x81A5)                  \
    X(GL_DEPTH_COMPONENT24, 0x81A6)                  \
    X(GL_DEPTH_COMPONENT32, 0x81A7)                  \
    X(GL_DEPTH_COMPONENT32F, 0x8CAC)                 \
    X(GL_DEPTH24_STENCIL8, 0x88F0)                   \
    X(GL_DEPTH32F_STENCIL8, 0x8CAD)                  \
    X(GL_STENCIL_INDEX8, 0x8D48)                     \
    X(GL_FRAGMENT_SHADER, 0x8B30)                    \
    X(GL_VERTEX_SHADER, 0x8B31)                      \
    X(GL_COMPILE_STATUS, 0x8B81)                     \
    X(GL_LINK_STATUS, 0x8B82)                        \
    X(GL_ACTIVE_ATTRIBUTES, 0x8B89)                  \
    X(GL_MAX_TEXTURE_IMAGE_UNITS, 0x8872)            \
    X(GL_MAX_VERTEX_ATTRIBS, 0x8869)                 \
    X(GL_DEBUG_OUTPUT, 0x92E0)                       \
    X(GL_DEBUG_OUTPUT_SYNCHRONOUS, 0x8242)           \
    X(GL_PACK_ALIGNMENT, 0x0D05)                     \
    X(GL_UNPACK_ALIGNMENT, 0x0CF5)                   \
    X(GL_TEXTURE0, 0x84C0)                           \
    X(GL_ACTIVE_TEXTURE, 0x84E0)                     \
    X(GL_TEXTURE_1D, 0x0DE0)                         \
    X(GL_TEXTURE_2D, 0x0DE1)                         \
    X(GL_TEXTURE_3D, 0x806F)                         \
    X(GL_TEXTURE_2D_ARRAY, 0x8C1A)                   \
    X(GL_TEXTURE_CUBE_MAP, 0x8513)                   \
    X(GL_TEXTURE_BINDING_2D, 0x8069)                 \
    X(GL_TEXTURE_BINDING_3D, 0x806A)                 \
    X(GL_TEXTURE_BINDING_2D_ARRAY, 0x8C1D)           \
    X(GL_TEXTURE_BINDING_CUBE_MAP, 0x8514)           \
    X(GL_ARRAY_BUFFER, 0x8892)                       \
    X(GL_ELEMENT_ARRAY_BUFFER, 0x8893)               \
    X(GL_UNIFORM_BUFFER, 0x8A11)                     \
    X(GL_PIXEL_UNPACK_BUFFER, 0x88EC)                \
    X(GL_ARRAY_BUFFER_BINDING, 0x8894)               \
    X(GL_ELEMENT_ARRAY_BUFFER_BINDING, 0x8895)       \
    X(GL_UNIFORM_BUFFER_BINDING, 0x8A28)             \
    X(GL_FRAMEBUFFER, 0x8D40)                        \
    X(GL_READ_FRAMEBUFFER, 0x8CA8)                   \
    X(GL_DRAW_FRAMEBUFFER, 0x8CA9)                   \
    X(GL_RENDERBUFFER, 0x8D41)                       \
    X(GL_FRAMEBUFFER_BINDING, 0x8CA6)                \
    X(GL_RENDERBUFFER_BINDING, 0x8CA7)               \
    X(GL_READ_FRAMEBUFFER_BINDING, 0x8CAA)           \
    X(GL_CURRENT_PROGRAM, 0x8B8D)                    \
    X(GL_VERTEX_ARRAY_BINDING, 0x85B5)               \
    X(GL_VERTEX_ATTRIB_ARRAY_ENABLED, 0x8622)        \
    X(GL_VERTEX_ATTRIB_ARRAY_SIZE, 0x8623)           \
    X(GL_VERTEX_ATTRIB_ARRAY_STRIDE, 0x8624)         \
    X(GL_VERTEX_ATTRIB_ARRAY_TYPE, 0x8625)           \
    X(GL_VERTEX_ATTRIB_ARRAY_POINTER, 0x8645)        \
    X(GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, 0x886A)     \
    X(GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, 0x889F) \
    X(GL_VERTEX_ATTRIB_ARRAY_DIVISOR, 0x88FE)        \
    X(GL_STREAM_DRAW, 0x88E0)                        \
    X(GL_WRITE_ONLY, 0x88B9)                         \
    X(GL_MAP_WRITE_BIT, 0x0002)                      \
    X(GL_DEBUG_SEVERITY_NOTIFICATION, 0x826B)        \
    X(GL_DEBUG_SOURCE_APPLICATION, 0x824A)           \
    X(GL_DEBUG_TYPE_MARKER, 0x8268)

namespace zubo::gl {

// Gives each constant a type and a scope, which a plain define lacks. The entry for GL_RED becomes
// inline constexpr unsigned int GL_RED = 0x1903; with the semicolon coming from here, as the list
// has no separators. Inline lets the source files that include this header share one variable
// without clashing at link time, and constexpr allows a constant in case labels and static
// assertions. Unsigned suits both enum arguments and flag masks, so a bit such as GL_MAP_WRITE_BIT
// can be combined with others by a bitwise or without a cast.
#define ZUBO_GL_DEFINE_CONSTANT(name, value) inline constexpr unsigned int name = value;
// Arguments are macro-expanded before substitution, so a platform GL header that defines the same
// names as macros must not come first in a source file: GL_RED would already be 0x1903 here and
// the declaration would not compile. A name entered twice is a redefinition and stops the build
// too, even with the same value. A mistyped number does compile, and shows up at run time. Inside
// the list, a double-slash comment would swallow the entries after it, because continued lines are
// joined before comments are removed.
ZUBO_GL_CONSTANTS(ZUBO_GL_DEFINE_CONSTANT)
#undef ZUBO_GL_DEFINE_CONSTANT

}  // namespace zubo::gl
