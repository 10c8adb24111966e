// The real program on a copy of the sample game whose view places a script's crate, puts the position
// gizmo on it, calls the vegetation hit-sound rows and reads the scene's settings back; once the test asks,
// the script turns the script objects off. The windows ImageMagick's import grabs show the crate, then
// lack it, and show the gizmo's three axes in red, green and blue along GLM's projection of them through
// the camera's logged matrices.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace scene_editing {
namespace {

using zubo::testing::kSampleWindowHeight;
using zubo::testing::kSampleWindowWidth;
using zubo::testing::LoggedNumbers;
using zubo::testing::NearColour;
using zubo::testing::SamplePixelAt;

// Appended to the sample's view module. The script hides what scripts made once "props/hide.now" exists.
constexpr char kEditingViewAddition[] = R"(

import C_file
import frame_counter
import render
held = []
sample_start = start


def numbers(matrix):
    return ' '.join('%.9g' % matrix.get(i, j) for i in range(4) for j in range(4))


def start(scene):
    sample_start(scene)
    import world
    box = world.model('props/crate.gim', scene)
    box.position = math3d.vector(-2.5, 0.0, 2.0)
    box.scale = math3d.vector(1.5, 1.5, 1.5)
    held.append(box)
    scene.gizmo_set_scale(2.0)
    scene.gizmo_set_position(0, -2.5, 0.75, 2.0)
    scene.gizmo_set_visible(0, True)
    scene.set_vegetation_hit_sound('grass_hit')
    scene.set_vegetation_hit_sound_interval(0.25)
    scene.vegetation_density = 0.5
    scene.set_occlusion_culling_transit_height(30.0)
    d = scene.get_bakelight_dir()
    print 'sample: read back density %.2f transit %.2f bakelight %.2f %.2f %.2f gizmo %s' % (
        scene.vegetation_density, scene.get_occlusion_culling_transit_height(), d.x, d.y, d.z,
        scene.gizmo_is_visible(0))
    camera = scene.active_camera
    state = {'step': 'shown', 'frames': 0}

    def logic():
        frame_counter.logic()
        state['frames'] += 1
        step = state['step']
        if step == 'shown' and state['frames'] == 60:
            print 'sample: editing camera world %s' % numbers(camera.world_transformation)
            print 'sample: editing camera projection %s' % numbers(camera.projection_matrix)
            state['step'] = 'hide'
        elif step == 'hide' and C_file.find_res_file('props/hide.now', ''):
            scene.set_script_objects_visible(False)
            state['step'] = 'settle'
            state['frames'] = 0
        elif step == 'settle' and state['frames'] == 30:
            print 'sample: script objects hidden'
            state['step'] = 'done'

    render.logic = logic
)";

using Pixel = std::vector<int>;

TEST(SceneEditingProgramTest, TheGizmoShowsOnTheCrateAndTheScriptsCrateGoesWhenHidden) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-scene-editing-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    ASSERT_TRUE(zubo::testing::LeaveOutTheGame(folder));
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kEditingViewAddition;

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    ASSERT_TRUE(zubo::testing::WaitForLine(logFile, "sample: editing camera projection"))
        << zubo::testing::ReadTextFile(logFile);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string shown =
        zubo::testing::ReadTextFile(zubo::testing::GrabWindowPixelsFile(window, scratch.Path(), "shown"));
    std::ofstream(folder / "res" / "props" / "hide.now") << "hide\n";
    ASSERT_TRUE(zubo::testing::WaitForLine(logFile, "sample: script objects hidden"))
        << zubo::testing::ReadTextFile(logFile);
    const std::string hidden =
        zubo::testing::ReadTextFile(zubo::testing::GrabWindowPixelsFile(window, scratch.Path(), "hidden"));
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: read back density 0.50 transit 30.00 bakelight 0.00 -1.00 0.00 gizmo True"),
              std::string::npos)
        << log;

    const std::vector<float> world = LoggedNumbers(log, "sample: editing camera world ");
    const std::vector<float> projection = LoggedNumbers(log, "sample: editing camera projection ");
    ASSERT_EQ(world.size(), 16u) << log;
    ASSERT_EQ(projection.size(), 16u) << log;
    const size_t size = size_t{3} * kSampleWindowWidth * kSampleWindowHeight;
    ASSERT_EQ(shown.size(), size);
    ASSERT_EQ(hidden.size(), size);
    // The engine's row-vector matrices, row by row, are GLM's column-vector ones column by column.
    const glm::mat4 view = glm::inverse(glm::make_mat4(world.data()));
    const glm::mat4 project = glm::make_mat4(projection.data());
    const auto onScreen = [&](const glm::vec3& point) {
        const glm::vec3 at =
            glm::project(point, view, project, glm::vec4(0, 0, kSampleWindowWidth, kSampleWindowHeight));
        return glm::vec2(at.x, kSampleWindowHeight - at.y);
    };

    // The gizmo's axes, 2 long from the crate's middle, in their colours, in both pictures: each point
    // from a fifth to nine tenths along an axis has a pixel of its colour within a pixel of it.
    const glm::vec3 middle(-2.5f, 0.75f, 2.0f);
    const Pixel colours[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (const std::string* picture : {&shown, &hidden}) {
        for (int axis = 0; axis < 3; ++axis) {
            glm::vec3 end = middle;
            end[axis] += 2.0f;
            const glm::vec2 a = onScreen(middle);
            const glm::vec2 b = onScreen(end);
            int missing = 0;
            for (int step = 4; step <= 18; ++step) {
                const glm::vec2 p = a + (b - a) * (static_cast<float>(step) / 20.0f);
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx)
                        found =
                            NearColour(SamplePixelAt(*picture, static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy),
                                       colours[axis], 40);
                missing += found ? 0 : 1;
            }
            EXPECT_EQ(missing, 0) << "axis " << axis << " from " << a.x << "," << a.y << " to " << b.x << "," << b.y
                                  << (picture == &shown ? " shown" : " hidden");
        }
    }
    // The crate: a point inside it, away from the axes, changes once the script objects are off,
    // while a point of the background away from it keeps its colour.
    const glm::vec2 face = onScreen({-3.0f, 0.3f, 2.0f});
    const glm::vec2 away = onScreen({-9.0f, 0.3f, 2.0f});
    const Pixel before = SamplePixelAt(shown, static_cast<int>(face.x), static_cast<int>(face.y));
    const Pixel after = SamplePixelAt(hidden, static_cast<int>(face.x), static_cast<int>(face.y));
    EXPECT_FALSE(NearColour(before, after, 12))
        << face.x << "," << face.y << ": " << before[0] << " " << before[1] << " " << before[2] << " then " << after[0]
        << " " << after[1] << " " << after[2];
    EXPECT_TRUE(NearColour(SamplePixelAt(shown, static_cast<int>(away.x), static_cast<int>(away.y)),
                           SamplePixelAt(hidden, static_cast<int>(away.x), static_cast<int>(away.y)), 4))
        << away.x << "," << away.y;
    // Where the crate stood the picture now shows what is behind it: the pixel matches a point beside the
    // crate at the same height, which the crate never covered.
    const glm::vec2 beside = onScreen({-5.5f, 0.3f, 2.0f});
    EXPECT_TRUE(NearColour(after, SamplePixelAt(hidden, static_cast<int>(beside.x), static_cast<int>(beside.y)), 24))
        << beside.x << "," << beside.y;
}

}  // namespace
}  // namespace scene_editing
