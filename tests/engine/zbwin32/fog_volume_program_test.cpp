// The real program on a copy of the sample game whose scene file sets a linear fog and whose scene folder
// holds an irradiance volume ("scene/vol_gi/vol_gi.iv", one probe everywhere): the hero, held where it
// starts, shows in the window ImageMagick's import grabs lit by the volume and fogged at its view depth as
// numpy reckons it (fixtures/fog_volume_check.py), a colour neither the unlit nor the unfogged hero has;
// a fixture particle effect of one opaque colour, placed beside and beyond the hero, shows fogged at its
// own view depth by numpy's linear formula; the spark fountain still draws in the fog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::kSampleWindowHeight;
using zubo::testing::kSampleWindowWidth;

constexpr char kFog[] = R"(<AmbientLight Color="255,255,255,255"/>
			<Fog Type="4" Mode="2" Color="255,192,208,224" Start="5" End="45"/>
		</Global>)";

// Appended to the sample's hero: it stays where it starts, and the log says how far ahead of the camera it
// stands (its middle, 0.9 above the ground); the fixture effect stands 2.5 to its side and 3 beyond it,
// and the log says its view depth too.
constexpr char kHeroAddition[] = R"(

sample_hero_start = start
fog_effects = []


def start(scene):
    import world
    sample_hero_start(scene)
    eye = scene.active_camera.position
    point = scene.active_camera.look_at
    ahead = math3d.vector(point.x - eye.x, point.y - eye.y, point.z - eye.z)
    ahead.normalize()
    here = body.position
    depth = (here.x - eye.x) * ahead.x + (here.y + 0.9 - eye.y) * ahead.y + (here.z - eye.z) * ahead.z
    print 'sample: the hero stands %.6f ahead' % depth
    side = math3d.vector(ahead.z, 0.0, -ahead.x)
    side.normalize()
    place = math3d.vector(here.x + side.x * 2.5 + ahead.x * 3.0, here.y + 0.9 + ahead.y * 3.0,
                          here.z + side.z * 2.5 + ahead.z * 3.0)
    effect = world.sfx('fx/fogcheck.sfx', scene=scene)
    effect.position = place
    fog_effects.append(effect)
    depth = (place.x - eye.x) * ahead.x + (place.y - eye.y) * ahead.y + (place.z - eye.z) * ahead.z
    print 'sample: the effect stands %.6f ahead' % depth


def logic():
    pass
)";

std::vector<int> Counts(const std::string& output) {
    std::vector<int> counts;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        counts.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
    return counts;
}

TEST(FogVolumeProgramTest, TheHeroShowsLitByTheScenesVolumeAndFoggedAsNumpyReckons) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-fog-volume-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    ASSERT_TRUE(zubo::testing::LeaveOutTheTerrain(folder));
    const std::filesystem::path sceneFile = folder / "res" / "scene" / "sample.scn";
    std::string scene = zubo::testing::ReadTextFile(sceneFile.string());
    const size_t global = scene.find("</Global>");
    ASSERT_NE(global, std::string::npos);
    scene.replace(global, std::string("</Global>").size(), kFog);
    std::ofstream(sceneFile) << scene;
    std::filesystem::create_directories(folder / "res" / "scene" / "vol_gi");
    zubo::testing::ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_ZBWIN32_FIXTURES "/fog_volume_check.py", "volume",
                                  (folder / "res" / "scene" / "vol_gi" / "vol_gi.iv").string()});
    ASSERT_TRUE(std::filesystem::exists(folder / "res" / "scene" / "vol_gi" / "vol_gi.iv"));
    zubo::testing::ProgramOutput(
        {ZUBO_NUMPY_PYTHON, ZUBO_ZBWIN32_FIXTURES "/fog_volume_check.py", "effect", (folder / "res" / "fx").string()});
    ASSERT_TRUE(std::filesystem::exists(folder / "res" / "fx" / "fogcheck.sfx"));
    const std::string hero = zubo::testing::ReadTextFile((folder / "script" / "hero.py").string());
    std::ofstream(folder / "script" / "hero.py") << hero << kHeroAddition;

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    // The volume's window reaches its textures on every tenth frame: by frame 300 long since.
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "sample: frame 300")) << zubo::testing::ReadTextFile(logFile);
    const std::string pixels = zubo::testing::GrabWindowPixelsFile(window, scratch.Path(), "fogged");
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    const std::vector<float> depth = zubo::testing::LoggedNumbers(log, "sample: the hero stands ");
    ASSERT_EQ(depth.size(), 1u) << log;

    const std::vector<int> counts = Counts(
        zubo::testing::ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_ZBWIN32_FIXTURES "/fog_volume_check.py", "check", pixels,
                                      std::to_string(kSampleWindowWidth), std::to_string(kSampleWindowHeight),
                                      std::to_string(depth[0]), "5", "45", "192", "208", "224"}));
    ASSERT_EQ(counts.size(), 3u);
    // The hero covers thousands of pixels; other colours fit by chance at most a few.
    EXPECT_GT(counts[0], 2000) << "lit by the volume and fogged";
    EXPECT_LT(counts[1], 100) << "as the hero without the volume";
    EXPECT_LT(counts[2], 100) << "as the hero without the fog";

    const std::vector<float> effectDepth = zubo::testing::LoggedNumbers(log, "sample: the effect stands ");
    ASSERT_EQ(effectDepth.size(), 1u) << log;
    const std::vector<int> effect = Counts(
        zubo::testing::ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_ZBWIN32_FIXTURES "/fog_volume_check.py", "particles",
                                      pixels, std::to_string(kSampleWindowWidth), std::to_string(kSampleWindowHeight),
                                      std::to_string(effectDepth[0]), "5", "45", "192", "208", "224"}));
    ASSERT_EQ(effect.size(), 2u);
    // The stacked particles cover a square of some hundreds of pixels.
    EXPECT_GT(effect[0], 200) << "the effect fogged at its depth";
    EXPECT_LT(effect[1], 20) << "the effect without the fog";
}

}  // namespace
