// Our OpenGL numbers against Mesa's desktop GL headers.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include "engine/zbimage/gl_codes.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_mappings.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

// Holds the client format and type numbers against the header constants of the same names. KTX
// headers store these numbers too, so a wrong one would misread files as well as break uploads.
TEST(GLCodesDesktopTest, ClientFormatsAndTypes) {
    const struct {
        // Brace initialisation rejects at compile time a constant that does not fit GLenum, so the
        // comparison below sees the full value.
        GLenum ours;
        GLenum mesa;
    } cases[] = {
        {glc::STENCIL_INDEX, GL_STENCIL_INDEX},
        {glc::DEPTH_COMPONENT, GL_DEPTH_COMPONENT},
        {glc::RED, GL_RED},
        {glc::ALPHA, GL_ALPHA},
        {glc::RGB, GL_RGB},
        {glc::RGBA, GL_RGBA},
        {glc::LUMINANCE, GL_LUMINANCE},
        {glc::LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA},
        {glc::BGR, GL_BGR},
        {glc::BGRA, GL_BGRA},
        {glc::DEPTH_STENCIL, GL_DEPTH_STENCIL},
        {glc::BYTE, GL_BYTE},
        {glc::UNSIGNED_BYTE, GL_UNSIGNED_BYTE},
        {glc::SHORT, GL_SHORT},
        {glc::UNSIGNED_SHORT, GL_UNSIGNED_SHORT},
        {glc::INT, GL_INT},
        {glc::UNSIGNED_INT, GL_UNSIGNED_INT},
        {glc::FLOAT, GL_FLOAT},
        {glc::HALF_FLOAT, GL_HALF_FLOAT},
        {glc::UNSIGNED_BYTE_3_3_2, GL_UNSIGNED_BYTE_3_3_2},
        {glc::UNSIGNED_SHORT_4_4_4_4, GL_UNSIGNED_SHORT_4_4_4_4},
        {glc::UNSIGNED_SHORT_5_5_5_1, GL_UNSIGNED_SHORT_5_5_5_1},
        {glc::UNSIGNED_INT_8_8_8_8, GL_UNSIGNED_INT_8_8_8_8},
        {glc::UNSIGNED_INT_10_10_10_2, GL_UNSIGNED_INT_10_10_10_2},
        {glc::UNSIGNED_BYTE_2_3_3_REV, GL_UNSIGNED_BYTE_2_3_3_REV},
        {glc::UNSIGNED_SHORT_5_6_5, GL_UNSIGNED_SHORT_5_6_5},
        {glc::UNSIGNED_SHORT_5_6_5_REV, GL_UNSIGNED_SHORT_5_6_5_REV},
        {glc::UNSIGNED_SHORT_4_4_4_4_REV, GL_UNSIGNED_SHORT_4_4_4_4_REV},
        {glc::UNSIGNED_SHORT_1_5_5_5_REV, GL_UNSIGNED_SHORT_1_5_5_5_REV},
        {glc::UNSIGNED_INT_8_8_8_8_REV, GL_UNSIGNED_INT_8_8_8_8_REV},
        {glc::UNSIGNED_INT_2_10_10_10_REV, GL_UNSIGNED_INT_2_10_10_10_REV},
        {glc::UNSIGNED_INT_24_8, GL_UNSIGNED_INT_24_8},
        {glc::UNSIGNED_INT_10F_11F_11F_REV, GL_UNSIGNED_INT_10F_11F_11F_REV},
        {glc::FLOAT_32_UNSIGNED_INT_24_8_REV, GL_FLOAT_32_UNSIGNED_INT_24_8_REV},
    };
    for (const auto& c : cases) {
        // A mismatch does not stop the loop, so one run reports all wrong rows. The message shows
        // the two numbers in decimal and no constant name: a wrong RGBA would appear beside 6408,
        // which is 0x1908.
        EXPECT_EQ(c.ours, c.mesa);
    }
}

