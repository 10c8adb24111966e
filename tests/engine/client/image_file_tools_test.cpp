/*
 * Runs the resize, crop and size functions on real files in a temporary folder and reads the
 * results back from disk. SetUp writes one 120 by 80 source, SizeOf measures the files, and
 * FreeImage tells the format found in the output. The failure test expects false for bad
 * rectangles, unsupported extensions and a missing source, with no out.png left behind.
 */
#include "engine/client/image_file_tools.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace zubo::toolkit {
namespace {

class ImageFileToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder,
        // which TearDown deletes whole.
        folder = std::filesystem::path(::testing::TempDir()) / ("image-tools-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        FIBITMAP* bitmap = FreeImage_Allocate(120, 80, 32);
        // A PNG under a misleading name: the input's format comes from its content.
        FreeImage_Save(FIF_PNG, bitmap, Path("source.jpg").c_str(), 0);
        FreeImage_Unload(bitmap);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Path(const char* name) const { return (folder / name).string(); }

    static std::pair<int32_t, int32_t> SizeOf(const std::string& path) {
        int32_t width = 0;
        int32_t height = 0;
        EXPECT_TRUE(GetImageSize(path.c_str(), &width, &height)) << path;
        return {width, height};
    }

    std::filesystem::path folder;
};

TEST_F(ImageFileToolsTest, ResizeAndCropWriteTheFormatOfTheExtension) {
    EXPECT_EQ(SizeOf(Path("source.jpg")), std::make_pair(120, 80));
    // A height of 0 is not worked out from the aspect ratio: that would give 60 by 40, yet the
    // result is one pixel high.
    ASSERT_TRUE(ResizeImage(Path("source.jpg").c_str(), 60, 0, Path("half.png").c_str()));
    EXPECT_EQ(SizeOf(Path("half.png")), std::make_pair(60, 1));
    EXPECT_EQ(FreeImage_GetFileType(Path("half.png").c_str(), 0), FIF_PNG);
    // The rectangle ends exactly at the far corner, 20 + 100 = 120 and 10 + 70 = 80, the largest
    // that fits from this origin.
    ASSERT_TRUE(CropImage(Path("source.jpg").c_str(), 20, 10, 100, 70, Path("crop.jpg").c_str()));
    EXPECT_EQ(SizeOf(Path("crop.jpg")), std::make_pair(100, 70));
    EXPECT_EQ(FreeImage_GetFileType(Path("crop.jpg").c_str(), 0), FIF_JPEG);
    ASSERT_TRUE(CropImage(Path("source.jpg").c_str(), 0, 0, 120, 80, Path("whole.bmp").c_str()));
    EXPECT_EQ(FreeImage_GetFileType(Path("whole.bmp").c_str(), 0), FIF_BMP);
}

TEST_F(ImageFileToolsTest, FailuresAnswerFalse) {
    const std::string source = Path("source.jpg");
    // 21 + 100 = 121 passes the width of 120; the rectangle is refused, not trimmed.
    EXPECT_FALSE(CropImage(source.c_str(), 21, 10, 100, 70, Path("out.png").c_str())) << "past the right edge";
    EXPECT_FALSE(CropImage(source.c_str(), -1, 0, 10, 10, Path("out.png").c_str()));
    EXPECT_FALSE(CropImage(source.c_str(), 0, 0, 0, 10, Path("out.png").c_str()));
    EXPECT_FALSE(ResizeImage(source.c_str(), 10, 10, Path("out.PNG").c_str())) << "extensions compare exactly";
    EXPECT_FALSE(ResizeImage(source.c_str(), 10, 10, Path("out.jpeg").c_str()));
    EXPECT_FALSE(ResizeImage(Path("missing.png").c_str(), 10, 10, Path("out.png").c_str()));
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_FALSE(GetImageSize(Path("missing.png").c_str(), &width, &height));
    EXPECT_FALSE(std::filesystem::exists(Path("out.png")));
}

}  // namespace
}  // namespace zubo::toolkit
