// Armatures in the running client: a game script (tests/fixtures/pymirel/armature_scene/ui.py, copied
// over the UI script of a copy of the sample) reads an armature file through the data manager, logs
// the names and counts it finds (equal to what Python's json reads from the file), assembles an
// armature of its own from the file's bones and movement, and shows both, with a layout (written by
// flatc) holding an armature entry of the same file, read through `cc.CSLoader`; each played
// armature's listener logs START then COMPLETE, and the window equals numpy's picture of the file's
// armature and the layout's paused at frame 10 beside the assembled one at the movement's last frame.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::ExpectInOrder;
using zubo::testing::LinesOf;
using zubo::testing::ProgramOutput;
using zubo::testing::ReadTextFile;
using zubo::testing::WaitForLine;

const std::string kFiles = std::string(ZUBO_PYMIREL_FIXTURES) + "armature_scene/armature_files.py";

TEST(CcsArmatureProgramTest, ArmaturesOfAFileAndOfTheScriptPlayAndShowWhereNumpyPutsThem) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-ccs-armature-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const std::filesystem::path folder = zubo::testing::CopySampleWithScripts(
        scratch, std::filesystem::path(ZUBO_PYMIREL_FIXTURES) / "armature_scene", {"ui.py"});
    ASSERT_FALSE(folder.empty());
    const std::string files = (folder / "res" / "armature").string();
    int status = -1;
    const std::string written = ProgramOutput({ZUBO_NUMPY_PYTHON, kFiles, "write", files}, &status);
    ASSERT_EQ(status, 0) << written;
    const std::string layout =
        ProgramOutput({ZUBO_NUMPY_PYTHON, kFiles, "layout", ZUBO_FLATC, ZUBO_LAYOUT_SCHEMA, files}, &status);
    ASSERT_EQ(status, 0) << layout;
    const std::string expected = ProgramOutput({ZUBO_NUMPY_PYTHON, kFiles, "expected", files}, &status);
    ASSERT_EQ(status, 0) << expected;

    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, "sample: armature shown")) << ReadTextFile(log);
    const std::string shot = (scratch.Path() / "shot.png").string();
    ProgramOutput({"import", "-window", std::to_string(window), shot});

    const std::string text = ReadTextFile(log);
    std::vector<std::string> found = LinesOf(expected);
    ASSERT_EQ(found.size(), 5u) << expected;
    for (const char* line :
         {"sample: armature assembled True True", "sample: armature playing trio with 3 bones",
          "sample: armature playing hand with 2 bones",
          "sample: armature layout entry Armature at 350.0 420.0 with 3 bones, bend at 0, paused True"}) {
        found.emplace_back(line);
    }
    ExpectInOrder(text, found);
    for (const char* name : {"trio", "hand"}) {
        SCOPED_TRACE(name);
        ExpectInOrder(text, {std::string("sample: armature event ") + name + " Armature True START bend",
                             std::string("sample: armature event ") + name + " Armature True COMPLETE bend",
                             "sample: armature paused trio at 10", "sample: armature paused the layout's trio at 10",
                             "sample: armature shown"});
    }
    EXPECT_EQ(text.find("LOOP_COMPLETE"), std::string::npos) << text;

    const std::string checked =
        ProgramOutput({ZUBO_NUMPY_PYTHON, kFiles, "window", shot, scratch.Path().string()}, &status);
    EXPECT_EQ(status, 0) << checked;
    EXPECT_EQ(checked, "") << text;

    zubo::testing::SendCloseRequest(window);
    status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string closed = ReadTextFile(log);
    EXPECT_EQ(closed.find("Traceback"), std::string::npos) << closed;
    EXPECT_EQ(closed.find("SCRIPT ERROR"), std::string::npos) << closed;
}

}  // namespace