// Checks the mapping between pixel formats and OpenGL internal formats in both directions. The
// linear ASTC rows cover all fourteen two-dimensional footprints, the sRGB rows only 4x4, 8x8 and
// 12x12.
TEST(GLCodesDesktopTest, CompressedInternalFormats) {
    const struct {
        // A row belongs here only if its format and number map to each other one to one. The two
        // DXT1 rows show why: the RGB number must give DXT1 and the RGBA number DXT1_A1, never one
        // format for both.
        PixelFormat format;
        GLenum mesa;
    } cases[] = {
        {P::DXT1, GL_COMPRESSED_RGB_S3TC_DXT1_EXT},
        {P::DXT1_A1, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT},
        {P::DXT3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT},
        {P::DXT5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT},
        {P::ETC2_RGB8, GL_COMPRESSED_RGB8_ETC2},
        {P::ETC2_RGBA8, GL_COMPRESSED_RGBA8_ETC2_EAC},
        {P::ETC2_RGB8A1, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2},
        {P::EAC_R11, GL_COMPRESSED_R11_EAC},
        {P::EAC_SIGNED_R11, GL_COMPRESSED_SIGNED_R11_EAC},
        {P::EAC_RG11, GL_COMPRESSED_RG11_EAC},
        {P::EAC_SIGNED_RG11, GL_COMPRESSED_SIGNED_RG11_EAC},
        {P::ASTC_RGBA_4x4, GL_COMPRESSED_RGBA_ASTC_4x4_KHR},
        {P::ASTC_RGBA_5x4, GL_COMPRESSED_RGBA_ASTC_5x4_KHR},
        {P::ASTC_RGBA_5x5, GL_COMPRESSED_RGBA_ASTC_5x5_KHR},
        {P::ASTC_RGBA_6x5, GL_COMPRESSED_RGBA_ASTC_6x5_KHR},
        {P::ASTC_RGBA_6x6, GL_COMPRESSED_RGBA_ASTC_6x6_KHR},
        {P::ASTC_RGBA_8x5, GL_COMPRESSED_RGBA_ASTC_8x5_KHR},
        {P::ASTC_RGBA_8x6, GL_COMPRESSED_RGBA_ASTC_8x6_KHR},
        {P::ASTC_RGBA_8x8, GL_COMPRESSED_RGBA_ASTC_8x8_KHR},
        {P::ASTC_RGBA_10x5, GL_COMPRESSED_RGBA_ASTC_10x5_KHR},
        {P::ASTC_RGBA_10x6, GL_COMPRESSED_RGBA_ASTC_10x6_KHR},
        {P::ASTC_RGBA_10x8, GL_COMPRESSED_RGBA_ASTC_10x8_KHR},
        {P::ASTC_RGBA_10x10, GL_COMPRESSED_RGBA_ASTC_10x10_KHR},
        {P::ASTC_RGBA_12x10, GL_COMPRESSED_RGBA_ASTC_12x10_KHR},
        {P::ASTC_RGBA_12x12, GL_COMPRESSED_RGBA_ASTC_12x12_KHR},
        {P::s_ASTC_RGBA_4x4, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_4x4_KHR},
        {P::s_ASTC_RGBA_8x8, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_8x8_KHR},
        {P::s_ASTC_RGBA_12x12, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_12x12_KHR},
    };
    for (const auto& c : cases) {
        // The format's name goes into the message because the numbers alone would not tell which
        // row failed.
        EXPECT_EQ(GLInternalFormatFromPixelFormat(c.format), c.mesa) << GetPixelFormatName(c.format);
        // The way back is a separate check, since a right number from the first lookup does not
        // prove that the second finds the same format. If two formats shared a number, this could
        // hold for only one of them.
        EXPECT_EQ(PixelFormatFromGLInternalFormat(c.mesa), c.format) << GetPixelFormatName(c.format);
    }
}

}  // namespace
}  // namespace zubo::image
