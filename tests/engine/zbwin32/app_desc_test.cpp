/*
 * Checks that MakeAppDesc centres a 1024 x 768 window on the given screen size and passes its
 * other arguments through.
 */
#include "engine/zbwin32/app_desc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zubo::win32 {
namespace {

TEST(AppDescTest, TheWindowIsCentredOnTheScreen) {
    struct Case {
        int32_t screenWidth;
        int32_t screenHeight;
        int32_t x;
        int32_t y;
    };
    // Each position is half the difference: (1280 - 1024) / 2 = 128. Screens smaller than the
    // window give negative positions, and an odd pixel is dropped, so 1025 gives 0.
    const Case cases[] = {
        {1280, 1024, 128, 128}, {1920, 1080, 448, 156}, {800, 600, -112, -84}, {0, 0, -512, -384}, {1025, 769, 0, 0}};
    for (const Case& c : cases) {
        const AppDesc desc = MakeAppDesc(nullptr, nullptr, "args", 5, c.screenWidth, c.screenHeight, true);
        EXPECT_EQ(desc.x, c.x) << c.screenWidth;
        EXPECT_EQ(desc.y, c.y) << c.screenHeight;
        EXPECT_EQ(desc.width, 1024);
        EXPECT_EQ(desc.height, 768);
    }
    const AppDesc desc = MakeAppDesc(nullptr, nullptr, "args", 5, 1280, 1024, false);
    EXPECT_STREQ(desc.title, "Orvessa");
    EXPECT_STREQ(desc.commandLine, "args");
    EXPECT_EQ(desc.showCommand, 5);
    EXPECT_FALSE(desc.resizable);
}

}  // namespace
}  // namespace zubo::win32
