// Screenshot regions and save tasks on images made here.
#include "engine/render/screenshot/screenshot_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/render/screenshot/save_data.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

// Writes each pixel's running index into its first two bytes, low byte first, so a copied pixel
// shows where it came from: pixel 300 gets 0x2C, 0x01. The alpha is 0x20 throughout, so a later
// 0xFF stands out. Rows are written as packed, four bytes a pixel.
std::shared_ptr<image::Surface> Picture(uint32_t width, uint32_t height) {
    auto surface = std::make_shared<image::Surface>(width, height, image::PixelFormat::A8R8G8B8, 2);
    uint8_t* bytes = surface->GetData()->GetData();
    for (uint32_t i = 0; i < width * height; ++i) {
        bytes[i * 4] = static_cast<uint8_t>(i);
        bytes[i * 4 + 1] = static_cast<uint8_t>(i >> 8);
        bytes[i * 4 + 2] = 0x55;
        bytes[i * 4 + 3] = 0x20;
    }
    return surface;
}

// The top comes from taking both the bottom and the height off the image height: the second case
// has bottom 60 and height 120, so top 240 - 60 - 120 = 60. A negative or NaN origin counts as 0
// without shortening the size, while a NaN size leaves an empty rectangle.
TEST(ScreenshotRegion, FractionsBecomePixelsInsideTheImage) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        // Left, bottom, width and height as fractions of the image.
        std::array<float, 4> region;
        PixelRect expected;
    };
    // 320 x 240; y counts from the bottom, the rectangle's top from the top.
    const std::vector<Case> cases = {
        {{0.0f, 0.0f, 1.0f, 1.0f}, {0, 0, 320, 240}},
        {{0.125f, 0.25f, 0.5f, 0.5f}, {40, 60, 160, 120}},
        {{0.1f, 0.1f, 0.3f, 0.3f}, {32, 144, 96, 72}},
        // Clamped: nothing is copied from outside the image.
        {{0.75f, 0.0f, 1.0f, 1.0f}, {240, 0, 80, 240}},
        {{0.5f, 0.5f, 2.0f, 2.0f}, {160, 0, 160, 120}},
        {{-0.5f, -1.0f, 0.25f, 0.5f}, {0, 120, 80, 120}},
        {{0.0f, 0.0f, 1e30f, 1e30f}, {0, 0, 320, 240}},
        {{kNaN, kNaN, 0.5f, 0.5f}, {0, 120, 160, 120}},
        // Nothing left inside.
        {{1.0f, 0.0f, 0.5f, 0.5f}, {}},
        {{0.0f, 1.5f, 0.5f, 0.5f}, {}},
        {{0.0f, 0.0f, -0.5f, 0.5f}, {}},
        {{0.0f, 0.0f, 0.5f, kNaN}, {}},
    };
    for (const Case& c : cases) {
        const PixelRect rect = RegionInPixels(c.region, 320, 240);
        EXPECT_EQ(rect.left, c.expected.left) << c.region[0] << " " << c.region[1];
        EXPECT_EQ(rect.top, c.expected.top) << c.region[0] << " " << c.region[1];
        EXPECT_EQ(rect.width, c.expected.width) << c.region[0] << " " << c.region[1];
        EXPECT_EQ(rect.height, c.expected.height) << c.region[0] << " " << c.region[1];
    }
}

TEST(ScreenshotRegion, ACopyIsOpaqueAndLeavesTheCaptureAlone) {
    const auto source = Picture(8, 6);
    const auto copy = CopyRect(*source, {2, 1, 3, 4});
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetWidth(), 3u);
    ASSERT_EQ(copy->GetHeight(), 4u);
    MakeOpaque(*copy);
    const uint8_t* in = source->GetData()->GetData();
    const uint8_t* out = copy->GetData()->GetData();
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 3; ++x) {
            // The rectangle starts at column 2 of row 1, so the first pixel compared is source
            // index 8 + 2 = 10, at byte 40. The copy is stepped through by its own pitch.
            const uint8_t* from = in + ((y + 1) * 8 + x + 2) * 4;
            const uint8_t* to = out + y * copy->GetData()->GetPitch() + x * 4;
            EXPECT_EQ(std::vector<uint8_t>(to, to + 3), std::vector<uint8_t>(from, from + 3));
            EXPECT_EQ(to[3], 0xFF);
            // A copy that shared its pixels with the source would show 0xFF here after MakeOpaque.
            EXPECT_EQ(from[3], 0x20);
        }
    }
    // CopyRect does not clamp as RegionInPixels does: columns 6 to 8 of an image 8 wide give null.
    EXPECT_EQ(CopyRect(*source, {6, 0, 3, 1}), nullptr) << "past the right edge";
    EXPECT_EQ(CopyRect(*source, {0, 0, 0, 1}), nullptr) << "empty";
}

TEST(ScreenshotTask, FailsWithoutAnImageAndReleasesItselfWhenNobodyWaits) {
    zubo::testing::EngineWideLog log;
    ScreenshotRequest request;
    request.path = ::testing::TempDir() + "never.bmp";
    request.fileFormat = 1;
    SaveData* waited = SaveData::Create(request);
    EXPECT_EQ(waited->GetProgress(), 1);
    // Without the disposal word the task outlives its failure, so it can still report -1 and the
    // caller has to release it.
    waited->Start();
    EXPECT_EQ(waited->GetProgress(), -1);
    waited->Release();

    SaveData* alone = SaveData::Create(request);
    // This must be set before Start, which then releases the task as it ends. The pointer is dead
    // after that, so the log has to show the release.
    alone->word = SaveData::kDisposeWhenDone;
    const size_t releasedBefore = log.Count("SaveData Release:");
    alone->Start();
    EXPECT_EQ(log.Count("SaveData Release:"), releasedBefore + 1) << "gone when it ended";
    EXPECT_TRUE(log.Contains("SaveData New:"));
}

TEST(ScreenshotTask, AnArrayTooSmallForTheSizeFails) {
    ScreenshotRequest request;
    request.form = ScreenshotRequest::Form::Array;
    request.width = 4;
    request.height = 4;
    // This is 63 bytes, one short of the 64 that 4 x 4 pixels of four bytes take.
    request.array = std::make_shared<std::vector<uint8_t>>(4 * 4 * 4 - 1, 0);
    SaveData* task = SaveData::Create(request);
    // With an image set, the failure cannot come from a missing one as in the test before.
    task->SetImage(Picture(8, 8));
    task->Start();
    EXPECT_EQ(task->GetProgress(), -1);
    EXPECT_EQ(*task->GetRequest().array, std::vector<uint8_t>(63, 0)) << "nothing written";
    task->Release();
}

}  // namespace
}  // namespace zubo::render
