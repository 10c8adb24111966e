// The real program on a copy of the sample game with a fixture model: the game's script hangs one model
// under another, walks the carrier across the scene and logs where the carried one stands on arrival,
// which is numpy's composition of the carrier's placement; a model with a picking level is picked
// through the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win32/win32_shell.h"
#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

#include "placed_models_script.inc"

// The sample copied with the fixture model's files and the game script as its lamps (the sample's
// start calls the module's start with its scene), run until the log has the line and then closed;
// the log of the run, empty when the run could not start.
std::string RunWithModel(const char* folderName, const std::vector<std::string>& modelFiles, const std::string& script,
                         const std::string& line) {
    const zubo::testing::ScratchFolder scratch(folderName);
    EXPECT_FALSE(scratch.Path().empty());
    if (scratch.Path().empty()) {
        return "";
    }
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    for (const std::string& file : modelFiles) {
        std::filesystem::copy_file(std::filesystem::path(ZUBO_MODEL_FIXTURES) / file, folder / "res" / file);
    }
    std::ofstream(folder / "script" / "lamps.py") << script;

    const zubo::testing::ClientRunningElsewhere elsewhere;
    EXPECT_TRUE(elsewhere.Holds());
    // The crash reporter's folder is the run's.
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    EXPECT_GT(program, 0);
    const unsigned long window = program > 0 ? zubo::testing::FindWindowByTitle("Zubo Sample") : 0;
    EXPECT_NE(window, 0u);
    if (window == 0) {
        return "";
    }
    const std::string logFile = (folder / "log" / "log.txt").string();
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, line)) << zubo::testing::ReadTextFile(logFile);

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    // The fixture models come without their material groups and the sample ships no model shaders:
    // the renderer reports those, while the scripts run without an error.
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    return log;
}

TEST(PlacedModelsProgramTest, AScriptParentsAModelAndLogsItsWorldPositionOnArrival) {
    ZUBO_REQUIRE_DISPLAY();
    RunWithModel("zubo-placed-models-test", {"head.gim", "head.mesh"}, kPlacedModelsScript, kPlacedModelsArrival);
}

// A model whose mesh carries a picking level has its picker, takes the picker pick type without
// the missing-picker error, and the scene's pick through the screen finds it at its centre and
// nothing beside it.
TEST(PlacedModelsProgramTest, AModelWithAPickingLevelIsPickedThroughTheScreen) {
    ZUBO_REQUIRE_DISPLAY();
    std::ifstream in(ZUBO_PICKED_MODEL_SCRIPT);
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(script.empty());
    const std::string log =
        RunWithModel("zubo-picked-model-test", {"picked.gim", "picked.mesh"}, script, "sample: pick beside");
    EXPECT_NE(log.find("sample: has_picker True"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: pick_type 1"), std::string::npos) << log;
    EXPECT_EQ(log.find("does not have picker data!"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: pick over picked.gim"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: pick beside None"), std::string::npos) << log;
}

}  // namespace
