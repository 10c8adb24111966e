#include "engine/mirel2d/mirel/platform/tga_image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "tests/engine/mirel2d/mirel/platform/test_files.h"
#include "tests/support/temp_path.h"

namespace mirel2d {
namespace {

using filetest::ReadWholeFile;
using filetest::RunCommand;

// A 3 x 2 picture, top row first: each pixel's red, green and blue.
const int kPicture[2][3][3] = {{{10, 20, 30}, {40, 50, 60}, {70, 80, 90}}, {{11, 21, 31}, {41, 51, 61}, {71, 81, 91}}};

// ImageMagick's TGA of the picture with the given options.
std::string madeByConvert(const zubo::testing::ScratchFolder& folder, const std::string& name,
                          const std::string& options) {
    const std::string ppm = (folder.Path() / "picture.ppm").string();
    std::ofstream out(ppm);
    out << "P3\n3 2\n255\n";
    for (const auto& row : kPicture) {
        for (const auto& pixel : row) {
            out << pixel[0] << ' ' << pixel[1] << ' ' << pixel[2] << '\n';
        }
    }
    out.close();
    const std::string tga = (folder.Path() / name).string();
    EXPECT_TRUE(RunCommand(std::string(ZUBO_CONVERT) + " " + ppm + " -depth 8 " + options + " " + tga));
    return tga;
}

TgaImage* fromBytes(const std::string& bytes) {
    return loadTgaFromBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string header(uint8_t type, uint16_t width, uint16_t height, uint8_t depth, uint8_t descriptor = 0) {
    std::string bytes(18, '\0');
    bytes[2] = static_cast<char>(type);
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = static_cast<char>(depth);
    bytes[17] = static_cast<char>(descriptor);
    return bytes;
}

// Plain and run-length files, bottom-up and top-down, read to the same rows: bottom row first,
// red, green and blue in order.
TEST(MirelTgaImage, ReadsImageMagickFilesInEveryForm) {
    zubo::testing::ScratchFolder folder("tga");
    const struct {
        const char* name;
        const char* options;
        uint8_t type;
        // ImageMagick writes rows in the order it holds them and only marks the orientation: the
        // bottom-up files (the format's default) are made from the picture turned over.
    } forms[] = {{"plain.tga", "-flip -type TrueColor", 2},
                 {"rle.tga", "-flip -type TrueColor -compress RLE", 10},
                 {"top.tga", "-type TrueColor -orient TopLeft", 2},
                 {"rle-top.tga", "-type TrueColor -compress RLE -orient TopLeft", 10}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        TgaImage* image = loadTga(madeByConvert(folder, form.name, form.options));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->status, TgaImage::kOk);
        EXPECT_EQ(image->type, form.type);
        EXPECT_EQ(image->width, 3);
        EXPECT_EQ(image->height, 2);
        EXPECT_EQ(image->pixelDepth, 24);
        EXPECT_EQ(image->flipped, 0);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                const unsigned char* cell = image->imageData + (y * 3 + x) * 3;
                const int* want = kPicture[1 - y][x];
                EXPECT_EQ(std::vector<int>({cell[0], cell[1], cell[2]}), std::vector<int>({want[0], want[1], want[2]}))
                    << x << "," << y;
            }
        }
        destroyTga(image);
    }
}

// Headers that promise more than the file holds are refused before any allocation, as are short
// headers, indexed colour and other types; missing files and null buffers give nothing.
TEST(MirelTgaImage, RefusesTruncatedAndOversizedHeaders) {
    zubo::testing::ScratchFolder folder("tga");
    const std::string whole = ReadWholeFile(madeByConvert(folder, "plain.tga", "-flip -type TrueColor"));
    const std::string rle = ReadWholeFile(madeByConvert(folder, "rle.tga", "-flip -type TrueColor -compress RLE"));
    const struct {
        const char* name;
        std::string bytes;
        int32_t status;
    } cases[] = {
        {"truncated plain", whole.substr(0, whole.size() - 1), TgaImage::kReadError},
        {"huge plain", header(2, 65535, 65535, 32) + std::string(64, '\x7f'), TgaImage::kReadError},
        {"huge run-length", header(10, 65535, 65535, 32) + std::string(64, '\xff'), TgaImage::kReadError},
        {"short header", whole.substr(0, 17), TgaImage::kHeaderOrMemory},
        {"no pixel bytes", header(2, 2, 2, 4) + std::string(16, '\0'), TgaImage::kHeaderOrMemory},
        {"indexed", header(1, 2, 2, 8) + std::string(4, '\0'), TgaImage::kIndexed},
        {"other type", header(7, 2, 2, 24) + std::string(12, '\0'), TgaImage::kUnsupportedType},
        {"whole run-length", rle, TgaImage::kOk},
    };
    for (const auto& c : cases) {
        TgaImage* image = fromBytes(c.bytes);
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->status, c.status) << c.name;
        EXPECT_EQ(image->imageData == nullptr, c.status != TgaImage::kOk) << c.name;
        destroyTga(image);
    }
    EXPECT_EQ(loadTgaFromBuffer(nullptr, 40), nullptr);
    EXPECT_EQ(loadTga((folder.Path() / "none.tga").string()), nullptr);
}

