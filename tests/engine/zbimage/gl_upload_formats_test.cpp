#include "engine/zbimage/gl_upload_formats.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/zbimage/pixel_format.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

TEST(GLUploadFormatsTest, ClientFormatAndTypePairs) {
    const struct {
        GLenum format;
        GLenum type;
        PixelFormat expected;
    } cases[] = {
        {glc::RGBA, glc::BYTE, P::A8B8G8R8},
        {glc::RGBA, glc::UNSIGNED_INT_8_8_8_8_REV, P::A8B8G8R8},
        {glc::RGBA, glc::UNSIGNED_SHORT, P::A16B16G16R16},
        {glc::RGBA, glc::UNSIGNED_SHORT_4_4_4_4, P::R4G4B4A4},
        {glc::RGBA, glc::UNSIGNED_SHORT_5_5_5_1, P::R5G5B5A1},
        {glc::RGBA, glc::UNSIGNED_INT_8_8_8_8, P::R8G8B8A8},
        {glc::RGBA, glc::UNSIGNED_INT_10_10_10_2, P::R10G10B10A2},
        {glc::RGBA, glc::UNSIGNED_SHORT_4_4_4_4_REV, P::A4B4G4R4},
        {glc::RGBA, glc::UNSIGNED_SHORT_1_5_5_5_REV, P::A1B5G5R5},
        {glc::RGBA, glc::UNSIGNED_INT_2_10_10_10_REV, P::A2B10G10R10},
        {glc::BGRA, glc::UNSIGNED_BYTE, P::A8R8G8B8},
        {glc::BGRA, glc::SHORT, P::A16R16G16B16},
        {glc::BGRA, glc::UNSIGNED_SHORT_4_4_4_4, P::B4G4R4A4},
        {glc::BGRA, glc::UNSIGNED_SHORT_5_5_5_1, P::B5G5R5A1},
        {glc::BGRA, glc::UNSIGNED_INT_8_8_8_8, P::B8G8R8A8},
        {glc::BGRA, glc::UNSIGNED_INT_10_10_10_2, P::B10G10R10A2},
        {glc::BGRA, glc::UNSIGNED_SHORT_4_4_4_4_REV, P::A4R4G4B4},
        {glc::BGRA, glc::UNSIGNED_SHORT_1_5_5_5_REV, P::A1R5G5B5},
        {glc::BGRA, glc::UNSIGNED_INT_2_10_10_10_REV, P::A2R10G10B10},
        {glc::RGB, glc::UNSIGNED_BYTE, P::B8G8R8},
        {glc::RGB, glc::SHORT, P::B16G16R16},
        {glc::RGB, glc::INT, P::B32G32R32},
        {glc::RGB, glc::UNSIGNED_BYTE_3_3_2, P::R3G3B2},
        {glc::RGB, glc::UNSIGNED_BYTE_2_3_3_REV, P::B2G3R3},
        {glc::RGB, glc::UNSIGNED_SHORT_5_6_5, P::R5G6B5},
        {glc::RGB, glc::UNSIGNED_SHORT_5_6_5_REV, P::B5G6R5},
        {glc::BGR, glc::BYTE, P::R8G8B8},
        {glc::BGR, glc::UNSIGNED_SHORT, P::R16G16B16},
        {glc::BGR, glc::UNSIGNED_INT, P::R32G32B32},
        {glc::BGR, glc::UNSIGNED_BYTE_3_3_2, P::B3G3R2},
        {glc::BGR, glc::UNSIGNED_BYTE_2_3_3_REV, P::R2G3B3},
        {glc::BGR, glc::UNSIGNED_SHORT_5_6_5, P::B5G6R5},
        {glc::BGR, glc::UNSIGNED_SHORT_5_6_5_REV, P::R5G6B5},
        {glc::RED, glc::BYTE, P::R8s},
        {glc::RED, glc::UNSIGNED_BYTE, P::R8},
        {glc::RED, glc::HALF_FLOAT, P::R16f},
        {glc::RED, glc::FLOAT, P::R32f},
        {glc::DEPTH_COMPONENT, glc::UNSIGNED_SHORT, P::D16},
        {glc::DEPTH_COMPONENT, glc::UNSIGNED_INT, P::D32},
        {glc::DEPTH_COMPONENT, glc::FLOAT, P::D32f},
        {glc::DEPTH_COMPONENT, glc::UNSIGNED_INT_24_8, P::D24X8},
        {glc::DEPTH_STENCIL, glc::UNSIGNED_INT_24_8, P::D24S8},
        {glc::DEPTH_STENCIL, glc::FLOAT_32_UNSIGNED_INT_24_8_REV, P::X24S8D32f},
        {glc::RGBA, glc::FLOAT, PixelFormat()},
        {glc::RED, glc::HALF_FLOAT_OES, PixelFormat()},
        {glc::LUMINANCE, glc::UNSIGNED_BYTE, PixelFormat()},
        {0, 0, PixelFormat()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PixelFormatFromGLFormatAndType(c.format, c.type), c.expected)
            << std::hex << c.format << " " << c.type;
    }
}

struct Upload {
    PixelFormat format;
    GLenum glFormat;
    GLenum glType;
};

