// The real program on a copy of the sample game: the game's script steps a skinned leg itself each frame
// while the scene does too, moves a model and reads where it and a model it carries stand in the same
// call, and, with a slow
// camera shake running, projects a marker's centre to the screen and picks the ray at that pixel. A bent
// leg turns its head toward a point every frame, answers its bones' boxes, and gives its face-morph
// offsets to another leg's mesh once it has some. numpy
// (tests/engine/zbwin32/fixtures/world_steps_reference.py) checks the leg's root against one step a
// frame, the pixel and the ray against the shaken view, the head's turn against the hold angle and the
// boxes against the bent leg's corners; the window ImageMagick's import grabs shows the marker at the
// pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/win32_shell.h"
#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::kSampleWindowHeight;
using zubo::testing::kSampleWindowWidth;
using zubo::testing::LoggedNumbers;

// A cosine shake along x of amplitude 2 whose period of 200 s keeps it near its top while the test looks.
constexpr char kSlowShake[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Effect Name="shake" FxLifeSpan="1000">
  <FxCamera Name="slow" FxLifeSpan="1000" MoveDuration="100" Frequency="0.5" MoveDirection="1,0,0" ShakeType="1"
            IsAttenuated="false">
    <DistFrame><Key Time="0" Value="2"/></DistFrame>
  </FxCamera>
</Effect>
)";

// Appended to the sample's view module.
constexpr char kStepsViewAddition[] = R"(

import frame_counter
import game3d
import math
import render
held = []
# Ahead of the bent leg's head, a little over half a radian off its forward axis.
LOOK_AT = (0.0, 6.0, 26.0)
sample_start = start
CENTRE = (0.5, 2.0, 7.0)


def numbers(matrix):
    return ' '.join('%.9g' % matrix.get(i, j) for i in range(4) for j in range(4))


def vector(v):
    return '%.9g %.9g %.9g' % (v.x, v.y, v.z)


def head_angle(model, point):
    m = model.get_bone_matrix('head', 1)
    f = [m.get(2, c) for c in range(3)]
    p = m.translation
    d = [point.x - p.x, point.y - p.y, point.z - p.z]
    dot = sum(a * b for a, b in zip(f, d))
    return math.acos(dot / (sum(a * a for a in f) ** 0.5 * sum(a * a for a in d) ** 0.5))


def start(scene):
    sample_start(scene)
    import world
    camera = scene.active_camera
    body = world.model('skin_body.gim', scene)
    body.position = math3d.vector(-1.0, 0.0, 9.0)
    walk = body.get_anim_ctrl(world.ANIM_TYPE_SKELETAL)
    mover = world.model('head.gim', scene)
    carried = world.model('head.gim', None)
    carried.set_parent(mover)
    carried.position = math3d.vector(0.0, 2.0, 0.0)
    # A plate facing the camera, small enough that the unshaken view would miss it.
    marker = world.model('picked.gim', scene)
    marker.position = math3d.vector(*CENTRE)
    marker.scale = math3d.vector(0.3, 0.3, 1.0)
    shake = world.sfx('fx/shake.sfx', scene=scene)
    shake.position = math3d.vector(0.0, 0.0, 10.0)
    # A bent leg looks at a point; a second one takes its face-morph offsets on its own mesh.
    looker = world.model('skin_bend.gim', scene)
    looker.position = math3d.vector(-4.0, 0.0, 20.0)
    looker.get_anim_ctrl(world.ANIM_TYPE_SKELETAL).play_animation('Bend', 0.0, world.TRANSIT_TYPE_NONE)
    face = world.model('skin_bend.gim', scene)
    face.position = math3d.vector(4.0, 0.0, 20.0)
    target = math3d.vector(*LOOK_AT)
    angles = []
    held.extend([body, mover, carried, marker, shake, looker, face])
    frames = [0]

    def logic():
        frame_counter.logic()
        frames[0] += 1
        if frames[0] == 1:
            walk.play_animation('Walk', 0.0, world.TRANSIT_TYPE_NONE, 0.0, world.PLAY_FLAG_LOOP)
        body.update()
        if frames[0] >= 5:
            angles.append(head_angle(looker, target))
            looker.look_at_camera('head', target, 0.3, 1.5)
        root = body.get_bone_matrix('root', world.SPACE_TYPE_WORLD)
        print 'sample: frame %d %.6f root %s' % (frames[0], game3d.get_frame_delta_time(), numbers(root))
        if frames[0] != 60:
            return
        before = mover.world_transformation
        mover.position = math3d.vector(4.0, 1.0, 12.0)
        # The carried model first: nothing else brought the carrier up to date yet.
        print 'sample: carried to %s' % vector(carried.world_position)
        print 'sample: moved from %s to %s, matrix at %s' % (vector(before.translation), vector(mover.world_position),
                                                             vector(mover.world_transformation.translation))
        centre = marker.world_position
        x, y = camera.world_to_screen(centre)
        origin, direction = camera.screen_to_world(x, y)
        print 'sample: camera world %s' % numbers(camera.world_transformation)
        print 'sample: camera projection %s' % numbers(camera.projection_matrix)
        print 'sample: centre %s' % vector(centre)
        print 'sample: ray origin %s' % vector(origin)
        print 'sample: ray direction %s' % vector(direction)
        print 'sample: centre on the screen at %d %d' % (x, y)
        print 'sample: head %s' % ' '.join('%.6f' % a for a in angles)
        for b in range(looker.get_bone_count()):
            print 'sample: bone box %d %s' % (b, vector(looker.get_bone_bounding_box(b)))
        mesh = face.get_segment_filename_by_idx(0)
        idle = face.apply_face_morph(looker, 'skin_bend0', mesh)
        looker.start_face_morph()
        looker.set_face_morph_bone_prs('hip', math3d.vector(0.2, 0.0, 0.0))
        print 'sample: face morph %s without offsets, %s with' % (idle, face.apply_face_morph(looker, 'skin_bend0', mesh))

    render.logic = logic
)";

