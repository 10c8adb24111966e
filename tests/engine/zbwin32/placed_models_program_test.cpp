// The real program on a copy of the sample game with a fixture model: the game's script hangs one model
// under another, walks the carrier across the scene and logs where the carried one stands on arrival,
// which is numpy's composition of the carrier's placement; a model with a picking level is picked
// through the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win32/win32_shell.h"
#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

#include "placed_models_script.inc"

TEST(PlacedModelsProgramTest, AScriptParentsAModelAndLogsItsWorldPositionOnArrival) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-placed-models-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    for (const char* file : {"head.gim", "head.mesh"}) {
        std::filesystem::copy_file(std::filesystem::path(ZUBO_MODEL_FIXTURES) / file, folder / "res" / file);
    }
    // The sample's lamps give way to the models: the sample's start calls the module's start with its scene.
    std::ofstream(folder / "script" / "lamps.py") << kPlacedModelsScript;

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    // The crash reporter's folder is the run's.
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, kPlacedModelsArrival)) << zubo::testing::ReadTextFile(logFile);

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    // The fixture model comes without its material group and the sample ships no model shaders: the
    // renderer reports those, while the scripts run without an error.
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
}

// A model whose mesh carries a picking level has its picker, takes the picker pick type without
// the missing-picker error, and the scene's pick through the screen finds it at its centre and
// nothing beside it.
TEST(PlacedModelsProgramTest, AModelWithAPickingLevelIsPickedThroughTheScreen) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-picked-model-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    for (const char* file : {"picked.gim", "picked.mesh"}) {
        std::filesystem::copy_file(std::filesystem::path(ZUBO_MODEL_FIXTURES) / file, folder / "res" / file);
    }
    const auto overwrite = std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy_file(ZUBO_PICKED_MODEL_SCRIPT, folder / "script" / "lamps.py", overwrite);

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "sample: pick beside")) << zubo::testing::ReadTextFile(logFile);

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_NE(log.find("sample: has_picker True"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: pick_type 1"), std::string::npos) << log;
    EXPECT_EQ(log.find("does not have picker data!"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: pick over picked.gim"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: pick beside None"), std::string::npos) << log;
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
}

}  // namespace
