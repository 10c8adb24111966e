/*
 * Decodes small fixture pictures with Image and compares the pixels with expected files, with each
 * other or with what ImageMagick reads. The decoding tests mostly go through Decode, which copies
 * the results out of a short-lived image, while tests of files, mipmaps, raw data and saving hold
 * an Image themselves and end by releasing it. Loading by path uses the shared FileUtils instance,
 * so several of those tests drop it at their end. The saving tests write into a temporary folder
 * and read the files back with command-line tools.
 */
#include "engine/mirel2d/mirel/platform/image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "tests/engine/mirel2d/mirel/platform/test_files.h"
#include "tests/support/command_output.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/temp_path.h"

namespace mirel2d {
namespace {

using filetest::ReadWholeFile;
using RenderFormat = TexturePixelFormat;

// File names are appended to this without a separator, so the macro's path has to end in one.
const std::string kFixtures = ZUBO_IMAGE_FIXTURE_DIR;

// What a decode gave, copied so that it outlives the image. The pixels are empty when ok is false,
// but the other fields are still filled in.
struct Decoded {
    bool ok;
    Image::Format fileType;
    RenderFormat renderFormat;
    int32_t width;
    int32_t height;
    std::string pixels;
};

Decoded Decode(const std::string& bytes) {
    Image* image = new Image();
    const bool ok = image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                             static_cast<ptrdiff_t>(bytes.size()), false);
    // A refused image is still asked for its type and size, which lets a test check the file type
    // of a failed decode; its data pointer is not touched.
    Decoded result{ok,
                   image->getFileType(),
                   image->getRenderFormat(),
                   image->getWidth(),
                   image->getHeight(),
                   ok ? std::string(reinterpret_cast<const char*>(image->getData()), image->getDataLen()) : ""};
    // The pixels are already copied into the result, so nothing in it points into the image.
    image->release();
    return result;
}

// The largest difference between two byte strings of one length.
int LargestStep(const std::string& a, const std::string& b) {
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter where char is signed: bytes 0x00 and 0xFF would otherwise count as 0
        // and -1, a step of 1 and not 255. The loop runs over the length of a, so b must be at
        // least as long.
        largest = std::max(largest, std::abs(static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i])));
    }
    return largest;
}

// The tolerance is the largest difference allowed in any one byte: 0 for the lossless kinds, 1 for
// the JPEG, whose decoders may round differently.
struct PictureCase {
    const char* file;
    Image::Format fileType;
    RenderFormat renderFormat;
    int tolerance;
};

// Pictures ImageMagick made decode to the pixels it reads back from them, top row first.
TEST(MirelImageTest, PicturesDecodeToWhatImageMagickReads) {
    const PictureCase cases[] = {
        {"png32.png", Image::Format::PNG, RenderFormat::RGBA8888, 0},
        {"png24.png", Image::Format::PNG, RenderFormat::RGB888, 0},
        {"picture.jpg", Image::Format::JPG, RenderFormat::RGB888, 1},
        {"bottom_up32.tga", Image::Format::TGA, RenderFormat::RGBA8888, 0},
        {"top_down32.tga", Image::Format::TGA, RenderFormat::RGBA8888, 0},
        {"bottom_up24.tga", Image::Format::TGA, RenderFormat::RGB888, 0},
        {"top_down24.tga", Image::Format::TGA, RenderFormat::RGB888, 0},
        {"run_length32.tga", Image::Format::TGA, RenderFormat::RGBA8888, 0},
        {"run_length24.tga", Image::Format::TGA, RenderFormat::RGB888, 0},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.file);
        const Decoded decoded = Decode(ReadWholeFile(kFixtures + c.file));
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.fileType, c.fileType);
        EXPECT_EQ(decoded.renderFormat, c.renderFormat);
        // An odd width shows up padded rows: 13 RGB pixels take 39 bytes, so 7 rows make 273
        // bytes, while rows padded to 40 would make 280 and fail the size check.
        EXPECT_EQ(decoded.width, 13);
        EXPECT_EQ(decoded.height, 7);
        const std::string expected = ReadWholeFile(kFixtures + c.file + ".expected");
        // Has to stop the test on a mismatch, since LargestStep indexes both strings by the length
        // of the first.
        ASSERT_EQ(decoded.pixels.size(), expected.size());
        EXPECT_LE(LargestStep(decoded.pixels, expected), c.tolerance);
    }
}