// A run-length image whose packets stop early keeps zero pixels; a packet running past the last
// pixel stops there.
TEST(MirelTgaImage, RunLengthStopsAtEitherEnd) {
    // Two pixels of a 2 x 2 image: a run of 2 grey pixels, then nothing.
    TgaImage* partial = fromBytes(header(10, 2, 2, 24) + std::string("\x81\x01\x02\x03", 4));
    ASSERT_EQ(partial->status, TgaImage::kOk);
    EXPECT_EQ(std::vector<unsigned char>(partial->imageData, partial->imageData + 12),
              std::vector<unsigned char>({3, 2, 1, 3, 2, 1, 0, 0, 0, 0, 0, 0}));
    destroyTga(partial);
    // A run of 128 for 4 pixels, then a raw packet that has no room left.
    TgaImage* over = fromBytes(header(10, 2, 2, 24) + std::string("\xff\x09\x08\x07\x00\x01\x01\x01", 8));
    ASSERT_EQ(over->status, TgaImage::kOk);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(over->imageData[i * 3], 7);
        EXPECT_EQ(over->imageData[i * 3 + 2], 9);
    }
    destroyTga(over);
}

// Our rows as RGBA, in the order the reader leaves them (bottom row first for these files).
std::vector<unsigned char> AsRgba(const TgaImage& image) {
    const size_t bytes = image.pixelDepth / 8u;
    std::vector<unsigned char> rgba;
    for (size_t i = 0; i < size_t{image.width} * image.height; ++i) {
        const unsigned char* pixel = image.imageData + i * bytes;
        if (bytes == 1) {
            rgba.insert(rgba.end(), {pixel[0], pixel[0], pixel[0], 255});
        } else {
            rgba.insert(rgba.end(),
                        {pixel[0], pixel[1], pixel[2], bytes == 4 ? pixel[3] : static_cast<unsigned char>(255)});
        }
    }
    return rgba;
}

std::vector<unsigned char> RowsTurnedOver(const std::vector<unsigned char>& rgba, size_t width) {
    std::vector<unsigned char> turned;
    const size_t row = width * 4;
    for (size_t at = rgba.size(); at >= row; at -= row) {
        turned.insert(turned.end(), rgba.begin() + static_cast<ptrdiff_t>(at - row),
                      rgba.begin() + static_cast<ptrdiff_t>(at));
    }
    return turned;
}

// Files with image-ID fields decode as ImageMagick (which keeps the file's row order) and
// stb_image (top row first) decode them; the same files with colour maps, which true-colour and
// grey files may carry and neither reads, give the same pixels.
TEST(MirelTgaImage, IdFieldsAndColourMapsAreSkipped) {
    const std::string pictures = ZUBO_IMAGE_FIXTURE_DIR;
    zubo::testing::ScratchFolder folder("tga");
    for (const char* name : {"true", "grey", "rle"}) {
        SCOPED_TRACE(name);
        const std::string file = pictures + "fields_" + name + ".tga";
        TgaImage* image = loadTga(file);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->status, TgaImage::kOk);
        const std::vector<unsigned char> ours = AsRgba(*image);

        const std::string raw = (folder.Path() / "picture.rgba").string();
        ASSERT_TRUE(RunCommand(std::string(ZUBO_CONVERT) + " " + file + " -depth 8 rgba:" + raw));
        const std::string magick = ReadWholeFile(raw);
        EXPECT_EQ(ours, std::vector<unsigned char>(magick.begin(), magick.end()));

        int width = 0;
        int height = 0;
        int channels = 0;
        unsigned char* stb = stbi_load(file.c_str(), &width, &height, &channels, 4);
        ASSERT_NE(stb, nullptr);
        EXPECT_EQ(width, image->width);
        EXPECT_EQ(RowsTurnedOver(ours, image->width),
                  std::vector<unsigned char>(stb, stb + static_cast<size_t>(width) * height * 4));
        stbi_image_free(stb);

        TgaImage* mapped = loadTga(pictures + "maps_" + name + ".tga");
        ASSERT_NE(mapped, nullptr);
        ASSERT_EQ(mapped->status, TgaImage::kOk);
        EXPECT_EQ(AsRgba(*mapped), ours);
        destroyTga(mapped);
        destroyTga(image);
    }
    // A colour map longer than the file is a short file.
    std::string cut = header(2, 1, 1, 24) + std::string(3, '\0');
    cut[1] = 1;
    cut[5] = static_cast<char>(0xFF);
    cut[7] = 24;
    TgaImage* image = fromBytes(cut);
    EXPECT_EQ(image->status, TgaImage::kReadError);
    destroyTga(image);
}

}  // namespace
}  // namespace mirel2d
