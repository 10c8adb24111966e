// The older editor's files in the running client: a game script (tests/fixtures/pymirel/studio_scene,
// copied over the UI script of a copy of the sample, with the GUI layout, its action list and the
// scene file that Python's json writes there under res/studio) plays the layout's animation by name
// with a `cc.CallFunc` that logs at its end, then reads the scene through `ccs.SceneReader` with a
// target that logs each object's type; the log shows both in order, with the triggers' parse line
// (the Python engine takes them, so nothing fires), and the program exits with 0. Each tap on the
// corner square seeks a second layout's glide to its next time: the block's widget has its fade's
// opacity, and the window shows the block where numpy's ease puts it, blended over the grey layer by
// that opacity. The scene's sprite, GUI component, armature and particle system, laid apart on the
// window, are where numpy composes them (check_scene.py says what of the particles is compared).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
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

const std::filesystem::path kStudioScene = std::filesystem::path(ZUBO_PYMIREL_FIXTURES) / "studio_scene";

// numpy's verdict on the window's pixels and the logged opacity with the glide at the time.
std::string CheckGlide(unsigned long window, const std::filesystem::path& scratch, const std::string& time,
                       const std::string& log, int* status) {
    const std::string pixels = zubo::testing::GrabWindowPixelsFile(window, scratch, "glide-" + time);
    return ProgramOutput({ZUBO_NUMPY_PYTHON, (kStudioScene / "check_window.py").string(), pixels,
                          std::to_string(zubo::testing::kSampleWindowWidth),
                          std::to_string(zubo::testing::kSampleWindowHeight), time, log},
                         status);
}

// numpy's verdict on the scene's drawn pieces in the window.
std::string CheckScene(unsigned long window, const std::filesystem::path& scratch, int* status) {
    const std::string pixels = zubo::testing::GrabWindowPixelsFile(window, scratch, "scene");
    return ProgramOutput(
        {ZUBO_NUMPY_PYTHON, (kStudioScene / "check_scene.py").string(), pixels,
         std::to_string(zubo::testing::kSampleWindowWidth), std::to_string(zubo::testing::kSampleWindowHeight)},
        status);
}

TEST(StudioProgramTest, ALayoutsAnimationEndsThenASceneReportsItsComponentsAndAGlideShowsNumpysPlaces) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-studio-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const std::filesystem::path& fixtures = kStudioScene;
    const std::filesystem::path folder = zubo::testing::CopySampleWithScripts(scratch, fixtures, {"ui.py"});
    ASSERT_FALSE(folder.empty());
    int made = -1;
    ProgramOutput(
        {ZUBO_NUMPY_PYTHON, (fixtures / "make_studio_files.py").string(), (folder / "res" / "studio").string()}, &made);
    ASSERT_EQ(made, 0);
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    const std::string last = "sample: ccs studio scene root Node, spark at (300, 200), hp 12";
    ASSERT_TRUE(WaitForLine(log, last)) << ReadTextFile(log);
    ExpectInOrder(
        ReadTextFile(log),
        {"sample: ccs studio layout root Layout, button Button", "sample: ccs studio playing ActionObject slide",
         "sample: ccs studio slide ended at (120, 60), opacity 100",
         "sample: ccs studio scene object ComRender, record None",
         "sample: ccs studio scene object ComAttribute, record None",
         "sample: ccs studio scene object ComRender, record None",
         "sample: ccs studio scene object ComAudio, record None",
         "sample: ccs studio scene object ComController, record None",
         "sample: ccs studio scene object ComRender, record None",
         "sample: ccs studio scene object ComRender, record None",
         "sample: ccs studio scene object ComRender, record None",
         "sample: ccs studio scene object ComRender, record None", "[MIRELUI] 1.0.0.0", last});
    for (const char* time : {"0.00", "0.25", "0.50", "0.75", "1.00"}) {
        // The corner square's middle: (40, 540) up from the bottom.
        PointerAt(window, "click", 40, zubo::testing::kSampleWindowHeight - 540);
        ASSERT_TRUE(WaitForLine(log, std::string("sample: ccs studio glide at ") + time + ", opacity "))
            << ReadTextFile(log);
        int status = -1;
        const std::string verdict = CheckGlide(window, scratch.Path(), time, log, &status);
        EXPECT_EQ(status, 0) << verdict;
    }
    int drawn = -1;
    const std::string scene = CheckScene(window, scratch.Path(), &drawn);
    EXPECT_EQ(drawn, 0) << scene;

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string text = ReadTextFile(log);
    EXPECT_EQ(text.find("Traceback"), std::string::npos) << text;
    EXPECT_EQ(text.find("SCRIPT ERROR"), std::string::npos) << text;
}

}  // namespace
