// The real program on a copy of the sample game with a fixture model and a green picture: after the
// sample's view has set the camera (its projection, placement and look-at point) and added a directional
// light, the game's script places the model and lays a decal of the picture on the model's centre, then
// logs the camera's matrices and where world_to_screen puts the centre. The pair is GLM's projection of the centre
// through the logged matrices, and the window ImageMagick's import grabs shows the decal's green at that point.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::kSampleWindowHeight;
using zubo::testing::kSampleWindowWidth;
using zubo::testing::LoggedNumbers;

// Appended to the sample's view module: after the sample's own view, the model and the decal.
constexpr char kViewAddition[] = R"(

import render
held = []
sample_start = start


def numbers(matrix):
    return ' '.join('%.9g' % matrix.get(i, j) for i in range(4) for j in range(4))


def start(scene):
    sample_start(scene)
    import world
    camera = scene.active_camera
    model = world.model('head.gim', scene)
    model.position = math3d.vector(1.5, 0.8, 11.0)
    model.rotate_y(0.7)
    centre = model.center_w
    decal = scene.create_decal(render.texture('scene/green.png'))
    decal.position = centre
    decal.scale = math3d.vector(3.0, 1.0, 3.0)
    decal.alpha = 255
    held.extend([model, decal])
    x, y = camera.world_to_screen(centre)
    print 'sample: centre %.9g %.9g %.9g' % (centre.x, centre.y, centre.z)
    print 'sample: camera world %s' % numbers(camera.world_transformation)
    print 'sample: camera projection %s' % numbers(camera.projection_matrix)
    print 'sample: the model centre on the screen at %d %d' % (x, y)
)";

TEST(CameraViewProgramTest, TheLoggedScreenPointIsGlmsProjectionAndTheWindowShowsTheDecalThere) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-camera-view-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    for (const char* file : {"head.gim", "head.mesh"})
        std::filesystem::copy_file(std::filesystem::path(ZUBO_MODEL_FIXTURES) / file, folder / "res" / file);
    ASSERT_TRUE(zubo::testing::UseGreenQuadDecals(folder));
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kViewAddition;

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    ASSERT_TRUE(zubo::testing::WaitForLine(logFile, "sample: the model centre on the screen at"))
        << zubo::testing::ReadTextFile(logFile);
    // A few hundred frames later the decal has long been drawn.
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "sample: frame 300")) << zubo::testing::ReadTextFile(logFile);
    const std::string bytes = zubo::testing::GrabWindowPixels(window, scratch);

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;

    const std::vector<float> centre = zubo::testing::LoggedNumbers(log, "sample: centre ");
    const std::vector<float> world = zubo::testing::LoggedNumbers(log, "sample: camera world ");
    const std::vector<float> projection = zubo::testing::LoggedNumbers(log, "sample: camera projection ");
    const std::vector<float> screen = zubo::testing::LoggedNumbers(log, "sample: the model centre on the screen at ");
    ASSERT_EQ(centre.size(), 3u) << log;
    ASSERT_EQ(world.size(), 16u) << log;
    ASSERT_EQ(projection.size(), 16u) << log;
    ASSERT_EQ(screen.size(), 2u) << log;
    // The engine's row-vector matrices, row by row, are GLM's column-vector ones column by column.
    const glm::mat4 view = glm::inverse(glm::make_mat4(world.data()));
    const glm::vec3 window3 =
        glm::project(glm::vec3(centre[0], centre[1], centre[2]), view, glm::make_mat4(projection.data()),
                     glm::vec4(0, 0, kSampleWindowWidth, kSampleWindowHeight));
    EXPECT_NEAR(screen[0], std::trunc(window3.x), 1.0f);
    EXPECT_NEAR(screen[1], std::trunc(kSampleWindowHeight - window3.y), 1.0f);

    ASSERT_EQ(bytes.size(), size_t{3} * kSampleWindowWidth * kSampleWindowHeight);
    const int x = static_cast<int>(screen[0]);
    const int y = static_cast<int>(screen[1]);
    ASSERT_TRUE(x >= 0 && x < kSampleWindowWidth && y >= 0 && y < kSampleWindowHeight) << x << " " << y;
    const auto green = [&](int px, int py) { return zubo::testing::IsGreenAt(bytes, px, py); };
    EXPECT_TRUE(green(x, y));
    // Far from the decal the sample's background shows.
    EXPECT_FALSE(green(5, kSampleWindowHeight - 5));
    EXPECT_FALSE(green(kSampleWindowWidth - 5, 5));
}

}  // namespace
