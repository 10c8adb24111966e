/*
 * Checks Texture2D against a recording device: the format tables, loading from raw data or from a
 * device texture, sampling parameters, and reference counts. A Texture2D wraps a device texture,
 * and Device opens it up so that tests can read the pixels, parameters and counters which the
 * calls left there. Each test opens a DrawingScope first, since device textures come from its hal,
 * and declares it ahead of its textures so that it outlives the local ones. CapturedMirelLog
 * catches the warnings that go with refused or unnamed formats.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace {

using mirel2d::Texture2D;
using PixelFormat = mirel2d::Texture2D::PixelFormat;
using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;
using zubo::testing::RecordingHalTexture;

// The unchecked cast holds because textures made within a DrawingScope come from the recording
// device. The pointer is borrowed: it is null when there is no device texture and goes stale once
// that texture is released or replaced.
RecordingHalTexture* Device(const Texture2D& texture) {
    return static_cast<RecordingHalTexture*>(texture.getHalTexture().get());
}

TEST(MirelTexture2DTest, FormatTableGivesBitsNamesAndDeviceCodes) {
    struct Case {
        PixelFormat format;
        unsigned int bits;
        // -1 marks a format without a device code; no texture is built for it below.
        int32_t engineCode;
        // For a format with a device code, null means that getStringForFormat gives null and logs
        // a warning.
        const char* name;
    };
    const Case cases[] = {
        {PixelFormat::AUTO, 0, -1, nullptr},
        {PixelFormat::NONE, 0, -1, nullptr},
        {PixelFormat::BGRA8888, 32, 2, nullptr},
        {PixelFormat::RGBA8888, 32, 37, "RGBA8888"},
        {PixelFormat::RGB888, 24, 36, "RGB888"},
        {PixelFormat::RGB565, 16, 3, "RGB565"},
        {PixelFormat::A8, 8, 5, "A8"},
        {PixelFormat::I8, 8, 6, "I8"},
        {PixelFormat::AI88, 16, 11, "AI88"},
        {PixelFormat::RGBA4444, 16, 9, "RGBA4444"},
        {PixelFormat::RGB5A1, 16, 4, "RGB5A1"},
        {PixelFormat::PVRTC4, 0, -1, "PVRTC4"},
        {PixelFormat::PVRTC2, 0, -1, "PVRTC2"},
        {PixelFormat::ETC, 4, 35, nullptr},
        {PixelFormat::S3TC_DXT1, 4, 28, nullptr},
        {PixelFormat::S3TC_DXT3, 8, 29, nullptr},
        {PixelFormat::S3TC_DXT5, 8, 30, nullptr},
    };
    DrawingScope scope;
    for (const Case& c : cases) {
        const auto value = static_cast<int>(c.format);
        EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(c.format), c.bits) << value;
        EXPECT_EQ(Texture2D::getEngineCodeForFormat(c.format), c.engineCode) << value;
        if (c.engineCode < 0 && c.name == nullptr) {
            continue;
        }
        // A texture of the format: formats without a device code are named without one.
        Texture2D texture;
        if (c.engineCode >= 0) {
            // getStringForFormat reads the texture's own format, so a device texture with the code
            // is wrapped to give it one. This also checks the way back from device code to pixel
            // format.
            texture.initWithHalTexture(scope.hal.createTextureWithUsage(2, 2, c.engineCode, 0));
            EXPECT_EQ(texture.getPixelFormat(), c.format) << value;
        }
        if (c.name != nullptr && c.engineCode >= 0) {
            EXPECT_STREQ(texture.getStringForFormat(), c.name);
        } else if (c.engineCode >= 0) {
            CapturedMirelLog log;
            EXPECT_EQ(texture.getStringForFormat(), nullptr);
            EXPECT_TRUE(log.Contains("stringForFormat: " + std::to_string(value) + ", cannot give useful result"));
        }
    }
}

// The rows in table order with their kind; the engine formats read back to their pixel format,
// and an engine format without a row gives none.
TEST(MirelTexture2DTest, FormatInfoTableHoldsThirteenRowsThatReadBothWays) {
    const struct {
        PixelFormat format;
        bool compressed;
        bool alpha;
    } rows[] = {
        {PixelFormat::BGRA8888, false, true},  {PixelFormat::RGBA8888, false, true},
        {PixelFormat::RGBA4444, false, true},  {PixelFormat::RGB5A1, false, true},
        {PixelFormat::RGB565, false, false},   {PixelFormat::RGB888, false, false},
        {PixelFormat::A8, false, false},       {PixelFormat::I8, false, false},
        {PixelFormat::AI88, false, true},      {PixelFormat::ETC, true, false},
        {PixelFormat::S3TC_DXT1, true, false}, {PixelFormat::S3TC_DXT3, true, false},
        {PixelFormat::S3TC_DXT5, true, false},
    };
    // Must hold before the loop, which uses the same index for both arrays.
    ASSERT_EQ(std::size(Texture2D::FormatInfoTable), std::size(rows));
    DrawingScope scope;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& [format, info] = Texture2D::FormatInfoTable[i];
        EXPECT_EQ(format, rows[i].format) << i;
        EXPECT_EQ(info.compressed, rows[i].compressed) << i;
        EXPECT_EQ(info.alpha, rows[i].alpha) << i;
        Texture2D texture;
        // Wraps a device texture with the row's engine format and expects the row's pixel format
        // back. Two rows sharing an engine format would fail here, since one code can read back to
        // only one of them.
        texture.initWithHalTexture(scope.hal.createTextureWithUsage(2, 2, static_cast<int32_t>(info.engineFormat), 0));
        EXPECT_EQ(texture.getPixelFormat(), format) << i;
    }
    Texture2D unknown;
    unknown.initWithHalTexture(scope.hal.createTextureWithUsage(2, 2, 1, 0));
    EXPECT_EQ(unknown.getPixelFormat(), PixelFormat::NONE);
    EXPECT_EQ(static_cast<int>(unknown.getPixelFormat()), -1);
}

TEST(MirelTexture2DTest, FormatsWithoutARowAreRefusedForMipLevels) {
    DrawingScope scope;
    const uint8_t pixels[16] = {};
    // 16 bytes fill a 2 x 2 level even at 32 bits per pixel, so the size gives no cause for
    // refusal.
    const Texture2D::MipmapInfo level{pixels, sizeof pixels};
    // The strings are the enum values as the warning prints them, in hex without a prefix: "a" is
    // 10 and "12" is 18.
    for (const auto& [format, hex] : {std::pair{PixelFormat::PVRTC4, "a"}, std::pair{PixelFormat::ATC_RGB, "12"},
                                      std::pair{PixelFormat::AUTO, "0"}}) {
        CapturedMirelLog log;
        Texture2D texture;
        EXPECT_FALSE(texture.initWithMipLevels(&level, 1, format, 2, 2)) << hex;
        EXPECT_TRUE(log.Contains(std::string("mirel2d: WARNING: unsupported pixelformat: ") + hex)) << hex;
        // A refused load must not leave a device texture behind.
        EXPECT_FALSE(texture.getHalTexture()) << hex;
    }
}

TEST(MirelTexture2DTest, ADeviceTextureGivesSizeFormatSamplingAndProgram) {
    DrawingScope scope;
    Texture2D texture;
    EXPECT_EQ(texture.getMaxS(), 0.0f);
    EXPECT_EQ(texture.getDescription(), "<Texture2D | Dimensions = 0 x 0 | Coordinates = (0.00, 0.00)>");
    // 99 has no row in the format table, so the pixel format becomes NONE. Size, sampling and
    // program are set up all the same, and getPixelFormatDescriptor still hands out the raw 99.
    texture.initWithHalTexture(scope.hal.createTextureWithUsage(64, 32, 99, 0));
    EXPECT_EQ(texture.getPixelFormat(), PixelFormat::NONE);
    EXPECT_EQ(texture.getPixelsWide(), 64);
    EXPECT_EQ(texture.getPixelsHigh(), 32);
    EXPECT_EQ(texture.getDescription(), "<Texture2D | Dimensions = 64 x 32 | Coordinates = (1.00, 1.00)>");
    EXPECT_EQ(Device(texture)->parameters, (std::vector<int32_t>{3, 3, 3}));
    EXPECT_EQ(texture.getGLProgram(), mirel2d::GLProgramCache::getInstance()->getGLProgram("ShaderPositionTexture"));
    EXPECT_EQ(texture.getPixelFormatDescriptor(), 99u);

    const int applied = Device(texture)->parameterApplications;
    texture.setAliasTexParameters();
    // The repeated call changes nothing and must not reach the device: the application count below
    // rises by one, not two.
    texture.setAliasTexParameters();
    EXPECT_EQ(Device(texture)->parameters, (std::vector<int32_t>{1, 3, 3}));
    EXPECT_EQ(Device(texture)->parameterApplications, applied + 1);
    texture.setAntiAliasTexParameters();
    EXPECT_EQ(Device(texture)->parameters, (std::vector<int32_t>{3, 3, 3}));

    // The factor is read when the size is asked for, so it affects a texture that already exists:
    // 64 x 32 pixels at factor 2 become 32 x 16, while the size in pixels stays as it was.
    mirel2d::setDirectorFactsSource([] {
        mirel2d::DirectorFacts facts;
        facts.contentScaleFactor = 2.0f;
        return facts;
    });
    EXPECT_EQ(texture.getContentSize().width, 32.0f);
    EXPECT_EQ(texture.getContentSize().height, 16.0f);
    EXPECT_EQ(texture.getContentSizeInPixels().width, 64.0f);

    EXPECT_FALSE(texture.hasMipmaps());
    texture.generateMipmap();
    EXPECT_TRUE(texture.hasMipmaps());
    EXPECT_EQ(Device(texture)->mipmapGenerations, 1);
    Texture2D empty;
    // Without a device texture there is nothing to generate from, so the mipmap flag stays false.
    empty.generateMipmap();
    EXPECT_FALSE(empty.hasMipmaps());
}

TEST(MirelTexture2DTest, RawDataAndUpdatesReachTheDeviceTexture) {
    DrawingScope scope;
    Texture2D texture;
    std::vector<uint8_t> pixels(2 * 2 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Gives each byte its own value, 0 to 15, so that a swapped or shifted byte would show in
        // the comparison.
        pixels[i] = static_cast<uint8_t>(i);
    }
    ASSERT_TRUE(texture.initWithRawData(pixels.data(), pixels.size(), PixelFormat::RGBA8888, 2, 2, mirel2d::Size()));
    ASSERT_NE(Device(texture), nullptr);
    EXPECT_EQ(Device(texture)->formatCode, 37);
    EXPECT_EQ(Device(texture)->pixels, pixels);
    const uint8_t red[4] = {255, 0, 0, 255};
    // The pixel at x 1, y 1 is the last of the four, so its colour must turn up in the last four
    // bytes.
    EXPECT_TRUE(texture.updateWithData(red, 1, 1, 1, 1));
    EXPECT_EQ(std::vector<uint8_t>(Device(texture)->pixels.end() - 4, Device(texture)->pixels.end()),
              std::vector<uint8_t>(red, red + 4));
    texture.releaseGLTexture();
    // With the device texture released, an update reports false instead of writing.
    EXPECT_FALSE(texture.updateWithData(red, 0, 0, 1, 1));

    CapturedMirelLog log;
    // The level count is refused first, so the null level pointer is never needed.
    EXPECT_FALSE(texture.initWithMipLevels(nullptr, 0, PixelFormat::RGBA8888, 2, 2));
    EXPECT_TRUE(log.Contains("mirel2d: WARNING: mipmap number is less than 1"));
    EXPECT_FALSE(texture.initWithRawData(pixels.data(), pixels.size(), PixelFormat::PVRTC4, 2, 2, mirel2d::Size()));
    EXPECT_TRUE(log.Contains("mirel2d: WARNING: unsupported pixelformat: a"));

    // Sets size and format only: the texture answers for its 30 x 40 pixels although no device
    // texture exists.
    ASSERT_TRUE(texture.initWithDummyData(30, 40));
    EXPECT_FALSE(texture.getHalTexture());
    EXPECT_EQ(texture.getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(texture.getContentSizeInPixels().height, 40.0f);
}

// Notes what a cache would be told.
struct Observer : mirel2d::TextureObserver {
    void onTextureUse(Texture2D*) override { journal.push_back("use"); }
    void onTextureUnUse(Texture2D*) override { journal.push_back("unuse"); }
    std::vector<std::string> journal;
};

// A new texture starts with one reference, its holder's. The observer is told only when the count
// goes from 1 to 2 and from 2 back to 1; the steps between 2 and 3 are silent.
TEST(MirelTexture2DTest, TheObserverHearsOfTheFirstUserAndTheLast) {
    DrawingScope scope;
    auto* texture = new Texture2D();
    Observer observer;
    texture->setObserver(&observer);
    texture->retain();   // 2: the first user besides the holder
    texture->retain();   // 3
    texture->release();  // 2
    texture->release();  // 1: the last user left
    EXPECT_EQ(observer.journal, (std::vector<std::string>{"use", "unuse"}));
    // The sum takes the file name's capacity, not its length, and holds no pixel memory.
    EXPECT_EQ(texture->GetMemSize(), sizeof(Texture2D) + texture->getTextureFileName().capacity() + sizeof(void*));
    // Detached first, so that the release which destroys the texture has no observer to call.
    texture->setObserver(nullptr);
    texture->release();
}

TEST(MirelTexture2DTest, TheAlphaTextureAndProgramAreRetainedWhileHeld) {
    DrawingScope scope;
    auto* texture = new Texture2D();
    auto* alpha = new Texture2D();
    alpha->initWithHalTexture(scope.hal.createTextureWithUsage(2, 2, 5, 0));
    // The setter takes a reference of its own, which brings alpha from 1 to 2.
    texture->setSeparateAlphaTexture(alpha);
    EXPECT_TRUE(texture->hasAlphaAtlas());
    EXPECT_EQ(alpha->getReferenceCount(), 2u);
    EXPECT_EQ(texture->getSeparateAlphaPixelFormatDescriptor(), 5u);
    // Setting the texture already held must neither add a second reference nor lose the first, so
    // the count stays at 2.
    texture->setSeparateAlphaTexture(alpha);
    EXPECT_EQ(alpha->getReferenceCount(), 2u);
    // Destroying the texture gives back its hold on alpha, which drops from 2 to the test's own
    // reference; the last release ends that one.
    texture->release();
    EXPECT_EQ(alpha->getReferenceCount(), 1u);
    alpha->release();
}

}  // namespace