TEST(MirelImageTest, WrappedPicturesDecodeLikePlainOnes) {
    const Decoded plain = Decode(ReadWholeFile(kFixtures + "png32.png"));
    ASSERT_TRUE(plain.ok);
    for (const char* wrapped : {"png32.png.gz", "png32.png.ccz"}) {
        SCOPED_TRACE(wrapped);
        // Decode hands over bytes without a name, so the wrapper has to be recognised from its
        // content and not from the .gz or .ccz ending.
        const Decoded decoded = Decode(ReadWholeFile(kFixtures + wrapped));
        ASSERT_TRUE(decoded.ok);
        // The type reported is that of the picture inside, not of the wrapper.
        EXPECT_EQ(decoded.fileType, Image::Format::PNG);
        EXPECT_EQ(decoded.pixels, plain.pixels);
    }
    // A cut wrapper is refused.
    const std::string gz = ReadWholeFile(kFixtures + "png32.png.gz");
    EXPECT_FALSE(Decode(gz.substr(0, gz.size() / 2)).ok);
}

// Texture containers keep their stored format: DXT5 blocks as they are in the file (also from a
// CCZ), 32-bit BGRA pixels as BGRA8888. Compressed images are not saved.
TEST(MirelImageTest, ContainersKeepTheirStoredFormat) {
    const std::string dds = ReadWholeFile(kFixtures + "dxt5.dds");
    for (const char* file : {"dxt5.dds", "dxt5.dds.ccz"}) {
        SCOPED_TRACE(file);
        const Decoded decoded = Decode(ReadWholeFile(kFixtures + file));
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.fileType, Image::Format::S3TC);
        EXPECT_EQ(decoded.renderFormat, RenderFormat::S3TC_DXT5);
        // The width stays the picture's own, although its blocks cover more: 13 x 7 rounds up to
        // 16 x 8 pixels, which is 4 x 2 blocks.
        EXPECT_EQ(decoded.width, 13);
        // 4 x 2 blocks of 16 bytes after the 128-byte header.
        EXPECT_EQ(decoded.pixels, dds.substr(128, 128));
    }
    const Decoded plain = Decode(ReadWholeFile(kFixtures + "plain.dds"));
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.renderFormat, RenderFormat::BGRA8888);
    std::string rgba = plain.pixels;
    // Swapping the first and third byte turns BGRA into RGBA: {50, 100, 200, 128} becomes {200,
    // 100, 50, 128}. Writing the bound as i + 3 < size also holds for an empty string, where size
    // - 3 would wrap round to a huge number.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        std::swap(rgba[i], rgba[i + 2]);
    }
    EXPECT_EQ(rgba, ReadWholeFile(kFixtures + "plain.dds.expected"));

    zubo::testing::CapturedMirelLog log;
    Image* image = new Image();
    ASSERT_TRUE(image->initWithImageFile(kFixtures + "dxt5.dds"));
    EXPECT_TRUE(image->isCompressed());
    EXPECT_FALSE(image->saveToFile(zubo::testing::TempPath("compressed") + ".png", false));
    EXPECT_TRUE(log.Contains("saveToFile is only support for"));
    image->release();
    FileUtils::destroyInstance();
}

// The engine reads ASTC files, which the toolkit has no format for.
TEST(MirelImageTest, FilesOfOtherKindsAreRefused) {
    const Decoded astc = Decode(ReadWholeFile(kFixtures + "picture.astc"));
    EXPECT_FALSE(astc.ok);
    EXPECT_EQ(astc.fileType, Image::Format::UNKOWN);
    EXPECT_FALSE(Decode("not a picture at all").ok);
    Image* image = new Image();
    // A null pointer with a length and a valid pointer with length 0 are tried apart, so each has
    // to be refused on its own.
    EXPECT_FALSE(image->initWithImageData(nullptr, 10, false));
    const unsigned char byte = 0;
    EXPECT_FALSE(image->initWithImageData(&byte, 0, false));
    image->release();
}

TEST(MirelImageTest, FilesAreReadThroughTheFileUtilities) {
    Image* image = new Image();
    ASSERT_TRUE(image->initWithImageFile(kFixtures + "bottom_up32.tga"));
    EXPECT_EQ(image->getFilePath(), kFixtures + "bottom_up32.tga");
    EXPECT_FALSE(image->hasPremultipliedAlpha());
    EXPECT_EQ(image->getNumberOfMipmaps(), 1);
    // The single level is the image's own buffer and not a second copy.
    EXPECT_EQ(image->getMipmaps()[0].address, image->getData());
    image->release();

    image = new Image();
    ASSERT_TRUE(image->initWithImageFileThreadSafe(kFixtures + "png24.png", true));
    // The full chain of a 13 x 7 picture: 13x7, 6x3, 3x1, 1x1.
    EXPECT_EQ(image->getNumberOfMipmaps(), 4);
    // Each side halves, rounds down and stops at 1. Level 1 is 6 x 3 pixels of 3 bytes, 54 in all,
    // so its rows of 18 bytes are not padded.
    EXPECT_EQ(image->getMipmaps()[1].length, 6u * 3u * 3u);
    EXPECT_FALSE(image->initWithImageFileThreadSafe(kFixtures + "missing.png", false));
    image->release();
    FileUtils::destroyInstance();
}

