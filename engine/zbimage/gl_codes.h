/*
 * Supplies the OpenGL numbers that the format tables need, as typed constants inside a namespace,
 * so that code can name client formats and types without including an OpenGL header. The values
 * must match the API exactly, because they are compared with and handed out as real OpenGL
 * arguments.
 */
#pragma once

namespace zubo::image {

using GLenum = unsigned int;
using D3DFORMAT = unsigned int;

// The OpenGL client formats and types the pixel-format tables name, written as the published numbers.
namespace glc {

inline constexpr GLenum STENCIL_INDEX = 0x1901;
inline constexpr GLenum DEPTH_COMPONENT = 0x1902;
inline constexpr GLenum RED = 0x1903;
inline constexpr GLenum ALPHA = 0x1906;
inline constexpr GLenum RGB = 0x1907;
inline constexpr GLenum RGBA = 0x1908;
inline constexpr GLenum LUMINANCE = 0x1909;
inline constexpr GLenum LUMINANCE_ALPHA = 0x190A;
inline constexpr GLenum BGR = 0x80E0;
inline constexpr GLenum BGRA = 0x80E1;
inline constexpr GLenum DEPTH_STENCIL = 0x84F9;

inline constexpr GLenum BYTE = 0x1400;
inline constexpr GLenum UNSIGNED_BYTE = 0x1401;
inline constexpr GLenum SHORT = 0x1402;
inline constexpr GLenum UNSIGNED_SHORT = 0x1403;
inline constexpr GLenum INT = 0x1404;
inline constexpr GLenum UNSIGNED_INT = 0x1405;
inline constexpr GLenum FLOAT = 0x1406;
inline constexpr GLenum HALF_FLOAT = 0x140B;
// The OpenGL ES extension gave half floats a number different from the core one above, so the two
// are not interchangeable in an upload call.
inline constexpr GLenum HALF_FLOAT_OES = 0x8D61;
inline constexpr GLenum UNSIGNED_BYTE_3_3_2 = 0x8032;
inline constexpr GLenum UNSIGNED_SHORT_4_4_4_4 = 0x8033;
inline constexpr GLenum UNSIGNED_SHORT_5_5_5_1 = 0x8034;
inline constexpr GLenum UNSIGNED_INT_8_8_8_8 = 0x8035;
inline constexpr GLenum UNSIGNED_INT_10_10_10_2 = 0x8036;
inline constexpr GLenum UNSIGNED_BYTE_2_3_3_REV = 0x8362;
inline constexpr GLenum UNSIGNED_SHORT_5_6_5 = 0x8363;
// In the _REV types the first component sits in the lowest bits; in the packed types without it,
// in the highest.
inline constexpr GLenum UNSIGNED_SHORT_5_6_5_REV = 0x8364;
inline constexpr GLenum UNSIGNED_SHORT_4_4_4_4_REV = 0x8365;
inline constexpr GLenum UNSIGNED_SHORT_1_5_5_5_REV = 0x8366;
inline constexpr GLenum UNSIGNED_INT_8_8_8_8_REV = 0x8367;
inline constexpr GLenum UNSIGNED_INT_2_10_10_10_REV = 0x8368;
inline constexpr GLenum UNSIGNED_INT_24_8 = 0x84FA;
inline constexpr GLenum UNSIGNED_INT_10F_11F_11F_REV = 0x8C3B;
// Covers two 32-bit words per pixel: a float depth, then a word with the stencil in its low 8
// bits.
inline constexpr GLenum FLOAT_32_UNSIGNED_INT_24_8_REV = 0x8DAD;

}  // namespace glc

}  // namespace zubo::image
