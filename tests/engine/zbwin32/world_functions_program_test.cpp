// The real program on a copy of the sample game: the game's script sets the effect, skeleton and level-of-detail
// switches through `world`, and FastLogic places a point around the sample battle's unit; numpy's transcription
// of the sum gives the logged values. The script switches the effect quality with a rebuild and the render
// quality, whose material groups reload, and gives the hero a sound trigger on a key the test adds to its clips
// (the walker's music document), which plays the replacement of the hero's replace index. The crates and the
// wall wear a material whose shader's colour follows the effect quality: the grabbed window (ImageMagick's
// import) shows numpy's colour of each branch before and after the switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

// Appended to the sample's view module: on the second logic frame, the switches, then the point at the unit's
// distance from the map's centre and its bearing, logged as the cases numpy's check reads.
constexpr char kWorldFunctionsView[] = R"(

import frame_counter
import math
import render


def fast_logic_frame():
    import FastLogic
    import battle
    import world
    world.enable_sfx(1)
    world.enable_3rd_person_sfx(0)
    world.set_sprites_percent(0.5)
    world.set_skeleton_distances(10.0)
    world.set_lod_distance_percent(1.0, 1.5, 2.0)
    world.skip_lod_level(0)
    print 'sample: switches sprites %.2f level %d' % (world.get_sprites_percent(), world.get_sfx_render_level())
    unit = battle.field.GetUnitPos(battle.UNIT)
    relative = [math.hypot(unit['x'], unit['z']) / 20.0, 60.0, math.degrees(math.atan2(unit['z'], unit['x'])), 10.0]
    point = FastLogic.calc_battle_relative_pos(*relative)
    print 'sample: unit at %.1f %.1f, relative point %.6f %.6f %.6f' % ((unit['x'], unit['z']) + point)
    # The game's interpreter has no json: the lists' own text is JSON.
    print 'sample: fast logic cases {"reach": [], "turn": [], "relative": [%r], "camera": []}' % (
        [relative, list(point)],)


def show_wall(label):
    x, y = camera.world_to_screen(math3d.vector(9.0, 0.6, 9.9))
    print 'sample: wall %s at %d %d' % (label, x, y)


def world_rows_frame():
    import world
    print 'sample: effect quality %r' % world.set_effect_quality(0, True)
    world.set_render_quality(2)


frames = [0]
sample_start = start


def hero_frame():
    import hero
    import world
    print 'sample: replace audio %d' % world.set_replace_audio(
        5, ['sound/step.fev:event/step'], ['sound/soft.fev:event/step'])
    hero.body.set_audio_replace_by_idx(5, True)
    print 'sample: step triggers %r' % [hero.body.play_sound_on_trigger('sound/step.fev:event/step', clip, 'step')
                                        for clip in ('Walk', 'Idle')]
    print 'sample: sun light %r' % world.set_sun_light(sun)


def logic():
    frame_counter.logic()
    frames[0] += 1
    if frames[0] == 1:
        hero_frame()
    elif frames[0] == 2:
        fast_logic_frame()
    elif frames[0] == 40:
        show_wall('high')
    elif frames[0] == 60:
        world_rows_frame()
    elif frames[0] == 80:
        show_wall('low')


def start(scene):
    sample_start(scene)
    render.logic = logic
)";

// The crates and the wall draw with one material of the effect whose colour follows the effect quality.
constexpr char kGradedCrate[] =
    "<MaterialGroup Version='0,0,1,3' Name='crate' MaterialCount='1'><Material_0 Type='0' "
    "Id='00000000-00000000-00000000-00000000'><Material Version='0,0,1,3' Name='crate'><Technique Type='Effect' "
    "TechName='fx/quality.zfx::Main'/><ParamTable/></Material></Material_0></MaterialGroup>";

