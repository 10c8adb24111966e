// The real program on a copy of the sample game with two skinned fixtures and an effect file: the game's
// script ties the effect to the key "hit" of the walker's clip Walk (300 ms in, by skin_body.gim's music
// document) and makes skin_events.gim track the walker's socket "toe". Each frame the script logs the
// scene's effect count and the clip time, the walker's foot bone and the follower's world matrix. The
// count rises on the frame whose update takes the clip past the key, and each frame the follower stands
// where numpy's product of the toe's socket matrix and the foot's world matrix put the toe the frame
// before (tests/engine/zbwin32/fixtures/tracking_reference.py).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

// A still camera effect that shakes nothing, lasting long enough to be counted.
constexpr char kStillEffect[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Effect Name="still" FxLifeSpan="100">
  <FxCamera Name="none" FxLifeSpan="100" MoveDuration="100" Frequency="50" MoveDirection="1,0,0" ShakeType="1">
    <DistFrame><Key Time="0" Value="0"/></DistFrame>
  </FxCamera>
</Effect>
)";

constexpr char kTrackingViewAddition[] = R"(

import frame_counter
import render
held = []
sample_start = start


def numbers(matrix):
    return ' '.join('%.9g' % matrix.get(i, j) for i in range(4) for j in range(4))


def start(scene):
    sample_start(scene)
    import world
    walker = world.model('skin_body.gim', scene)
    follower = world.model('skin_events.gim', scene)
    print 'sample: tied %s, tracking %s' % (walker.play_sfx_on_trigger('fx/still.sfx', 'Walk', 'hit', 'toe'),
                                           follower.track_model(walker, 'toe'))
    walker.play_animation('Walk')
    held.extend((walker, follower))
    frames = [0]

    def logic():
        frame_counter.logic()
        frames[0] += 1
        print 'sample: frame %d sfx %d %.3f ms' % (frames[0], scene.get_sfx_count(), walker.anim_time)
        print 'sample: foot %d %s' % (frames[0], numbers(walker.get_bone_matrix('Foot', world.SPACE_TYPE_WORLD)))
        print 'sample: follower %d %s' % (frames[0], numbers(follower.world_transformation))
        if frames[0] == 60:
            print 'sample: tracking done'

    render.logic = logic
)";

TEST(ModelTrackingProgramTest, AKeysEffectAndATrackedSocketFollowTheWalkersFrames) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-model-tracking-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    for (const char* file : {"skin_body.gim", "skin_body.mesh", "skin_body_music.ags", "skin_anims.gis",
                             "skin_anims.ags", "skin_events.gim", "skin_events.gis", "skin_events.ags"})
        std::filesystem::copy_file(std::filesystem::path(ZUBO_MODEL_FIXTURES) / file, folder / "res" / file);
    std::filesystem::create_directories(folder / "res" / "fx");
    std::ofstream(folder / "res" / "fx" / "still.sfx") << kStillEffect;
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kTrackingViewAddition;

    const std::string log = zubo::testing::RunSampleToLine(folder, scratch, "sample: tracking done");
    EXPECT_NE(log.find("sample: tied True, tracking True"), std::string::npos) << log;
    EXPECT_EQ(log.find("Unable to create sfx"), std::string::npos) << log;

    // The first frame that counts more effects than the first is the one whose update passed 300 ms.
    std::vector<float> counts;
    std::vector<float> times;
    for (int frame = 1; frame <= 60; ++frame) {
        const std::vector<float> line =
            zubo::testing::LoggedNumbers(log, "sample: frame " + std::to_string(frame) + " sfx ");
        ASSERT_EQ(line.size(), 2u) << frame;
        counts.push_back(line[0]);
        times.push_back(line[1]);
    }
    size_t rise = 0;
    while (rise < counts.size() && counts[rise] <= counts[0])
        ++rise;
    ASSERT_LT(rise, counts.size()) << log;
    ASSERT_GT(rise, 0u);
    EXPECT_LE(times[rise - 1], 300.0f) << log;
    EXPECT_GT(times[rise], 300.0f) << log;
    EXPECT_EQ(counts[rise], counts[0] + 1);

    const std::string logFile = (folder / "log" / "log.txt").string();
    const zubo::testing::CommandResult check = zubo::testing::RunShell(
        std::string(ZUBO_NUMPY_PYTHON " " ZUBO_ZBWIN32_FIXTURES "/tracking_reference.py ") + logFile);
    EXPECT_EQ(check.status, 0) << check.output;
}

}  // namespace
