// Editor documents in the running client: a game script (tests/fixtures/pymirel/ccext_scene, copied
// over the UI script of a copy of the sample, with the documents the .ccbi encoder writes into its
// res/ui/ccext/) reads an animated colour layer, a node of every loader and a menu of image items through
// ccext and runs them in one scene; the window shows what numpy composes of them before the layer's
// sequence runs, a click on the start widget runs it by name, and once it has ended (its manager
// names it as the last completed) the window shows the layer at its keyframe's colour and opacity. The
// menu's document is script-controlled: the reader records the two items that name owner callbacks,
// and a press on an item selects it, showing its selected picture, until the release. A picture the
// texture cache loads behind a placeholder of the script's size table stands in at the table's size,
// and its pixels arrive later from the engine's loader; its sprite shows them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <initializer_list>
#include <regex>
#include <string>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::ExpectInOrder;
using zubo::testing::PointerAt;
using zubo::testing::ProgramOutput;
using zubo::testing::ReadTextFile;
using zubo::testing::WaitForLine;

const std::filesystem::path kCcextFixtures = std::filesystem::path(ZUBO_PYMIREL_FIXTURES);
const std::filesystem::path kCcextScene = kCcextFixtures / "ccext_scene";
const std::filesystem::path kControlsScene = kCcextFixtures / "ccext_controls";

// numpy's verdict on the window's pixels, "before" or "after" the layer's keyframe, or "pressed" (after it,
// the second menu item pressed).
std::string CheckCcextWindow(unsigned long window, const std::filesystem::path& scratch, const char* when,
                             int* status) {
    const std::string pixels = zubo::testing::GrabWindowPixelsFile(window, scratch, when);
    return ProgramOutput(
        {ZUBO_NUMPY_PYTHON, (kCcextScene / "check_window.py").string(), pixels,
         std::to_string(zubo::testing::kSampleWindowWidth), std::to_string(zubo::testing::kSampleWindowHeight), when},
        status);
}

// A copy of the sample whose UI script is the scene's, with the makers' files in res/ui/ccext/;
// empty when a step failed (the failure is reported).
std::filesystem::path PrepareScene(const zubo::testing::ScratchFolder& scratch, const std::filesystem::path& scene,
                                   std::initializer_list<const char*> scripts,
                                   std::initializer_list<std::filesystem::path> makers) {
    const std::filesystem::path folder = zubo::testing::CopySampleWithScripts(scratch, scene, scripts);
    if (folder.empty()) {
        ADD_FAILURE() << "the sample's game is not left out";
        return {};
    }
    for (const std::filesystem::path& maker : makers) {
        int status = -1;
        const std::string made =
            ProgramOutput({ZUBO_NUMPY_PYTHON, maker.string(), (folder / "res" / "ui" / "ccext").string()}, &status);
        if (status != 0) {
            ADD_FAILURE() << made;
            return {};
        }
    }
    return folder;
}

