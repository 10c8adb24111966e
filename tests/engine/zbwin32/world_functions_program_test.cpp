// The real program on a copy of the sample game: the game's script sets the effect, skeleton and level-of-detail
// switches through `world`, and FastLogic places a point around the sample battle's unit; numpy's transcription
// of the sum gives the logged values.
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


frames = [0]
sample_start = start


def logic():
    frame_counter.logic()
    frames[0] += 1
    if frames[0] == 2:
        fast_logic_frame()


def start(scene):
    sample_start(scene)
    render.logic = logic
)";

TEST(WorldFunctionsProgramTest, AScriptSetsTheSwitchesAndFastLogicAgreesWithNumpy) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-world-functions-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kWorldFunctionsView;

    const std::string log = zubo::testing::RunSampleToLine(folder, scratch, "sample: fast logic cases");
    EXPECT_NE(log.find("sample: switches sprites 0.50 level 4"), std::string::npos) << log;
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
