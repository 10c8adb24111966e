// The real program on a copy of the sample game: the game's script sets the effect, skeleton and level-of-detail
// switches through `world`, and FastLogic places a point around the sample battle's unit; numpy's transcription
// of the sum gives the logged values. The script switches the effect quality with a rebuild and the render
// quality, whose material groups reload, and gives the hero a sound trigger on a key the test adds to its clips
// (the walker's music document), which plays the replacement of the hero's replace index.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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


def world_rows_frame():
    import world
    print 'sample: effect quality %r' % world.set_effect_quality(0, True)
    world.set_render_quality(2)
    print 'sample: world rows done'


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
    elif frames[0] == 60:
        world_rows_frame()


def start(scene):
    sample_start(scene)
    render.logic = logic
)";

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

    const std::string log = zubo::testing::RunSampleToLine(folder, scratch, "sample: world rows done");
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
