#include "engine/zbimage/gl_upload_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "mesa_readback.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

// What Mesa reads from pixels uploaded with the format and type must be what the image library reads
// from the same bytes in the pixel format: red, green, blue and, where the format stores it, alpha.
// narrowestBits is the width of the format's narrowest channel: the image library widens a channel by
// shifting, OpenGL by scaling, so a channel may differ by less than one step of that width.
void ExpectMesaReadsTheFormat(const PixelFormat& pixelFormat, GLenum format, GLenum type, bool alphaStored,
                              unsigned narrowestBits) {
    SCOPED_TRACE(GetPixelFormatName(pixelFormat) + " as " + std::to_string(format) + "/" + std::to_string(type));
    std::string error;
    testing::MesaReadback* mesa = testing::MesaReadback::Get(&error);
    ASSERT_NE(mesa, nullptr) << error;
    constexpr unsigned kWidth = 16;
    unsigned denominator = 1;
    const unsigned bytesPerPixel = GetBytesPerPixel(pixelFormat, &denominator);
    ASSERT_EQ(denominator, 1u);
    const std::vector<uint8_t> pixels = testing::RandomBytes(size_t{kWidth} * bytesPerPixel, 17);
    std::vector<uint8_t> theirs;
    ASSERT_TRUE(mesa->ReadBackPixels(format, type, kWidth, 1, pixels, &theirs, &error)) << error;
    const std::vector<uint8_t> ours =
        pixelFormat == P::A8B8G8R8 ? pixels : testing::Convert(pixelFormat, kWidth, 1, pixels, P::A8B8G8R8, 4);
    ASSERT_EQ(ours.size(), theirs.size());
    const int tolerance = std::max(1, 255 >> narrowestBits);
    for (size_t i = 0; i < ours.size(); ++i) {
        if (i % 4 == 3 && !alphaStored) {
            continue;
        }
        EXPECT_NEAR(ours[i], theirs[i], tolerance) << "pixel " << i / 4 << " channel " << i % 4;
    }
}

// Client format and type pairs as OpenGL names them; what each means comes from Mesa.
TEST(GLUploadFormatsTest, ColourPairsReadAsMesaReadsThem) {
    const struct {
        GLenum format;
        GLenum type;
        bool alphaStored;
        unsigned narrowestBits;
    } cases[] = {
        {glc::RGBA, glc::UNSIGNED_INT_8_8_8_8_REV, true, 8},
        {glc::RGBA, glc::UNSIGNED_SHORT_4_4_4_4, true, 4},
        {glc::RGBA, glc::UNSIGNED_INT_8_8_8_8, true, 8},
        {glc::RGBA, glc::UNSIGNED_SHORT_4_4_4_4_REV, true, 4},
        {glc::BGRA, glc::UNSIGNED_BYTE, true, 8},
        {glc::BGRA, glc::UNSIGNED_SHORT_4_4_4_4_REV, true, 4},
        {glc::RGB, glc::UNSIGNED_BYTE, false, 8},
        {glc::RGB, glc::UNSIGNED_SHORT_5_6_5, false, 5},
        {glc::RGB, glc::UNSIGNED_SHORT_5_6_5_REV, false, 5},
    };
    for (const auto& c : cases) {
        const PixelFormat pixelFormat = PixelFormatFromGLFormatAndType(c.format, c.type);
        ASSERT_NE(pixelFormat, PixelFormat()) << std::hex << c.format << " " << c.type;
        ExpectMesaReadsTheFormat(pixelFormat, c.format, c.type, c.alphaStored, c.narrowestBits);
    }
}

// Pairs without a colour meaning Mesa could show: depth and stencil, and the pairs that have no pixel format.
TEST(GLUploadFormatsTest, OtherClientFormatAndTypePairs) {
    const struct {
        GLenum format;
        GLenum type;
        PixelFormat expected;
    } cases[] = {
        // No conversion of these to red, green, blue, alpha bytes to hold Mesa's reading against.
        {glc::RGBA, glc::UNSIGNED_SHORT_5_5_5_1, P::R5G5B5A1},
        {glc::RGBA, glc::UNSIGNED_SHORT_1_5_5_5_REV, P::A1B5G5R5},
        {glc::BGRA, glc::UNSIGNED_SHORT_4_4_4_4, P::B4G4R4A4},
        {glc::BGRA, glc::UNSIGNED_SHORT_5_5_5_1, P::B5G5R5A1},
        {glc::BGRA, glc::UNSIGNED_INT_8_8_8_8, P::B8G8R8A8},
        {glc::BGRA, glc::UNSIGNED_SHORT_1_5_5_5_REV, P::A1R5G5B5},
        // OpenGL takes packed 5-6-5 pixels with RGB only; the library reads BGR ones with the channels swapped.
        {glc::BGR, glc::UNSIGNED_SHORT_5_6_5, P::B5G6R5},
        {glc::BGR, glc::UNSIGNED_SHORT_5_6_5_REV, P::R5G6B5},
        {glc::RED, glc::UNSIGNED_BYTE, P::R8},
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

// The upload pair of every colour format must be read by Mesa as the image library reads the format.
TEST(GLUploadFormatsTest, ColourUploadsReadAsMesaReadsThem) {
    const struct {
        PixelFormat format;
        bool alphaStored;
        unsigned narrowestBits;
    } cases[] = {
        {P::R8G8B8, false, 8},  {P::B8G8R8, false, 8},  {P::A8R8G8B8, true, 8}, {P::A8B8G8R8, true, 8},
        {P::A4R4G4B4, true, 4}, {P::A4B4G4R4, true, 4}, {P::R4G4B4A4, true, 4}, {P::R5G6B5, false, 5},
        {P::B5G6R5, false, 5},  {P::L8, false, 8},
    };
    for (const auto& c : cases) {
        GLenum format = 0;
        GLenum type = 0;
        ASSERT_TRUE(GetGLUploadFormat(c.format, &format, &type)) << GetPixelFormatName(c.format);
        ExpectMesaReadsTheFormat(c.format, format, type, c.alphaStored, c.narrowestBits);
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

// Formats whose meaning Mesa's colour read-back cannot show: wide and float channels, depth and stencil.
TEST(GLUploadFormatsTest, OtherUploadPairs) {
    ExpectUploads({
        // No conversion of these to red, green, blue, alpha bytes to hold Mesa's reading against.
        {P::X8R8G8B8, glc::BGRA, glc::UNSIGNED_BYTE},
        {P::B4G4R4A4, glc::BGRA, glc::UNSIGNED_SHORT_4_4_4_4},
        {P::A1R5G5B5, glc::BGRA, glc::UNSIGNED_SHORT_1_5_5_5_REV},
        {P::R5G5B5A1, glc::RGBA, glc::UNSIGNED_SHORT_5_5_5_1},
        {P::A8L8, glc::LUMINANCE_ALPHA, glc::UNSIGNED_BYTE},
        {P::R8, glc::RED, glc::UNSIGNED_BYTE},
        {P::R16G16B16, glc::RGB, glc::UNSIGNED_SHORT},
        {P::B16G16R16, glc::BGR, glc::UNSIGNED_SHORT},
        {P::A16R16G16B16, glc::BGRA, glc::UNSIGNED_SHORT},
        {P::A16B16G16R16, glc::RGBA, glc::UNSIGNED_SHORT},
        {P::A8, glc::ALPHA, glc::UNSIGNED_BYTE},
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