void ExpectUploads(const std::vector<Upload>& uploads) {
    for (const Upload& upload : uploads) {
        GLenum format = 0;
        GLenum type = 0;
        ASSERT_TRUE(GetGLUploadFormat(upload.format, &format, &type)) << GetPixelFormatName(upload.format);
        EXPECT_EQ(format, upload.glFormat) << GetPixelFormatName(upload.format);
        EXPECT_EQ(type, upload.glType) << GetPixelFormatName(upload.format);
    }
}

TEST(GLUploadFormatsTest, UploadPairs) {
    ExpectUploads({
        {P::R8G8B8, glc::BGR, glc::UNSIGNED_BYTE},
        {P::B8G8R8, glc::RGB, glc::UNSIGNED_BYTE},
        {P::R16G16B16, glc::RGB, glc::UNSIGNED_SHORT},
        {P::B16G16R16, glc::BGR, glc::UNSIGNED_SHORT},
        {P::A8R8G8B8, glc::BGRA, glc::UNSIGNED_BYTE},
        {P::X8R8G8B8, glc::BGRA, glc::UNSIGNED_BYTE},
        {P::A8B8G8R8, glc::RGBA, glc::UNSIGNED_BYTE},
        {P::A16R16G16B16, glc::BGRA, glc::UNSIGNED_SHORT},
        {P::A16B16G16R16, glc::RGBA, glc::UNSIGNED_SHORT},
        {P::A4R4G4B4, glc::BGRA, glc::UNSIGNED_SHORT_4_4_4_4_REV},
        {P::A4B4G4R4, glc::RGBA, glc::UNSIGNED_SHORT_4_4_4_4_REV},
        {P::R4G4B4A4, glc::RGBA, glc::UNSIGNED_SHORT_4_4_4_4},
        {P::B4G4R4A4, glc::BGRA, glc::UNSIGNED_SHORT_4_4_4_4},
        {P::R5G6B5, glc::RGB, glc::UNSIGNED_SHORT_5_6_5},
        {P::B5G6R5, glc::RGB, glc::UNSIGNED_SHORT_5_6_5_REV},
        {P::A1R5G5B5, glc::BGRA, glc::UNSIGNED_SHORT_1_5_5_5_REV},
        {P::R5G5B5A1, glc::RGBA, glc::UNSIGNED_SHORT_5_5_5_1},
        {P::A8, glc::ALPHA, glc::UNSIGNED_BYTE},
        {P::A8L8, glc::LUMINANCE_ALPHA, glc::UNSIGNED_BYTE},
        {P::L8, glc::LUMINANCE, glc::UNSIGNED_BYTE},
        {P::R11fG11fB10f, glc::RGB, glc::UNSIGNED_INT_10F_11F_11F_REV},
        {P::A2B10G10R10, glc::RGBA, glc::UNSIGNED_INT_2_10_10_10_REV},
        {P::D16, glc::DEPTH_COMPONENT, glc::UNSIGNED_SHORT},
        {P::D32, glc::DEPTH_COMPONENT, glc::UNSIGNED_INT},
        {P::D32f, glc::DEPTH_COMPONENT, glc::FLOAT},
        {P::D24X8, glc::DEPTH_COMPONENT, glc::UNSIGNED_INT_24_8},
        {P::D24S8, glc::DEPTH_STENCIL, glc::UNSIGNED_INT_24_8},
        {P::X24S8D32f, glc::DEPTH_STENCIL, glc::FLOAT_32_UNSIGNED_INT_24_8_REV},
        {P::R32f, glc::RED, glc::FLOAT},
        {P::S8, glc::STENCIL_INDEX, glc::UNSIGNED_BYTE},
        {P::R8, glc::RED, glc::UNSIGNED_BYTE},
    });
    GLenum format = 0;
    GLenum type = 0;
    for (const PixelFormat& absent : {P::DXT1, P::s_A8R8G8B8, P::X8B8G8R8, PixelFormat()}) {
        EXPECT_FALSE(GetGLUploadFormat(absent, &format, &type)) << GetPixelFormatName(absent);
    }
}

// Before the OpenGL device sets the mode, half floats upload as GL_HALF_FLOAT and four 32-bit floats do not
// upload. Run in a fresh process so that no other test has set the mode yet.
TEST(GLUploadFormatsDeathTest, BeforeTheModeCall) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            GLenum format = 0;
            GLenum type = 0;
            const bool halfFloat = GetGLUploadFormat(P::R16f, &format, &type) && type == glc::HALF_FLOAT;
            const bool noFloat4 = !GetGLUploadFormat(P::R32fG32fB32fA32f, &format, &type);
            std::exit(halfFloat && noFloat4 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(GLUploadFormatsTest, HalfFloatModes) {
    SetGLHalfFloatUploadMode(true);
    ExpectUploads({
        {P::R16f, glc::RED, glc::HALF_FLOAT_OES},
        {P::A16fB16fG16fR16f, glc::RGBA, glc::HALF_FLOAT_OES},
        {P::R32fG32fB32fA32f, glc::RGBA, glc::FLOAT},
    });
    SetGLHalfFloatUploadMode(false);
    ExpectUploads({
        {P::R16f, glc::RED, glc::HALF_FLOAT},
        {P::A16fB16fG16fR16f, glc::RGBA, glc::HALF_FLOAT},
        {P::R32fG32fB32fA32f, glc::RGBA, glc::FLOAT},
    });
}

}  // namespace
}  // namespace zubo::image
