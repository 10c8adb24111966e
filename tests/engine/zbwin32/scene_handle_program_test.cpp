// The real program on a copy of the sample game with fixture plates and a green picture: after the sample's
// view, the game's script adds three plates to the scene with a decal of the picture on each, groups the
// first two with their decals and hides the group, then picks the third plate at its screen point. The log
// names the picked plate, and the window ImageMagick's import grabs shows the sample's background where the
// hidden plates and decals stand and the shown plate on its green decal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

// Appended to the sample's view module.
constexpr char kGroupedPlatesView[] = R"(

import math
import render
held = []
sample_start = start


def start(scene):
    sample_start(scene)
    import world
    camera = scene.active_camera
    plates = []
    for i, x in enumerate((-3.0, 0.0, 3.0)):
        plate = world.model('plate_near.gim', None)
        scene.add_object(plate)
        plate.position = math3d.vector(x, 0.8, 11.0)
        plate.scale = math3d.vector(0.1, 0.1, 0.1)
        plate.rotate_y(math.pi)
        plate.pickable = True
        plate.notify_moved()
        decal = scene.create_decal(render.texture('scene/green.png'))
        decal.position = plate.center_w
        decal.scale = math3d.vector(1.5, 1.0, 1.5)
        decal.alpha = 255
        if i < 2:
            scene.add_to_group(plate, 'hidden')
            scene.add_to_group(decal, 'hidden')
        plates.append(plate)
        held.extend([plate, decal])
        sx, sy = camera.world_to_screen(plate.center_w)
        print 'sample: plate %d %s on the screen at %d %d' % (i, plate.name, sx, sy)
    scene.set_group_visible('hidden', False)
    sx, sy = camera.world_to_screen(plates[2].center_w)
    picked = scene.pick(float(sx), float(sy))
    print 'sample: picked %s' % (picked[0].name if picked[0] is not None else None)
    print 'sample: hidden group %s' % ', '.join(sorted(m.name for m in scene.get_models_in_group('hidden')))
)";

bool IsWhite(const unsigned char* rgb) { return rgb[0] > 200 && rgb[1] > 200 && rgb[2] > 200; }
bool IsGreen(const unsigned char* rgb) { return rgb[1] > 200 && rgb[0] < 40 && rgb[2] < 40; }

TEST(SceneHandleProgramTest, AScriptGroupsHidesAndPicksPlatesAndTheWindowShowsTheShownOneAlone) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-scene-handle-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    ASSERT_TRUE(zubo::testing::LeaveOutTheGame(folder));
    for (const char* file : {"plate_near.gim", "plate_near.mesh"})
        std::filesystem::copy_file(std::filesystem::path(ZUBO_MODEL_FIXTURES) / file, folder / "res" / file);
    ASSERT_TRUE(zubo::testing::UseGreenQuadDecals(folder));
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kGroupedPlatesView;

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    ASSERT_TRUE(zubo::testing::WaitForLine(logFile, "sample: hidden group")) << zubo::testing::ReadTextFile(logFile);
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "sample: frame 300")) << zubo::testing::ReadTextFile(logFile);
    const std::string bytes = zubo::testing::GrabWindowPixels(window, scratch);

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;

    std::vector<std::string> names;
    std::vector<std::pair<int, int>> spots;
    for (int i = 0; i < 3; ++i) {
        const std::string text = "sample: plate " + std::to_string(i) + " ";
        const size_t at = log.find(text);
        ASSERT_NE(at, std::string::npos) << log;
        const std::string name = log.substr(at + text.size(), log.find(' ', at + text.size()) - at - text.size());
        names.push_back(name);
        const std::vector<float> screen = zubo::testing::LoggedNumbers(log, text + name + " on the screen at ");
        ASSERT_EQ(screen.size(), 2u) << log;
        spots.emplace_back(static_cast<int>(screen[0]), static_cast<int>(screen[1]));
    }
    EXPECT_NE(log.find("sample: picked " + names[2] + "\n"), std::string::npos) << log;
    const std::string hidden = names[0] < names[1] ? names[0] + ", " + names[1] : names[1] + ", " + names[0];
    EXPECT_NE(log.find("sample: hidden group " + hidden + "\n"), std::string::npos) << log;

    ASSERT_EQ(bytes.size(), size_t{3} * zubo::testing::kSampleWindowWidth * zubo::testing::kSampleWindowHeight);
    const auto pixel = [&](int x, int y) {
        EXPECT_TRUE(x >= 0 && x < zubo::testing::kSampleWindowWidth && y >= 0 && y < zubo::testing::kSampleWindowHeight)
            << x << " " << y;
        return reinterpret_cast<const unsigned char*>(bytes.data()) +
               size_t{3} * (size_t{1} * y * zubo::testing::kSampleWindowWidth + x);
    };
    // Along the plate's row, as wide as its decal.
    const auto nearby = [&](const std::pair<int, int>& spot, bool (*test)(const unsigned char*)) {
        for (int dx = -20; dx <= 20; ++dx)
            if (test(pixel(spot.first + dx, spot.second)))
                return true;
        return false;
    };
    // The shown plate (unlit white) stands on its green decal; the hidden ones leave the sample's background.
    EXPECT_TRUE(IsWhite(pixel(spots[2].first, spots[2].second)));
    EXPECT_TRUE(nearby(spots[2], IsGreen));
    for (int hidden = 0; hidden < 2; ++hidden) {
        EXPECT_FALSE(IsWhite(pixel(spots[hidden].first, spots[hidden].second))) << hidden;
        EXPECT_FALSE(nearby(spots[hidden], IsGreen)) << hidden;
    }
}

}  // namespace