TEST(WorldStepsProgramTest, OneStepAFrameAReadAfterAWriteAndAPickUnderTheShake) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-world-steps-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    for (const char* file : {"head.gim", "head.mesh", "picked.gim", "picked.mesh", "skin_body.gim", "skin_body.mesh",
                             "skin_body_music.ags", "skin_anims.gis", "skin_anims.ags", "skin_bend.gim",
                             "skin_bend.mesh", "skin_bend.gis"})
        std::filesystem::copy_file(std::filesystem::path(ZUBO_MODEL_FIXTURES) / file, folder / "res" / file);
    std::filesystem::create_directories(folder / "res" / "fx");
    std::ofstream(folder / "res" / "fx" / "shake.sfx") << kSlowShake;
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kStepsViewAddition;

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    ASSERT_TRUE(zubo::testing::WaitForLine(logFile, "sample: centre on the screen at"))
        << zubo::testing::ReadTextFile(logFile);
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "sample: frame 70 ")) << zubo::testing::ReadTextFile(logFile);
    const std::string bytes = zubo::testing::GrabWindowPixels(window, scratch);
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;

    // The read after the write sees the write, the cached matrix too.
    const std::vector<float> moved = LoggedNumbers(log, "sample: moved from ");
    ASSERT_GE(moved.size(), 3u) << log;
    EXPECT_NE(log.find("to 4 1 12, matrix at 4 1 12\n"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: carried to 4 3 12\n"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: face morph False without offsets, True with\n"), std::string::npos) << log;

    const zubo::testing::CommandResult check = zubo::testing::RunShell(
        std::string(ZUBO_NUMPY_PYTHON " " ZUBO_ZBWIN32_FIXTURES "/world_steps_reference.py ") + logFile);
    EXPECT_EQ(check.status, 0) << check.output << log;

    const std::vector<float> screen = LoggedNumbers(log, "sample: centre on the screen at ");
    ASSERT_EQ(screen.size(), 2u) << log;
    ASSERT_EQ(bytes.size(), size_t{3} * kSampleWindowWidth * kSampleWindowHeight);
    const int x = static_cast<int>(screen[0]);
    const int y = static_cast<int>(screen[1]);
    ASSERT_TRUE(x >= 0 && x < kSampleWindowWidth && y >= 0 && y < kSampleWindowHeight) << x << " " << y;
    // The plate draws without a material, in white; grass, wall and sky are coloured.
    const auto white = [&](int px, int py) {
        const auto* pixel = reinterpret_cast<const unsigned char*>(bytes.data()) +
                            size_t{3} * (size_t{1} * py * kSampleWindowWidth + px);
        return pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200;
    };
    EXPECT_TRUE(white(x, y)) << x << " " << y;
    EXPECT_FALSE(white(5, kSampleWindowHeight - 5));
}

}  // namespace
