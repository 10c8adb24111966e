// The real program on a copy of the sample game whose scene file places a particle effect with a magnet:
// the window grabbed before the magnet starts shows the particles on a ring about it, the one grabbed after
// it has pulled for a while shows them gathered towards it (tests/engine/zbwin32/fixtures/magnet_reference.py).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win32/win32_shell.h"
#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

// The raw pixel files carry no size, so the reference script is told it. These numbers must equal
// the grabbed window's: 960 * 600 pixels of three bytes make 1,728,000 bytes.
constexpr int kMagnetWindowWidth = 960;
constexpr int kMagnetWindowHeight = 600;

// One burst of 60 still particles on a ring of radius 6 across the view, and a magnet at its centre that
// starts at 1.5 s, falls off over 12 units and slows them with the system's friction.
constexpr char kGatherEffect[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Effect Name="gather" FxLifeSpan="100">
  <ParticleSystem Name="ring" FxLifeSpan="100" Texture="fx/dot.png" BlendMode="2" EmissionLifeSpan="100"
                  EmissionType="2" PlaneDir="0,0,1" RefThickerLen="0" Inside="false" EmitEven="false"
                  ParticlesPerSecond="60" EmitUnevenTime="1000" MinSpriteLifespan="100" MaxSpriteLifespan="100"
                  MinRadius="0.25" MaxRadius="0.25" Friction="1" HWRatio="1">
    <EmissionRadiusFrame><Key Time="0" Value="6"/></EmissionRadiusFrame>
    <SpriteScaleFrame><Key Time="0" Value="1"/></SpriteScaleFrame>
    <ColorFramePar><Key Time="0" Value="255,255,255,255"/></ColorFramePar>
  </ParticleSystem>
  <PForceMagnet Name="pull" FxStartTime="1.5" FxLifeSpan="98" AffectEmitters="ring" AffectRangeType="1"
                AffectRange="12">
    <StrengthFrame><Key Time="0" Value="0.15"/></StrengthFrame>
  </PForceMagnet>
</Effect>
)";

// Returns the path of the raw file and not its pixels, since the reference script reads the file
// itself. The name keeps the early and late grabs apart.
std::string GrabWindowRgb(unsigned long window, const std::filesystem::path& scratch, const std::string& name) {
    const std::string shot = (scratch / (name + ".png")).string();
    const std::string rgb = (scratch / (name + ".rgb")).string();
    zubo::testing::ProgramOutput({"import", "-window", std::to_string(window), shot});
    // A depth of 8 gives one byte for each channel, in the order red, green, blue and without a
    // header.
    zubo::testing::ProgramOutput({"convert", shot, "-depth", "8", "rgb:" + rgb});
    return rgb;
}

// The two grabs come from the same run, each after its own log line, and numpy compares them only
// once the program has closed.
TEST(ParticleMagnetProgramTest, TheSceneFilesMagnetGathersTheParticlesOfItsEmitter) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-magnet-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    zubo::testing::WriteEffectScene(folder, "fx/gather.sfx", kGatherEffect, "scene/magnet.scn", "gather", "0,0,20");
    // The path must match the effect's Texture attribute, taken from the res folder. The convert
    // tool makes no folders and neither does this test directly, so res/fx has to exist by now.
    zubo::testing::ProgramOutput(
        {"convert", "-size", "16x16", "xc:#FFFFFF", (folder / "res" / "fx" / "dot.png").string()});
    ASSERT_TRUE(std::filesystem::exists(folder / "res" / "fx" / "dot.png"));
    std::filesystem::copy_file(ZUBO_ZBWIN32_FIXTURES "/magnet_init.py", folder / "script" / "init.py",
                               std::filesystem::copy_options::overwrite_existing);

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch);
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    // These waits expect rather than assert: if a line never comes, the test still goes on to
    // close the window and wait for the program instead of returning while it runs.
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "magnet: early")) << zubo::testing::ReadTextFile(logFile);
    // The grab shows whatever is on screen when import runs, a little after the line was logged,
    // so the early line has to leave time before the magnet starts at 1.5 s.
    const std::string early = GrabWindowRgb(window, scratch.Path(), "early");
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "magnet: late")) << zubo::testing::ReadTextFile(logFile);
    const std::string late = GrabWindowRgb(window, scratch.Path(), "late");
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("Unable to create sfx"), std::string::npos) << log;
    const size_t at = log.find("magnet: centre ");
    ASSERT_NE(at, std::string::npos) << log;
    int x = 0;
    int y = 0;
    // The label "magnet: centre " is 15 characters long, so reading starts at the first number:
    // "magnet: centre 480 300" would give x = 480 and y = 300.
    std::istringstream(log.substr(at + 15)) >> x >> y;
    // The script takes its arguments by position: width, height, the centre's x and y, then the
    // early and the late file. Swapping the files would turn gathering into spreading.
    const zubo::testing::CommandResult check =
        zubo::testing::RunShell(std::string(ZUBO_NUMPY_PYTHON " " ZUBO_ZBWIN32_FIXTURES "/magnet_reference.py ") +
                                std::to_string(kMagnetWindowWidth) + " " + std::to_string(kMagnetWindowHeight) + " " +
                                std::to_string(x) + " " + std::to_string(y) + " " + early + " " + late);
    // The script's exit status is the verdict, and its output explains a failure.
    EXPECT_EQ(check.status, 0) << check.output;
    // The figures go into the test report on a pass as well, where the message above would not be
    // printed.
    RecordProperty("figures", check.output);
}

}  // namespace
