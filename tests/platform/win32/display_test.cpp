/*
 * Reads, changes and restores the display mode through the Win32 calls and holds the results
 * against what xdotool and xrandr report. The fixture's tests use the display the run already has
 * and put the desktop's mode back after each test. The last test starts an X server of its own and
 * points DISPLAY at it, so that real mode switches can be followed from outside. Throughout, the
 * current settings follow each change, the registry settings keep the desktop's mode, and a change
 * to a null mode goes back to it.
 */
#include "platform/win32/win32_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/mode_switching_display.h"
#include "tests/support/x_display.h"

namespace winapi {
namespace {

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override { ZUBO_REQUIRE_DISPLAY(); }
    // Runs after a failed assertion too, so a test that stops halfway does not leave its mode to
    // the next one.
    void TearDown() override { ChangeDisplaySettingsA(nullptr, 0); }

    static DEVMODEA Current() {
        DEVMODEA mode{};
        // An ASSERT cannot be used in a function that returns a value. If the call fails, the mode
        // stays zeroed and the callers' comparisons fail in turn.
        EXPECT_EQ(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode), 1);
        return mode;
    }
};

TEST_F(DisplayTest, TheCurrentModeIsTheScreenTheXServerReports) {
    std::istringstream screen(zubo::testing::ProgramOutput({"xdotool", "getdisplaygeometry"}));
    // These stay 0 if the tool prints nothing, and the comparison with the mode then fails.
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
    // Indexes run from 0 until the call answers 0. Each round restores the desktop before it asks
    // for the next index, so the list is always read from the same starting mode.
    for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &listed) != 0; ++i) {
        DEVMODEA wanted{};
        wanted.dmSize = sizeof(wanted);
        // The flags name the members that count in the request; the others stay zero.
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
    // One pixel wider than the desktop, such as 1025 for 1024, with height and depth unchanged, so
    // only the width can be the reason for the refusal.
    wanted.dmPelsWidth = desktop.dmPelsWidth + 1;
    wanted.dmPelsHeight = desktop.dmPelsHeight;
    wanted.dmBitsPerPel = desktop.dmBitsPerPel;
    EXPECT_EQ(ChangeDisplaySettingsA(&wanted, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    // CDS_TEST asks whether a mode would be taken without switching to it. It has to give the same
    // verdict as the real change.
    EXPECT_EQ(ChangeDisplaySettingsA(&wanted, CDS_TEST), DISP_CHANGE_BADMODE);
    EXPECT_EQ(Current().dmPelsWidth, desktop.dmPelsWidth);

    wanted.dmPelsWidth = desktop.dmPelsWidth;
    EXPECT_EQ(ChangeDisplaySettingsA(&wanted, CDS_TEST), DISP_CHANGE_SUCCESSFUL) << "the desktop's own mode";
}

// On a display whose modes switch, a change is the X server's own: xrandr sees it, and the restore
// puts the desktop's mode back.
TEST(DisplayModesTest, ChangesReachTheXServerAndTheRestorePutsTheDesktopBack) {
    // Declared first, so the server outlives every call made to it below. An empty name means it
    // did not start, and Problem tells why.
    const zubo::testing::ModeSwitchingDisplay server;
    ASSERT_FALSE(server.Name().empty()) << server.Problem();
    const char* before = std::getenv("DISPLAY");
    const std::string previous = before != nullptr ? before : "";
    // The Win32 calls take no X display name, so the server is chosen through the environment.
    // xrandr is given the name directly and serves as the outside view.
    setenv("DISPLAY", server.Name().c_str(), 1);
    const auto xrandr = [&] { return zubo::testing::XrandrCurrentMode(server.Name()); };
    const auto current = [] {
        DEVMODEA mode{};
        EXPECT_EQ(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode), 1);
        return std::to_string(mode.dmPelsWidth) + "x" + std::to_string(mode.dmPelsHeight);
    };
    const auto desktop = [] {
        DEVMODEA mode{};
        EXPECT_EQ(EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &mode), 1);
        return std::to_string(mode.dmPelsWidth) + "x" + std::to_string(mode.dmPelsHeight);
    };
    // The depth is a parameter so that a listed size can be asked for at a depth the screen lacks.
    const auto change = [](DWORD width, DWORD height, DWORD bits) {
        DEVMODEA wanted{};
        wanted.dmSize = sizeof(wanted);
        wanted.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
        wanted.dmPelsWidth = width;
        wanted.dmPelsHeight = height;
        wanted.dmBitsPerPel = bits;
        return ChangeDisplaySettingsA(&wanted, CDS_FULLSCREEN);
    };

    // The modes listed are the ones xrandr lists for the output.
    std::set<std::string> ours;
    // Both lists are gathered as sets of sizes, so their order and a size listed more than once
    // make no difference.
    DEVMODEA listed{};
    for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &listed) != 0; ++i) {
        EXPECT_EQ(listed.dmBitsPerPel, 32u) << "depth 24 in four-byte pixels";
        ours.insert(std::to_string(listed.dmPelsWidth) + "x" + std::to_string(listed.dmPelsHeight));
    }
    std::set<std::string> theirs;
    const std::string query = zubo::testing::ProgramOutput({"xrandr", "-display", server.Name(), "--query"});
    // Mode lines are indented by exactly three blanks, and the lines naming the screen and its
    // outputs by none. A line starting with three blanks and "800x600 " gives "800x600".
    const std::regex modeLine(R"(\n   (\d+x\d+) )");
    for (auto it = std::sregex_iterator(query.begin(), query.end(), modeLine); it != std::sregex_iterator(); ++it)
        theirs.insert((*it)[1].str());
    EXPECT_EQ(ours, theirs) << query;
    // Two empty sets would be equal as well, so this makes sure that modes were found, among them
    // the two used below.
    EXPECT_TRUE(ours.count("800x600") == 1 && ours.count("640x480") == 1) << query;

    EXPECT_EQ(xrandr(), "1024x768");
    EXPECT_EQ(current(), "1024x768");
    EXPECT_EQ(change(800, 600, 32), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(xrandr(), "800x600");
    EXPECT_EQ(current(), "800x600");
    EXPECT_EQ(desktop(), "1024x768") << "the desktop's mode is the one before the first change";
    // A second change with no restore in between: the mode remembered for the desktop must stay
    // 1024x768 and not become 800x600.
    EXPECT_EQ(change(640, 480, 32), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(xrandr(), "640x480");
    EXPECT_EQ(desktop(), "1024x768");

    // Refused: a size the output does not list, and a depth the screen does not have.
    EXPECT_EQ(change(801, 600, 32), DISP_CHANGE_BADMODE);
    // The same size was taken at 32 bits above, so here the depth alone is refused.
    EXPECT_EQ(change(800, 600, 16), DISP_CHANGE_BADMODE);
    EXPECT_EQ(xrandr(), "640x480");

    // One restore undoes both changes, going straight to 1024x768 and not back through 800x600.
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(xrandr(), "1024x768");
    EXPECT_EQ(current(), "1024x768");
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL) << "nothing to restore";
    // Back to the desktop's mode through a change: nothing is left to restore either.
    EXPECT_EQ(change(800, 600, 32), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(change(1024, 768, 32), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(xrandr(), "1024x768");
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(xrandr(), "1024x768");

    // The environment belongs to the whole process, and tests that run later need the former
    // display. The checks after DISPLAY was changed are EXPECTs, so a failing one does not skip
    // this.
    setenv("DISPLAY", previous.c_str(), 1);
}

}  // namespace
}  // namespace winapi
