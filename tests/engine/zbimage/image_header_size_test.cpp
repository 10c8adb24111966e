/*
 * Compares the size that ReadImageHeaderSize finds with the answer of a second reader. Picture and
 * DDS fixtures are checked against the text printed by identify, the other containers against the
 * width and height of a full FreeImageLibrary::Load. Buffers cut inside the header, and a null
 * one, must be refused.
 */
#include "engine/zbimage/image_header_size.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "container_bytes.h"
#include "engine/zbimage/freeimage_library.h"
#include "tests/support/command_output.h"

namespace zubo::image {
namespace {

std::vector<uint8_t> Fixture(const std::string& name) {
    std::ifstream in(std::string(ZUBO_ZBIMAGE_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ImageMagick's identify (Debian imagemagick) on the picture files.
std::string Identify(const std::string& name) {
    // The [0] picks the first image, so a file with several does not print a size for each. The
    // format has no line break, so the output can be compared with "width height" exactly.
    const std::string command =
        "identify -format '%w %h' " + std::string(ZUBO_ZBIMAGE_FIXTURES) + "/" + name + "[0] 2>/dev/null";
    return zubo::testing::RunShell(command).output;
}

TEST(ImageHeaderSize, PictureFilesAnswerWhatImageMagickReads) {
    for (const char* name : {"picture.png", "picture.tga", "picture.bmp", "picture.jpg", "picture.gif", "picture.webp",
                             "dxt1.dds", "cube.dds"}) {
        const std::vector<uint8_t> bytes = Fixture(name);
        uint32_t width = 0;
        uint32_t height = 0;
        ASSERT_TRUE(
            ReadImageHeaderSize(testing::SharedCopy(bytes), static_cast<uint32_t>(bytes.size()), &width, &height))
            << name;
        EXPECT_EQ(std::to_string(width) + " " + std::to_string(height), Identify(name)) << name;
    }
}

TEST(ImageHeaderSize, ContainersAnswerWhatTheirWholeReadGives) {
    for (const char* name : {"dxt5.ktx", "cube.ktx", "dxt5.pvr", "etc1.pkm", "astc_5x5.astc", "pvrtc.compblks"}) {
        const std::vector<uint8_t> bytes = Fixture(name);
        uint32_t width = 0;
        uint32_t height = 0;
        ASSERT_TRUE(
            ReadImageHeaderSize(testing::SharedCopy(bytes), static_cast<uint32_t>(bytes.size()), &width, &height))
            << name;
        const std::shared_ptr<Image> whole =
            FreeImageLibrary::Load(testing::SharedCopy(bytes), static_cast<uint32_t>(bytes.size()));
        ASSERT_NE(whole, nullptr) << name;
        EXPECT_EQ(width, whole->GetWidth()) << name;
        EXPECT_EQ(height, whole->GetHeight()) << name;
    }
}

TEST(ImageHeaderSize, CutAndEmptyBuffersGiveNoSize) {
    const std::vector<uint8_t> dds = Fixture("dxt1.dds");
    // Starting at 7 shows that the refused call itself sets the width to 0.
    uint32_t width = 7;
    uint32_t height = 7;
    // A DDS file holds its height at bytes 12 to 15 and its width after that, so 14 bytes end
    // inside the height.
    EXPECT_FALSE(ReadImageHeaderSize(testing::SharedCopy({dds.begin(), dds.begin() + 14}), 14, &width, &height));
    EXPECT_EQ(width, 0u);
    EXPECT_FALSE(ReadImageHeaderSize(nullptr, 0, &width, &height));
    const std::vector<uint8_t> png = Fixture("picture.png");
    // Twelve bytes cover the PNG signature and the first chunk's length, and end before the size.
    EXPECT_FALSE(ReadImageHeaderSize(testing::SharedCopy({png.begin(), png.begin() + 12}), 12, &width, &height));
}

}  // namespace
}  // namespace zubo::image