// The RGB at the logged point of the wall in the window's pixels.
std::vector<int> WallPixel(const std::string& log, const std::string& label, const std::string& pixels) {
    const std::string marker = "sample: wall " + label + " at ";
    const size_t at = log.find(marker);
    if (at == std::string::npos)
        return {};
    int x = -1, y = -1;
    std::istringstream(log.substr(at + marker.size())) >> x >> y;
    const size_t offset = size_t{3} * (size_t(y) * zubo::testing::kSampleWindowWidth + size_t(x));
    if (x < 0 || y < 0 || offset + 3 > pixels.size())
        return {};
    const auto* rgb = reinterpret_cast<const unsigned char*>(pixels.data()) + offset;
    return {rgb[0], rgb[1], rgb[2]};
}

// numpy's 8-bit colour of the shader's branch at the level.
std::vector<int> BranchColour(const std::string& shader, int level) {
    std::istringstream out(zubo::testing::CommandOutput(
        std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_MTG_REFERENCE " quality " + shader + " " + std::to_string(level)));
    std::vector<int> values;
    for (int value = 0; out >> value;)
        values.push_back(value);
    return values;
}

// The walker's clips get a key "step" early on.
constexpr char kWalkerMusic[] =
    "<Root><Triggers><Walk><step TimeRatio='0.05'/></Walk><Idle><step TimeRatio='0.05'/></Idle></Triggers></Root>";

TEST(WorldFunctionsProgramTest, AScriptSetsTheSwitchesAndFastLogicAgreesWithNumpy) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-world-functions-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kWorldFunctionsView;
    std::ofstream(folder / "res" / "character" / "walker_music.ags") << kWalkerMusic;
    std::ofstream(folder / "res" / "props" / "crate.mtg") << kGradedCrate;
    const std::filesystem::path effects = folder / "res" / "fx";
    std::filesystem::create_directories(effects);
    for (const auto& [from, to] : {std::pair{"quality.zfx", "quality.zfx"}, std::pair{"quality.ps", "quality_gl.ps"},
                                   std::pair{"tint.vs", "tint_gl.vs"}})
        std::filesystem::copy_file(std::string(ZUBO_QUALITY_FIXTURES "/") + from, effects / to,
                                   std::filesystem::copy_options::overwrite_existing);

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "sample: wall high at")) << zubo::testing::ReadTextFile(logFile);
    const std::string high = zubo::testing::GrabWindowPixels(window, scratch);
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "sample: wall low at")) << zubo::testing::ReadTextFile(logFile);
    const std::string low = zubo::testing::GrabWindowPixels(window, scratch);
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    const std::string shader = (effects / "quality_gl.ps").string();
    EXPECT_EQ(WallPixel(log, "high", high), BranchColour(shader, 2)) << log;
    EXPECT_EQ(WallPixel(log, "low", low), BranchColour(shader, 0)) << log;
    EXPECT_NE(log.find("sample: switches sprites 0.50 level 4"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: replace audio 0"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: step triggers [True, True]"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: sun light None"), std::string::npos) << log;
    EXPECT_NE(log.find("audio replacement 5: sound/soft.fev:event/step plays in place of sound\\step.fev:event\\step"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("sample: effect quality True"), std::string::npos) << log;
    EXPECT_NE(log.find("effect quality 0: "), std::string::npos) << log;
    EXPECT_NE(log.find("render quality 2: "), std::string::npos) << log;
    const std::string marker = "sample: fast logic cases ";
    const size_t at = log.find(marker);
    ASSERT_NE(at, std::string::npos) << log;
    const std::string cases = (scratch.Path() / "cases.json").string();
    std::ofstream(cases) << log.substr(at + marker.size(), log.find('\n', at) - at - marker.size());
    EXPECT_EQ(
        zubo::testing::CommandOutput(std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_FAST_LOGIC_REFERENCE " check " + cases),
        "ok 1\n");
    EXPECT_NE(log.find("sample: unit at -160.0 -256.0, relative point"), std::string::npos) << log;
}

}  // namespace
