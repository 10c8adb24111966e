#include "platform/win32/win32_display.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/x_display.h"

namespace winapi {
namespace {

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override { ZUBO_REQUIRE_DISPLAY(); }
    void TearDown() override { ChangeDisplaySettingsA(nullptr, 0); }

    static DEVMODEA Current() {
        DEVMODEA mode{};
        EXPECT_EQ(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode), 1);
        return mode;
    }
};

TEST_F(DisplayTest, TheCurrentModeIsTheScreenTheXServerReports) {
    std::istringstream screen(zubo::testing::ProgramOutput({"xdotool", "getdisplaygeometry"}));
    DWORD width = 0;
    DWORD height = 0;
    screen >> width >> height;
    const DEVMODEA mode = Current();
    EXPECT_EQ(mode.dmPelsWidth, width);
    EXPECT_EQ(mode.dmPelsHeight, height);
    EXPECT_GT(mode.dmBitsPerPel, 0u);
    EXPECT_EQ(mode.dmFields & (DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL),
              DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL);

    DEVMODEA desktop{};
    ASSERT_EQ(EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &desktop), 1);
    EXPECT_EQ(desktop.dmPelsWidth, width);
    EXPECT_EQ(EnumDisplaySettingsA("\\\\.\\DISPLAY2", ENUM_CURRENT_SETTINGS, &desktop), 0) << "one display only";
}

TEST_F(DisplayTest, EveryListedModeCanBeTakenAndRestored) {
    const DEVMODEA desktop = Current();
    DEVMODEA listed{};
    for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &listed) != 0; ++i) {
        DEVMODEA wanted{};
        wanted.dmSize = sizeof(wanted);
        wanted.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
        wanted.dmPelsWidth = listed.dmPelsWidth;
        wanted.dmPelsHeight = listed.dmPelsHeight;
        wanted.dmBitsPerPel = listed.dmBitsPerPel;
        EXPECT_EQ(ChangeDisplaySettingsA(&wanted, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL) << i;
        EXPECT_EQ(Current().dmPelsWidth, listed.dmPelsWidth);
        EXPECT_EQ(Current().dmPelsHeight, listed.dmPelsHeight);
        EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
        EXPECT_EQ(Current().dmPelsWidth, desktop.dmPelsWidth);
    }
}

TEST_F(DisplayTest, AModeTheDisplayDoesNotOfferIsRefusedAndChangesNothing) {
    const DEVMODEA desktop = Current();
    DEVMODEA wanted{};
    wanted.dmSize = sizeof(wanted);
    wanted.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    wanted.dmPelsWidth = desktop.dmPelsWidth + 1;
    wanted.dmPelsHeight = desktop.dmPelsHeight;
    wanted.dmBitsPerPel = desktop.dmBitsPerPel;
    EXPECT_EQ(ChangeDisplaySettingsA(&wanted, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    EXPECT_EQ(ChangeDisplaySettingsA(&wanted, CDS_TEST), DISP_CHANGE_BADMODE);
    EXPECT_EQ(Current().dmPelsWidth, desktop.dmPelsWidth);

    wanted.dmPelsWidth = desktop.dmPelsWidth;
    EXPECT_EQ(ChangeDisplaySettingsA(&wanted, CDS_TEST), DISP_CHANGE_SUCCESSFUL) << "the desktop's own mode";
}

}  // namespace
}  // namespace winapi
