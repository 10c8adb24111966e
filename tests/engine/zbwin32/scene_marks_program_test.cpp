// The real program on a copy of the sample game whose view marks the scene with a white line made by
// world.primitives and a white text object: both show in the window ImageMagick's import grabs, the line along
// GLM's projection of its ends through the camera's logged matrices and the text in the box its measured
// size gives about its projected point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace scene_marks {
namespace {

constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 600;

// Appended to the sample's view: after the sample's own view, a white line across the scene's middle
// made by world.primitives and a white text object above it, and the camera they are seen through.
constexpr char kViewAddition[] = R"(

marks = []
sample_start = start


def numbers(matrix):
    return ' '.join('%.9g' % matrix.get(i, j) for i in range(4) for j in range(4))


def start(scene):
    sample_start(scene)
    import world
    line = world.primitives(scene)
    line.create_line([((math3d.vector(-4.0, 0.5, 10.0),), (math3d.vector(4.0, 0.5, 10.0),), 0xFFFFFFFF)])
    label = world.textobject('Zubo', 'default', scene)
    label.position = math3d.vector(0.0, 2.5, 10.0)
    label.color = (255, 255, 255)
    marks.extend([line, label])
    print 'sample: a white line and the text object %s, %.0f by %.0f' % (label, label.width, label.height)
    camera = scene.active_camera
    print 'sample: marks camera world %s' % numbers(camera.world_transformation)
    print 'sample: marks camera projection %s' % numbers(camera.projection_matrix)
    print 'sample: marks label size %.9g %.9g' % (label.width, label.height)
)";

TEST(SceneMarksProgramTest, TheWindowShowsTheScriptsLineAndTextWhereTheCameraPutsThem) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-scene-marks-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    ASSERT_TRUE(zubo::testing::LeaveOutTheGame(folder));
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kViewAddition;

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    ASSERT_TRUE(zubo::testing::WaitForLine(logFile, "sample: marks label size"))
        << zubo::testing::ReadTextFile(logFile);
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "sample: frame 300")) << zubo::testing::ReadTextFile(logFile);
    const std::string bytes = zubo::testing::GrabWindowPixels(window, scratch);
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: a white line and the text object"), std::string::npos) << log;

    const std::vector<float> world = zubo::testing::LoggedNumbers(log, "sample: marks camera world ");
    const std::vector<float> projection = zubo::testing::LoggedNumbers(log, "sample: marks camera projection ");
    const std::vector<float> size = zubo::testing::LoggedNumbers(log, "sample: marks label size ");
    ASSERT_EQ(world.size(), 16u) << log;
    ASSERT_EQ(projection.size(), 16u) << log;
    ASSERT_EQ(size.size(), 2u) << log;
    // The engine's row-vector matrices, row by row, are GLM's column-vector ones column by column.
    const glm::mat4 view = glm::inverse(glm::make_mat4(world.data()));
    const glm::mat4 project = glm::make_mat4(projection.data());
    const auto onScreen = [&](const glm::vec3& point) {
        const glm::vec3 at = glm::project(point, view, project, glm::vec4(0, 0, kWindowWidth, kWindowHeight));
        return glm::vec2(at.x, kWindowHeight - at.y);
    };
    ASSERT_EQ(bytes.size(), size_t{3} * kWindowWidth * kWindowHeight);
    // Every channel above the level; the background's gradient never lifts all three that high there.
    const auto white = [&](int x, int y, int level = 230) {
        if (x < 0 || x >= kWindowWidth || y < 0 || y >= kWindowHeight)
            return false;
        const auto* pixel =
            reinterpret_cast<const unsigned char*>(bytes.data()) + size_t{3} * (size_t{1} * y * kWindowWidth + x);
        return pixel[0] > level && pixel[1] > level && pixel[2] > level;
    };
    // Every point along the line has a white pixel within a pixel of it.
    const glm::vec2 a = onScreen({-4.0f, 0.5f, 10.0f});
    const glm::vec2 b = onScreen({4.0f, 0.5f, 10.0f});
    int missing = 0;
    for (int step = 1; step < 40; ++step) {
        const glm::vec2 p = a + (b - a) * (static_cast<float>(step) / 40.0f);
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx)
                found = white(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
        missing += found ? 0 : 1;
    }
    EXPECT_EQ(missing, 0) << a.x << "," << a.y << " to " << b.x << "," << b.y;
    // The text's white glyphs (smoothed at their edges) lie in its box, and the box's surroundings above it
    // hold none.
    const glm::vec2 label = onScreen({0.0f, 2.5f, 10.0f});
    const auto countWhite = [&](float left, float top, float right, float bottom) {
        int count = 0;
        for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y)
            for (int x = static_cast<int>(left); x <= static_cast<int>(right); ++x)
                count += white(x, y, 190) ? 1 : 0;
        return count;
    };
    const float halfWidth = size[0] * 0.5f + 2.0f, halfHeight = size[1] * 0.5f + 2.0f;
    EXPECT_GT(countWhite(label.x - halfWidth, label.y - halfHeight, label.x + halfWidth, label.y + halfHeight),
              static_cast<int>(size[1]))
        << label.x << "," << label.y;
    EXPECT_EQ(
        countWhite(label.x - halfWidth, label.y - 4.0f * halfHeight, label.x + halfWidth, label.y - 2.0f * halfHeight),
        0);
}

}  // namespace
}  // namespace scene_marks
