/*
 * Checks three sources of a Texture2D's content: compressed-block files with a separate alpha
 * plane, raw mip levels, and text drawn by a registered renderer. The fixture's Load reads the
 * device's formats again before each texture, so a test can take formats away and see which one
 * the alpha plane ends up in. Uploads go to the recording device of the drawing scope, where the
 * tests look at the bytes. Checks of power-of-two rounding stand at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/power_of_two.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/configuration.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/font_definition.h"
#include "engine/mirel2d/mirel/renderer/system_text.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/zbimage/image_comp_blks.h"
#include "engine/zbimage/pixel_format.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace texture_content {
namespace {

using mirel2d::Image;
using mirel2d::Texture2D;
using PixelFormat = mirel2d::Texture2D::PixelFormat;
using EngineFormat = zubo::image::PixelFormat;
using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;
using zubo::testing::RecordedDevice;

const std::string kPictures = ZUBO_IMAGE_FIXTURE_DIR;

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MirelTextureContentTest : public ::testing::Test {
protected:
    void TearDown() override {
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        // Destroying Configuration makes the next test gather its own device's formats instead of
        // finding these.
        mirel2d::Configuration::destroyInstance();
    }
    // The texture of the compressed-block file after the device's formats were read.
    Texture2D* Load(const std::string& file) {
        // A test has to set scope.hal.unsupportedFormats before it calls Load, so that the formats
        // read here are the ones it wants.
        mirel2d::Configuration::getInstance()->gatherDeviceInfo();
        auto* image = new Image();
        // Image and texture are both autoreleased, so what Load returns lives until TearDown
        // clears the pool.
        image->autorelease();
        EXPECT_TRUE(image->initWithImageFileThreadSafe(kPictures + file, false));
        EXPECT_EQ(image->getFileType(), Image::Format::COMPRESSED_BLOCKS);
        auto* texture = new Texture2D();
        texture->autorelease();
        CapturedMirelLog log;
        EXPECT_TRUE(texture->initWithImage(image, PixelFormat::RGBA8888));
        EXPECT_TRUE(log.Contains("mirel2d: compressed blocks should be used in MergedSpriteFrame"));
        return texture;
    }
    DrawingScope scope;
};

// astcenc's blocks with an A8 alpha image: the colour texture holds the blocks, the alpha texture
// the alpha bytes, as a red texture, else a luminance one, else the alpha one.
TEST_F(MirelTextureContentTest, CompressedBlocksGiveColourAndAlphaTextures) {
    const std::vector<uint8_t> file = FileBytes(kPictures + "astc_alpha.compblks");
    const std::vector<uint8_t> alpha = FileBytes(kPictures + "astc_alpha.alpha");
    // The file is 28 bytes, then 8 colour blocks of 16 bytes, then the alpha bytes; the range
    // compared below is cut by these numbers.
    ASSERT_EQ(file.size(), 28u + 8 * 16 + alpha.size());
    const struct {
        std::vector<uint64_t> unsupported;
        EngineFormat alphaFormat;
    } cases[] = {
        {{}, EngineFormat::R8},
        {{EngineFormat::R8.value}, EngineFormat::L8},
        {{EngineFormat::R8.value, EngineFormat::L8.value}, EngineFormat::A8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(zubo::image::GetPixelFormatName(c.alphaFormat));
        scope.hal.unsupportedFormats = {c.unsupported.begin(), c.unsupported.end()};
        Texture2D* texture = Load("astc_alpha.compblks");
        ASSERT_NE(RecordedDevice(texture), nullptr);
        EXPECT_EQ(RecordedDevice(texture)->pixels, std::vector<uint8_t>(file.begin() + 28, file.begin() + 28 + 8 * 16));
        // The 13 x 7 picture is held in whole blocks, 16 x 8 pixels in 8 blocks; CompBlksShape
        // keeps the size of the content.
        EXPECT_EQ(texture->getPixelsWide(), 16);
        ASSERT_NE(texture->CompBlksShape(), nullptr);
        EXPECT_EQ(texture->CompBlksShape()->contentWidth, 13);
        EXPECT_EQ(texture->CompBlksShape()->contentHeight, 7);
        Texture2D* alphaTexture = texture->getSeparateAlphaTexture();
        ASSERT_NE(RecordedDevice(alphaTexture), nullptr);
        EXPECT_EQ(RecordedDevice(alphaTexture)->pixels, alpha);
        EXPECT_EQ(texture->getSeparateAlphaPixelFormatDescriptor(), c.alphaFormat.value);
        EXPECT_EQ(alphaTexture->getPixelsWide(), 16);
        EXPECT_EQ(alphaTexture->getPixelsHigh(), 8);
        texture->releaseGLTexture();
        EXPECT_EQ(texture->CompBlksShape(), nullptr);
    }
}

// ImageMagick's DXT1 blocks of the colour and of the alpha: both planes keep their blocks.
TEST_F(MirelTextureContentTest, BlockAlphaImagesKeepTheirFormat) {
    const std::vector<uint8_t> file = FileBytes(kPictures + "dxt1_alpha.compblks");
    Texture2D* texture = Load("dxt1_alpha.compblks");
    ASSERT_NE(RecordedDevice(texture), nullptr);
    // Here the colour plane is 64 bytes, 8 DXT1 blocks of 8 bytes, and everything after it is
    // alpha.
    EXPECT_EQ(RecordedDevice(texture)->pixels, std::vector<uint8_t>(file.begin() + 28, file.begin() + 28 + 64));
    ASSERT_NE(RecordedDevice(texture->getSeparateAlphaTexture()), nullptr);
    EXPECT_EQ(RecordedDevice(texture->getSeparateAlphaTexture())->pixels,
              std::vector<uint8_t>(file.begin() + 28 + 64, file.end()));
    EXPECT_EQ(texture->getSeparateAlphaPixelFormatDescriptor(), EngineFormat::DXT1.value);
}

TEST_F(MirelTextureContentTest, ShortMipLevelsAreRefused) {
    // 128 bytes for the 8 x 4 level and 32 for the 4 x 2 one. The cut list gives the second level
    // 31, one byte short.
    const std::vector<uint8_t> pixels(8 * 4 * 4 + 4 * 2 * 4);
    const Texture2D::MipmapInfo whole[] = {{pixels.data(), 8 * 4 * 4}, {pixels.data(), 4 * 2 * 4}};
    const Texture2D::MipmapInfo cut[] = {{pixels.data(), 8 * 4 * 4}, {pixels.data(), 4 * 2 * 4 - 1}};
    Texture2D texture;
    ASSERT_TRUE(texture.initWithMipLevels(whole, 2, PixelFormat::RGBA8888, 8, 4));
    // The refused call must leave the old device texture in place, so it is noted for the
    // comparison.
    const auto kept = texture.getHalTexture();
    CapturedMirelLog log;
    EXPECT_FALSE(texture.initWithMipLevels(cut, 2, PixelFormat::RGBA8888, 8, 4));
    EXPECT_TRUE(log.Contains("mirel2d: WARNING: mipmap level 1 holds 31 bytes"));
    EXPECT_EQ(texture.getHalTexture(), kept);
    // Block formats count whole blocks: 8 bytes for a 2 x 2 DXT1 level.
    const Texture2D::MipmapInfo block{pixels.data(), 8};
    // A DXT1 block covers 4 x 4 pixels, so a 2 x 2 level still needs one full block, and 7 bytes
    // are refused.
    EXPECT_TRUE(texture.initWithMipLevels(&block, 1, PixelFormat::S3TC_DXT1, 2, 2));
    const Texture2D::MipmapInfo shortBlock{pixels.data(), 7};
    EXPECT_FALSE(texture.initWithMipLevels(&shortBlock, 1, PixelFormat::S3TC_DXT1, 2, 2));
}

// Hands out a fixed picture and notes what it was asked for.
class RecordingTextRenderer final : public mirel2d::SystemTextRenderer {
public:
    mirel2d::Data getTextureDataForText(const std::string& text, const mirel2d::FontDefinition& definition,
                                        int alignment, int* width, int* height, bool* premultiplied) override {
        asked.push_back(text);
        last = definition;
        alignments.push_back(alignment);
        *width = 2;
        *height = 1;
        *premultiplied = true;
        // Two pixels of red, green, blue and alpha. They are copied into data because the array
        // ends with the call.
        mirel2d::Data data;
        const unsigned char pixels[8] = {10, 20, 30, 255, 200, 100, 50, 128};
        data.copy(pixels, sizeof(pixels));
        return data;
    }
    std::vector<std::string> asked;
    std::vector<int> alignments;
    mirel2d::FontDefinition last;
};

TEST_F(MirelTextureContentTest, TextIsDrawnByTheSystemTextRenderer) {
    Texture2D texture;
    EXPECT_FALSE(texture.initWithString("none", "Arial", 12));
    RecordingTextRenderer text;
    // The renderer, the facts source and the default format are shared by the whole process, so
    // the last lines put them back. text is a local: its pointer must not stay registered after
    // the test.
    mirel2d::setSystemTextRenderer(&text);
    mirel2d::setDirectorFactsSource([] {
        mirel2d::DirectorFacts facts;
        facts.contentScaleFactor = 2.0f;
        return facts;
    });
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::BGRA8888);
    mirel2d::FontDefinition definition;
    definition.fontName = "Arial";
    definition.fontSize = 11;
    definition.dimensions = mirel2d::Size(30, 10);
    definition.shadow.shadowEnabled = true;
    definition.stroke.strokeSize = 1.5f;
    // Rows are the vertical alignments 0 to 2, columns the horizontal ones. The high digit stands
    // for the vertical and the low one for the horizontal, with 0, 1, 2 written as 1, 3, 2:
    // vertical 1 with horizontal 2 gives 0x32.
    const int codes[3][3] = {{0x11, 0x13, 0x12}, {0x31, 0x33, 0x32}, {0x21, 0x23, 0x22}};
    for (int vertical = 0; vertical < 3; ++vertical) {
        for (int horizontal = 0; horizontal < 3; ++horizontal) {
            definition.alignment = horizontal;
            definition.vertAlignment = vertical;
            ASSERT_TRUE(texture.initWithString("ab", definition));
            EXPECT_EQ(text.alignments.back(), codes[vertical][horizontal]);
        }
    }
    // Sizes reach the renderer times the scale factor 2: 11 becomes 22, 30 becomes 60, 1.5 becomes
    // 3. Nine calls with the same definition still give 22, so the scaling does not change the
    // caller's definition.
    EXPECT_EQ(text.last.fontSize, 22);
    EXPECT_EQ(text.last.dimensions.width, 60.0f);
    EXPECT_EQ(text.last.stroke.strokeSize, 3.0f);
    EXPECT_FALSE(text.last.shadow.shadowEnabled);
    EXPECT_EQ(texture.getPixelFormat(), PixelFormat::BGRA8888);
    EXPECT_TRUE(texture.hasPremultipliedAlpha());
    EXPECT_EQ(texture.getPixelsWide(), 2);
    ASSERT_NE(RecordedDevice(&texture), nullptr);
    EXPECT_EQ(RecordedDevice(&texture)->formatCode, 2);
    // Red and blue change places in each pixel for BGRA8888: 10, 20, 30 becomes 30, 20, 10, and
    // alpha stays last.
    EXPECT_EQ(RecordedDevice(&texture)->pixels, (std::vector<uint8_t>{30, 20, 10, 255, 50, 100, 200, 128}));
    // Vertical alignments run from 0 to 2, so 3 has no code and is refused.
    definition.vertAlignment = 3;
    EXPECT_FALSE(texture.initWithString("ab", definition));
    mirel2d::setSystemTextRenderer(nullptr);
    mirel2d::setDirectorFactsSource(nullptr);
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::AUTO);
}

TEST(MirelPowerOfTwoTest, NextPowerOfTwo) {
    static_assert(mirel2d::nextPowerOfTwo(1025) == 2048);
    static_assert(mirel2d::nextPowerOfTwo(1024) == 1024);
    static_assert(mirel2d::nextPowerOfTwo(1) == 1);
    static_assert(mirel2d::nextPowerOfTwo(0) == 0);
    static_assert(mirel2d::nextPowerOfTwo(3) == 4);
    // The next power would be 2 to the 32nd, which 32 bits can't hold, so the result is 0.
    EXPECT_EQ(mirel2d::nextPowerOfTwo(0x80000001u), 0u);
}

}  // namespace
}  // namespace texture_content
