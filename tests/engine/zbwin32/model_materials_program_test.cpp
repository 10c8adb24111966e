// The real program on a copy of the sample game whose script swaps a crate's material group for a group file
// of one constant-colour material (a shared object of the .mtg resource) and, once the test has taken a group
// file away, reloads the materials of the crate and of a second crate-shaped model whose file went: the
// window ImageMagick's import grabs shows the crate in its own colour, then in the colour numpy makes of the
// file's constant (tests/engine/world/python/gl/mtg_reference.py, over lxml), then in its own again, and the
// log holds "Failed to load" for the file the test took away, after the swap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::kSampleWindowHeight;
using zubo::testing::kSampleWindowWidth;
using zubo::testing::LoggedNumbers;
using zubo::testing::NearColour;
using zubo::testing::SamplePixelAt;

// Appended to the sample's view module. The script swaps when the test leaves "props/swap.now" and reloads
// once "props/lid.mtg" is gone.
constexpr char kMaterialsViewAddition[] = R"(

import C_file
import frame_counter
import render
held = []
sample_start = start


def start(scene):
    sample_start(scene)
    import world
    box = world.model('props/crate.gim', scene)
    box.position = math3d.vector(-2.5, 0.0, 2.0)
    box.scale = math3d.vector(1.5, 1.5, 1.5)
    lid = world.model('props/lid.gim', scene)
    lid.position = math3d.vector(2.5, 0.0, 2.0)
    tint = world.create_res_object('props/tint.mtg')
    # Held past the game's end: the interpreter lets them go after the renderer.
    held.extend([box, lid, tint, box.all_materials])
    middle = math3d.vector(-2.5, 0.75, 2.0)
    state = {'step': 'own', 'frames': 0}

    def logic():
        frame_counter.logic()
        state['frames'] += 1
        step = state['step']
        if step == 'own' and state['frames'] == 60:
            x, y = scene.active_camera.world_to_screen(middle)
            print 'sample: the crate at %d %d in its own colour' % (x, y)
            state['step'] = 'swap'
        elif step == 'swap' and C_file.find_res_file('props/swap.now', ''):
            box.set_material_group_data(tint)
            print 'sample: swapped %s' % (str(box.get_sub_material(0)),)
            state['step'] = 'reload'
        elif step == 'reload' and not C_file.find_res_file('props/lid.mtg', ''):
            box.reload_all_materials()
            lid.reload_all_materials()
            print 'sample: reloaded %s' % (str(box.get_sub_material(0)),)
            state['step'] = 'settle'
            state['frames'] = 0
        elif step == 'settle' and state['frames'] == 30:
            print 'sample: settled'
            state['step'] = 'done'

    render.logic = logic
)";

std::string FixtureText(const std::string& name) {
    std::ifstream in(std::string(ZUBO_TINT_FIXTURES) + "/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// How many pixels of the 9 x 9 square about the point are within two levels of the colour.
int CountNear(const std::string& pixels, int x, int y, const std::vector<int>& colour) {
    int count = 0;
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx)
            count += NearColour(SamplePixelAt(pixels, x + dx, y + dy), colour, 2) ? 1 : 0;
    }
    return count;
}

TEST(ModelMaterialsProgramTest, AScriptSwapsTheCratesGroupAndReloadsItsOwn) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-model-materials-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    const std::filesystem::path res = folder / "res";
    std::filesystem::create_directories(res / "fx");
    for (const char* name : {"tint.zfx", "tint.vs", "tint.ps"}) {
        std::ofstream(res / "fx" / name) << FixtureText(name);
        std::string gl = name;
        if (gl.ends_with(".vs") || gl.ends_with(".ps")) {
            gl.insert(gl.size() - 3, "_gl");
            std::ofstream(res / "fx" / gl) << FixtureText(name);
        }
    }
    std::ofstream(res / "props" / "tint.mtg") << FixtureText("tint.mtg");
    // A second model of the crate's geometry with a group file of its own, which the test takes away.
    std::ofstream(res / "props" / "lid.gim")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<Model Mesh=\"props/crate.mesh\"><SubMesh><Mesh0 Name=\"lid0\" MtlIdx=\"0\"/></SubMesh></Model>\n";
    std::filesystem::copy_file(res / "props" / "crate.mtg", res / "props" / "lid.mtg");
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kMaterialsViewAddition;
    const std::string tintFile = (res / "props" / "tint.mtg").string();
    std::istringstream tintBytes(zubo::testing::CommandOutput(std::string(ZUBO_NUMPY_PYTHON) + " " +
                                                              ZUBO_MTG_REFERENCE + " colour " + tintFile + " Tint"));
    std::vector<int> tinted(3);
    ASSERT_TRUE(tintBytes >> tinted[0] >> tinted[1] >> tinted[2]);

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    const std::string atLine = "sample: the crate at ";
    ASSERT_TRUE(zubo::testing::WaitForLine(logFile, atLine)) << zubo::testing::ReadTextFile(logFile);
    const std::vector<float> at = LoggedNumbers(zubo::testing::ReadTextFile(logFile), atLine);
    ASSERT_GE(at.size(), 2u);
    const int x = static_cast<int>(at[0]);
    const int y = static_cast<int>(at[1]);
    ASSERT_TRUE(x >= 4 && y >= 4 && x < kSampleWindowWidth - 4 && y < kSampleWindowHeight - 4) << x << " " << y;
    const std::string own = zubo::testing::GrabWindowPixels(window, scratch);

    std::ofstream(res / "props" / "swap.now") << "swap\n";
    ASSERT_TRUE(zubo::testing::WaitForLine(logFile, "sample: swapped")) << zubo::testing::ReadTextFile(logFile);
    // The swap's first frames, drawn.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string swapped =
        zubo::testing::ReadTextFile(zubo::testing::GrabWindowPixelsFile(window, scratch.Path(), "swapped"));

    std::filesystem::remove(res / "props" / "lid.mtg");
    ASSERT_TRUE(zubo::testing::WaitForLine(logFile, "sample: settled")) << zubo::testing::ReadTextFile(logFile);
    const std::string reloaded =
        zubo::testing::ReadTextFile(zubo::testing::GrabWindowPixelsFile(window, scratch.Path(), "reloaded"));

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    zubo::testing::ExpectInOrder(log,
                                 {"sample: swapped Tint", "Failed to load props", "lid.mtg", "sample: reloaded crate"});
    EXPECT_EQ(log.find("Failed to load props\\crate.mtg"), std::string::npos) << log;

    const size_t pixels = size_t{3} * kSampleWindowWidth * kSampleWindowHeight;
    ASSERT_EQ(own.size(), pixels);
    ASSERT_EQ(swapped.size(), pixels);
    ASSERT_EQ(reloaded.size(), pixels);
    const std::vector<int> ownColour = SamplePixelAt(own, x, y);
    EXPECT_FALSE(NearColour(ownColour, tinted, 8)) << "the crate's own colour is no tint";
    EXPECT_EQ(CountNear(swapped, x, y, tinted), 81) << "swapped";
    EXPECT_EQ(CountNear(own, x, y, tinted), 0) << "own";
    EXPECT_EQ(CountNear(reloaded, x, y, tinted), 0) << "reloaded";
    EXPECT_TRUE(NearColour(SamplePixelAt(reloaded, x, y), ownColour, 2)) << "its own colour again";
}

}  // namespace