TEST(CcextProgramTest, DocumentsShowAsNumpyComposesThemAndASequenceRunsByName) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-ccext-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const std::filesystem::path folder = PrepareScene(scratch, kCcextScene, {"ui.py", "ccext_scene_cases.py"},
                                                      {kCcextFixtures / "make_ccext_documents.py"});
    ASSERT_FALSE(folder.empty());
    int status = -1;
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, "sample: ccext ready")) << ReadTextFile(log);
    ExpectInOrder(ReadTextFile(log),
                  {"sample: ccext ccext is mirelui.ccext: True, sys.modules: True",
                   "sample: ccext read ccext_animated: Node", "sample: ccext nothing runs yet: True",
                   "sample: ccext read ccext_every: Layer", "sample: ccext read ccext_menu_calls: Node",
                   "sample: ccext menu callback items: MenuItemImage, MenuItemImage, names None",
                   "sample: ccext deferred texture at once 8 x 4", "sample: ccext deferred texture arrived 24 x 24",
                   "sample: ccext ready"});
    const std::string before = CheckCcextWindow(window, scratch.Path(), "before", &status);
    EXPECT_EQ(status, 0) << before;

    // The start widget's middle: (890, 60) up from the bottom.
    PointerAt(window, "click", 890, zubo::testing::kSampleWindowHeight - 60);
    ASSERT_TRUE(WaitForLine(log, "sample: ccext running fade")) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, "sample: ccext completed fade")) << ReadTextFile(log);
    const std::string after = CheckCcextWindow(window, scratch.Path(), "after", &status);
    EXPECT_EQ(status, 0) << after;

    // A press on the second menu item's middle, (195, 145) up from the bottom, selects it until the
    // release, showing its selected picture; the first stays as it was.
    PointerAt(window, "mousedown", 195, zubo::testing::kSampleWindowHeight - 145);
    ASSERT_TRUE(WaitForLine(log, "sample: ccext menu item 1 selected")) << ReadTextFile(log);
    const std::string pressed = CheckCcextWindow(window, scratch.Path(), "pressed", &status);
    EXPECT_EQ(status, 0) << pressed;
    PointerAt(window, "mouseup", 195, zubo::testing::kSampleWindowHeight - 145);
    ASSERT_TRUE(WaitForLine(log, "sample: ccext menu item 1 unselected")) << ReadTextFile(log);
    EXPECT_EQ(ReadTextFile(log).find("sample: ccext menu item 0"), std::string::npos) << ReadTextFile(log);

    zubo::testing::SendCloseRequest(window);
    status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string text = ReadTextFile(log);
    EXPECT_EQ(text.find("Traceback"), std::string::npos) << text;
    EXPECT_EQ(text.find("SCRIPT ERROR"), std::string::npos) << text;
}

// The controls in the running client: a game script (tests/fixtures/pymirel/ccext_controls) makes a
// slider, a stepper and a switch of ImageMagick's pictures and takes a button from a document;
// xdotool drags the slider's thumb, the value the script logs at the release is what the pointer's x
// predicts and the window shows the thumb there (numpy's composition), and a tap on the switch shows
// it on once its slide has ended.
TEST(CcextProgramTest, ASliderFollowsTheDragAndASwitchSlidesOnAtATap) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-ccext-controls-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const std::filesystem::path folder =
        PrepareScene(scratch, kControlsScene, {"ui.py", "controls_cases.py"},
                     {kCcextFixtures / "make_ccext_documents.py", kControlsScene / "make_pictures.py"});
    ASSERT_FALSE(folder.empty());
    int status = -1;
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, "sample: controls ready")) << ReadTextFile(log);
    ExpectInOrder(ReadTextFile(log), {"sample: controls made ControlSlider, ControlSwitch, ControlStepper and "
                                      "ControlButton"});

    const auto check = [&](const char* name, const std::string& pointer, const std::string& value, const char* state) {
        const std::string pixels = zubo::testing::GrabWindowPixelsFile(window, scratch.Path(), name);
        int checked = -1;
        const std::string verdict =
            ProgramOutput({ZUBO_NUMPY_PYTHON, (kControlsScene / "check_window.py").string(), pixels,
                           std::to_string(zubo::testing::kSampleWindowWidth),
                           std::to_string(zubo::testing::kSampleWindowHeight), pointer, value, state},
                          &checked);
        EXPECT_EQ(checked, 0) << verdict;
    };
    check("start", "-", "-", "off");

    const int row = zubo::testing::kSampleWindowHeight - 310;
    PointerAt(window, "mousedown", 210, row);
    PointerAt(window, nullptr, 270, row);
    PointerAt(window, nullptr, 330, row);
    PointerAt(window, "mouseup", 330, row);
    PointerAt(window, "click", 610, row);
    ASSERT_TRUE(WaitForLine(log, "sample: controls switch slid on")) << ReadTextFile(log);
    std::smatch slid;
    const std::string text = ReadTextFile(log);
    ASSERT_TRUE(std::regex_search(text, slid, std::regex("switch slid on, the slider at ([0-9.]+)"))) << text;
    check("slid", "330", slid[1], "on");

    zubo::testing::SendCloseRequest(window);
    status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string last = ReadTextFile(log);
    EXPECT_EQ(last.find("Traceback"), std::string::npos) << last;
    EXPECT_EQ(last.find("SCRIPT ERROR"), std::string::npos) << last;
}

}  // namespace
