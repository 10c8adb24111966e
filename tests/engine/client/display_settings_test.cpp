/*
 * Compares the desktop's reported size with what an outside tool says, then asks for two modes:
 * the current one must be accepted, and one a pixel wider refused. After Restore the width must
 * read as it did at the start.
 */
#include "engine/client/display_settings.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/x_display.h"

namespace zubo::client {
namespace {

TEST(DesktopDisplaySettingsTest, ReadsTheScreenAndChangesOnlyToModesItOffers) {
    ZUBO_REQUIRE_DISPLAY();
    std::istringstream screen(zubo::testing::ProgramOutput({"xdotool", "getdisplaygeometry"}));
    uint32_t width = 0;
    uint32_t height = 0;
    screen >> width >> height;
    DesktopDisplaySettings& display = DesktopDisplaySettings::Instance();
    DisplayMode current;
    ASSERT_TRUE(display.ReadCurrent(&current));
    EXPECT_EQ(current.width, width);
    EXPECT_EQ(current.height, height);
    EXPECT_FALSE(display.ReadCurrent(nullptr));

    EXPECT_TRUE(display.ChangeForFullScreen(current)) << "the desktop's own mode";
    DisplayMode wider = current;
    // One pixel past the current width gives a size the screen is not expected to offer.
    ++wider.width;
    EXPECT_FALSE(display.ChangeForFullScreen(wider));
    display.Restore();
    DisplayMode after;
    ASSERT_TRUE(display.ReadCurrent(&after));
    EXPECT_EQ(after.width, width);
}

}  // namespace
}  // namespace zubo::client
