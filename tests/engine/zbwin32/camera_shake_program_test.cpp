// The real program on a copy of the sample game whose scene file places an attenuated camera shake: the
// screen point of the shake's place follows numpy's sine each frame and stays put once the shake's
// listener is beyond its reach (tests/engine/zbwin32/fixtures/shake_reference.py).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win32/win32_shell.h"
#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

// A group of one sine shake along x, amplitude 2 and period 2 s, attenuated only by reach.
constexpr char kShakeEffect[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Effect Name="shake" FxLifeSpan="100">
  <FxCamera Name="sine" FxLifeSpan="100" MoveDuration="100" Frequency="50" MoveDirection="1,0,0" ShakeType="1"
            IsAttenuated="true" Attenuation="1,0,0">
    <DistFrame><Key Time="0" Value="2"/></DistFrame>
  </FxCamera>
</Effect>
)";

TEST(CameraShakeProgramTest, TheSceneFilesShakeMovesTheCameraAlongNumpysSineUntilItsListenerLeaves) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-shake-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    zubo::testing::WriteEffectScene(folder, "fx/shake.sfx", kShakeEffect, "scene/shake.scn", "shake", "0,0,20");
    std::filesystem::copy_file(ZUBO_ZBWIN32_FIXTURES "/shake_init.py", folder / "script" / "init.py",
                               std::filesystem::copy_options::overwrite_existing);

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch);
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "shake: done")) << zubo::testing::ReadTextFile(logFile);
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const zubo::testing::CommandResult check = zubo::testing::RunShell(
        std::string(ZUBO_NUMPY_PYTHON " " ZUBO_ZBWIN32_FIXTURES "/shake_reference.py ") + logFile);
    EXPECT_EQ(check.status, 0) << check.output << zubo::testing::ReadTextFile(logFile);
    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("Unable to create sfx"), std::string::npos) << log;
}

}  // namespace