TEST(MirelImageTest, PremultiplyingScalesColoursByAlphaPlusOne) {
    // With alpha 128 each colour is multiplied by 129 and divided by 256, dropping the fraction:
    // 200 gives 25800 / 256 = 100, 100 gives 50 and 50 gives 25. Alpha itself stays 128.
    const unsigned char pixel[] = {200, 100, 50, 128};
    Image* image = new Image();
    // The last argument says whether the colours are already multiplied by alpha; false leaves
    // that work to premultipliedAlpha.
    ASSERT_TRUE(image->initWithRawData(pixel, 4, 1, 1, 8, false));
    EXPECT_EQ(image->getFileType(), Image::Format::RAW_DATA);
    EXPECT_EQ(image->getRenderFormat(), RenderFormat::RGBA8888);
    image->premultipliedAlpha();
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    EXPECT_EQ(std::vector<unsigned char>(image->getData(), image->getData() + 4),
              (std::vector<unsigned char>{100, 50, 25, 128}));
    image->release();

    // 64 x 48 pixels of 4 bytes, 12288 bytes, try the same step on many pairs of colour and alpha.
    const std::string random = ReadWholeFile(kFixtures + "premultiply.rgba");
    image = new Image();
    ASSERT_TRUE(image->initWithRawData(reinterpret_cast<const unsigned char*>(random.data()),
                                       static_cast<ptrdiff_t>(random.size()), 64, 48, 8, false));
    image->premultipliedAlpha();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->getData()), image->getDataLen()),
              ReadWholeFile(kFixtures + "premultiply.expected"));
    image->release();
}

// A zero size, a buffer shorter than width x height x 4 and a size past 32 bits are refused
// without reading past the buffer.
TEST(MirelImageTest, RawDataIsCheckedAgainstItsSize) {
    const std::vector<unsigned char> pixels(4 * 4 * 4, 7);
    struct RawCase {
        ptrdiff_t length;
        int32_t width;
        int32_t height;
        bool ok;
    };
    // The buffer holds exactly 4 x 4 x 4 = 64 bytes. Length 63 is one byte short, and 4 x 5 would
    // need 80. 65536 x 65536 x 4 is 2^34, which is 0 when cut to 32 bits, so a product computed
    // that narrowly would seem to fit.
    const RawCase cases[] = {
        {64, 4, 4, true},  {64, 0, 4, false},         {64, 4, 0, false}, {64, -4, 4, false},
        {63, 4, 4, false}, {64, 65536, 65536, false}, {64, 4, 5, false},
    };
    for (const RawCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " from " << c.length);
        Image* image = new Image();
        EXPECT_EQ(image->initWithRawData(pixels.data(), c.length, c.width, c.height, 8, true), c.ok);
        if (c.ok) {
            EXPECT_EQ(image->getDataLen(), 64u);
            EXPECT_TRUE(image->hasPremultipliedAlpha());
        } else {
            EXPECT_EQ(image->getData(), nullptr);
            EXPECT_EQ(image->getDataLen(), 0u);
        }
        image->release();
    }
}

// Loader threads decode files side by side, each into its own image made on the UI thread.
TEST(MirelImageThreadsTest, LoaderThreadsDecodeSideBySide) {
    const char* files[] = {"png32.png", "picture.jpg", "bottom_up32.tga", "run_length24.tga"};
    // Made here before any loader starts, so that no two loaders can be the first to ask for it.
    FileUtils::getInstance();
    std::vector<Image*> images;
    // Eight images for four files: images 0 and 4 both load png32.png, so the same file is also
    // decoded by two threads.
    for (size_t i = 0; i < std::size(files) * 2; ++i) {
        images.push_back(new Image());
    }
    std::vector<std::thread> loaders;
    for (size_t i = 0; i < images.size(); ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run. The vector of images can be shared by reference, as it no longer grows and each
        // thread uses one element.
        loaders.emplace_back([&images, &files, i] {
            images[i]->initWithImageFileThreadSafe(kFixtures + files[i % std::size(files)], false);
        });
    }
    for (std::thread& loader : loaders) {
        // All loaders must be done before the images are read below.
        loader.join();
    }
    for (size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(files[i % std::size(files)]);
        // The loaders' return values are dropped, so a failed load shows up here as missing data.
        ASSERT_NE(images[i]->getData(), nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(images[i]->getData()), images[i]->getDataLen()),
                  Decode(ReadWholeFile(kFixtures + files[i % std::size(files)])).pixels);
        images[i]->release();
    }
    FileUtils::destroyInstance();
}

class MirelImageSaveTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(folder); }
    // Set while the fixture is constructed, before SetUp creates the folder. The slash at the end
    // lets tests append bare file names.
    std::string folder = zubo::testing::TempPath("image-save") + "/";
};

// The written files read back through ImageMagick as the pixels saved.
TEST_F(MirelImageSaveTest, PngAndJpgFilesReadBackInImageMagick) {
    Image* image = new Image();
    ASSERT_TRUE(image->initWithImageFile(kFixtures + "png32.png"));
    const std::string rgba(reinterpret_cast<const char*>(image->getData()), image->getDataLen());
    // The upper-case ending must be recognised as PNG too.
    ASSERT_TRUE(image->saveToFile(folder + "saved.PNG", false));
    EXPECT_EQ(zubo::testing::CommandOutput(std::string(ZUBO_CONVERT) + " " + folder + "saved.PNG -depth 8 rgba:-"),
              rgba);
    ASSERT_TRUE(image->saveToFile(folder + "opaque.png", true));
    std::string rgb;
    // Keeps the first three bytes of each pixel and leaves out alpha, as the picture saved with
    // true is compared by its colours.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgb += rgba.substr(i, 3);
    }
    EXPECT_EQ(zubo::testing::CommandOutput(std::string(ZUBO_CONVERT) + " " + folder + "opaque.png -depth 8 rgb:-"),
              rgb);
    ASSERT_TRUE(image->saveToFile(folder + "saved.jpg", false));
    // The format has no line end, so the answers for the two files run together in one string.
    EXPECT_EQ(
        zubo::testing::CommandOutput("identify -format '%m %wx%h' " + folder + "saved.PNG " + folder + "saved.jpg"),
        "PNG 13x7JPEG 13x7");
    const std::string jpg =
        zubo::testing::CommandOutput(std::string(ZUBO_CONVERT) + " " + folder + "saved.jpg -depth 8 rgb:-");
    ASSERT_EQ(jpg.size(), rgb.size());
    // JPEG is lossy, so the colours only have to come back within 48 of the saved ones.
    EXPECT_LE(LargestStep(jpg, rgb), 48);

    EXPECT_FALSE(image->saveToFile(folder + "a.bmp", false));
    // A name that is nothing but an ending is refused as well.
    EXPECT_FALSE(image->saveToFile(".png", false));
    EXPECT_FALSE(std::filesystem::exists(folder + "a.bmp"));
    // The script-facing writers write nothing.
    EXPECT_FALSE(image->saveImageToPNG(folder + "script.png", false));
    EXPECT_FALSE(image->saveImageToJPG(folder + "script.jpg"));
    EXPECT_FALSE(std::filesystem::exists(folder + "script.png"));
    EXPECT_FALSE(std::filesystem::exists(folder + "script.jpg"));
    image->release();
}

TEST_F(MirelImageSaveTest, OnlyUncompressedRgbAndRgbaAreSaved) {
    zubo::testing::CapturedMirelLog log;
    Image* image = new Image();
    // An image that was never loaded has no pixels in a format that can be saved; it must be
    // refused before a file is created.
    EXPECT_FALSE(image->saveToFile(folder + "empty.png", false));
    EXPECT_TRUE(
        log.Contains("mirel2d: Image: saveToFile is only support for Texture2D::PixelFormat::RGB888 or "
                     "Texture2D::PixelFormat::RGBA8888 uncompressed data for now"));
    EXPECT_FALSE(std::filesystem::exists(folder + "empty.png"));
    image->release();
}

TEST(MirelImageTest, RenderFormatsPairWithTheEnginesLayouts) {
    EXPECT_EQ(Image::renderFormatForEngineFormat(0), RenderFormat::AUTO);
    Image* image = new Image();
    ASSERT_TRUE(image->initWithImageFile(kFixtures + "png32.png"));
    // Goes from the image's engine format back to the render format, so the two mappings have to
    // agree.
    EXPECT_EQ(Image::renderFormatForEngineFormat(image->getEnginePixelFormat()), RenderFormat::RGBA8888);
    EXPECT_FALSE(image->isCompressed());
    image->release();
    FileUtils::destroyInstance();
}

}  // namespace
}  // namespace mirel2d
