/*
 * Checks how large a fitted picture comes out and which part of the source it shows. Picture
 * writes a pixel's own position into its colours, and Origin reads it back from the top-left pixel
 * of a copy, so a cut can be located without comparing images. Sizes are checked from a table of
 * modes and targets, offsets separately for centred cuts.
 */
#include "engine/client/image_fit.h"

#include <gtest/gtest.h>

namespace zubo::toolkit {
namespace {

// A 400 by 300 picture whose pixel values tell where a copy was cut from.
image::FreeImageBitmap Picture(int width = 400, int height = 300) {
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    for (int y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - y);  // rows bottom up
        for (int x = 0; x < width; ++x) {
            line[3 * x + FI_RGBA_RED] = static_cast<BYTE>(x);
            line[3 * x + FI_RGBA_GREEN] = static_cast<BYTE>(y);
            // A byte holds up to 255, so blue carries the high part of x: 300 is stored as red 44
            // and blue 1, and Origin gives 44 + 256 = 300. Green has no such help, so y is exact
            // up to 255.
            line[3 * x + FI_RGBA_BLUE] = static_cast<BYTE>(x >> 8);
        }
    }
    return image::FreeImageBitmap(bitmap);
}

// The source position of a copy's top-left pixel.
std::pair<int, int> Origin(const image::FreeImageBitmap& copy) {
    const BYTE* top = FreeImage_GetScanLine(copy.get(), copy.Height() - 1);
    return {top[FI_RGBA_RED] + 256 * top[FI_RGBA_BLUE], top[FI_RGBA_GREEN]};
}

struct FitCase {
    uint32_t mode;
    int targetWidth;
    int targetHeight;
    unsigned width;
    unsigned height;
};

TEST(ImageFitTest, ModesGiveTheirSizes) {
    const image::FreeImageBitmap image = Picture();
    // A target of 0 leaves that side to the mode: crop to fit and scale to fit follow the aspect
    // (200 gives 150), while crop to centre and stretch keep the source side. Scale to fit takes
    // the smaller factor: for 200 by 50 it is 50 / 300, so 400 becomes 66.7 and is cut to 66.
    const FitCase cases[] = {
        {kPickSaveCropToFit, 100, 100, 100, 100},  {kPickSaveCropToFit, 200, 0, 200, 150},
        {kPickSaveCropToFit, 0, 150, 200, 150},    {kPickSaveCropToFit, 0, 0, 400, 300},
        {kPickSaveCropCenter, 500, 100, 400, 100}, {kPickSaveCropCenter, 100, 0, 100, 300},
        {kPickSaveCropCenter, 0, 100, 400, 100},   {kPickSaveCropCenter, 500, 0, 400, 300},
        {kPickSaveScaleToFit, 200, 50, 66, 50},    {kPickSaveScaleToFit, 800, 0, 800, 600},
        {kPickSaveShrinkToFit, 800, 0, 400, 300},  {kPickSaveShrinkToFit, 200, 0, 200, 150},
        {kPickSaveStretch, 0, 0, 400, 300},        {kPickSaveStretch, 64, 0, 64, 300},
        {kPickSaveStretch, 64, 32, 64, 32},
    };
    for (const FitCase& c : cases) {
        const image::FreeImageBitmap fitted = FitImage(image.get(), c.mode, c.targetWidth, c.targetHeight);
        ASSERT_TRUE(fitted) << c.mode << " " << c.targetWidth << "x" << c.targetHeight;
        EXPECT_EQ(fitted.Width(), c.width) << c.mode << " " << c.targetWidth << "x" << c.targetHeight;
        EXPECT_EQ(fitted.Height(), c.height) << c.mode << " " << c.targetWidth << "x" << c.targetHeight;
    }
    EXPECT_FALSE(FitImage(image.get(), kPickSaveNotSave, 10, 10));
    EXPECT_FALSE(FitImage(image.get(), 9, 10, 10));
    EXPECT_FALSE(FitImage(nullptr, kPickSaveStretch, 10, 10));
}

TEST(ImageFitTest, CentredCutsComeFromTheMiddle) {
    const image::FreeImageBitmap image = Picture();
    const image::FreeImageBitmap strip = FitImage(image.get(), kPickSaveCropCenter, 500, 100);
    EXPECT_EQ(Origin(strip), std::make_pair(0, 100));
    const image::FreeImageBitmap square = CropToAspect(image.get(), 1, 1);
    EXPECT_EQ(square.Width(), 300u);
    EXPECT_EQ(square.Height(), 300u);
    EXPECT_EQ(Origin(square), std::make_pair(50, 0));
    const image::FreeImageBitmap wide = CropToAspect(image.get(), 16, 9);
    EXPECT_EQ(wide.Width(), 400u);
    EXPECT_EQ(wide.Height(), 225u);
    // 400 * 9 / 16 = 225 of the 300 rows stay, and half of the other 75 is 37.5, rounded down to
    // 37.
    EXPECT_EQ(Origin(wide), std::make_pair(0, 37));
    // A zero in the aspect means no cut.
    const image::FreeImageBitmap whole = CropToAspect(image.get(), 0, 9);
    EXPECT_EQ(whole.Width(), 400u);
    EXPECT_EQ(Origin(whole), std::make_pair(0, 0));
}

}  // namespace
}  // namespace zubo::toolkit
