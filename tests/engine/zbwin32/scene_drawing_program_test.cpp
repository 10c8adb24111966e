// The real program on a copy of the sample game whose scene switches its time of day on and whose content
// folder holds a two-probe set, and whose lamps give way to two glass panes over a black card: the log
// reports the probe set with its count, and the window ImageMagick's import grabs shows the panes blended
// back to front, the nearer one last, at the points the script has the camera project.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/win32_shell.h"
#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

// The sample's lamps give way to the panes: a black card at z 6, a red pane at z 2 and a blue one at z 4,
// each blending half its colour. Sixty frames on, once the scene draws, the log says where three points
// fall on the screen: on the red pane alone, on the red pane in front of the blue one, and on the blue one
// alone (the sample's camera looks from (0, 6, -8)).
constexpr char kPanesScript[] = R"(import math3d

import battle

PANES = (('card', (0.0, 2.0, 6.0), (3.0, 3.0, 1.0)), ('pane_red', (0.0, 2.0, 2.0), (1.0, 1.0, 1.0)),
         ('pane_blue', (1.5, 2.5, 4.0), (1.0, 1.0, 1.0)))
POINTS = (('red', (-1.3, 2.0, 2.0)), ('both', (1.2, 2.5, 2.0)), ('blue', (0.5, 3.2, 4.0)))

models = []
shown = None
frames = 0
step_battle = battle.logic


def report():
    global frames
    step_battle()
    frames += 1
    if frames != 60:
        return
    camera = shown.active_camera
    for name, at in POINTS:
        x, y = camera.world_to_screen(math3d.vector(*at))
        print 'sample: pane point %s %d %d' % (name, x, y)


def start(scene):
    global shown
    import world
    shown = scene
    for name, position, scale in PANES:
        model = world.model(name + '.gim', scene)
        model.position = math3d.vector(*position)
        model.scale = math3d.vector(*scale)
        models.append(model)
    battle.logic = report
)";

struct PaneLook {
    const char* name;
    std::array<int, 3> colour;
    bool blended;
};

// A model of the fixtures' plate quad in one flat colour: blended at half its colour (transparent mode 2)
// or opaque.
void WritePane(const std::filesystem::path& res, const PaneLook& look) {
    const std::string name = look.name;
    std::ofstream(res / (name + ".gim"))
        << "<Model Mesh=\"picked.mesh\"><SubMesh><Mesh0 Name=\"picked0\" MtlIdx=\"0\"/></SubMesh></Model>";
    std::ofstream(res / "fx" / (name + ".zfx"))
        << "matrix4 WorldViewProjection : WorldViewProjection;\ntechnique Main { pass Flat {\n"
        << "EnableZTest = false; CullMode = CullNone; EnableAlphaBlend = "
        << (look.blended ? "true; BlendFactor = (FactorSrcAlpha, FactorInvSrcAlpha);" : "false;")
        << "\nVertexShader = \"pane.vs\" vs_3_0 VSMain; PixelShader = \"" << name << ".ps\" ps_3_0 PSMain; } }\n";
    std::ofstream(res / "fx" / (name + "_gl.ps"))
        << "precision mediump float;\nvoid PSMain() { gl_FragColor = vec4(vec3(" << look.colour[0] << ".0, "
        << look.colour[1] << ".0, " << look.colour[2] << ".0) / 255.0, " << (look.blended ? "0.5" : "1.0") << "); }\n";
    std::ofstream(res / (name + ".mtg"))
        << "<MaterialGroup Version='0,0,1,3' Name='" << name
        << "' MaterialCount='1'><Material_0 Type='0' Id='00000000-00000000-00000000-00000000'>"
           "<Material Version='0,0,1,3' Name='Pane'><Technique Type='Effect' TechName='fx/"
        << name
        << ".zfx::Main'/><ParamTable/><RenderStates AlphaRef='0' AlphaVal='255' CullBack='False'>"
           "<TransparentMode TransparentMode='"
        << (look.blended ? "2" : "1") << "'/></RenderStates></Material></Material_0></MaterialGroup>";
}

// Two probes 8 apart on x, the sample scene's time of day switched on.
void GiveTheSceneATimeOfDay(const std::filesystem::path& res) {
    const std::filesystem::path scene = res / "scene" / "sample.scn";
    std::string text = zubo::testing::ReadTextFile(scene.string());
    const size_t global = text.find("<Global>");
    ASSERT_NE(global, std::string::npos);
    text.replace(global, 8, "<Global TimeOfDay=\"true\">");
    std::ofstream(scene) << text;
    const std::filesystem::path tod = res / "scene" / "sample_content" / "tod";
    std::filesystem::create_directories(tod);
    std::ofstream(tod / "tod_conf.xml") << "<TimeOfDay Enable=\"true\" DayLength=\"1200\"/>";
    std::ofstream(tod / "tod_probe.xml")
        << "<LightProbes><Global GridSize=\"8\">"
           "<Probe Position=\"0,0,10\" DirectScale=\"1\" IndirectScale=\"0.5\" IndirectColor=\"0.2,0.3,0.4\" "
           "PX=\"1\" NX=\"2\" PY=\"3\" NY=\"4\" PZ=\"5\" NZ=\"6\"/>"
           "<Probe Position=\"8,0,10\" DirectScale=\"0.5\" IndirectScale=\"1\" IndirectColor=\"0.6,0.5,0.4\" "
           "PX=\"6\" NX=\"5\" PY=\"4\" NY=\"3\" PZ=\"2\" NZ=\"1\"/></Global></LightProbes>";
}

TEST(SceneDrawingProgramTest, TheTimeOfDayLoadsItsProbesAndGlassPanesBlendBackToFront) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-scene-drawing-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    const std::filesystem::path res = folder / "res";
    std::filesystem::create_directories(res / "fx");
    std::filesystem::copy_file(std::filesystem::path(ZUBO_MODEL_FIXTURES) / "picked.mesh", res / "picked.mesh");
    std::ofstream(res / "fx" / "pane_gl.vs")
        << "POSITION in vec3 corner;\nuniform mat4 WorldViewProjection;\n"
           "void VSMain() { gl_Position = WorldViewProjection * vec4(corner, 1.0); }\n";
    for (const PaneLook& look : {PaneLook{"card", {0, 0, 0}, false}, PaneLook{"pane_red", {255, 0, 0}, true},
                                 PaneLook{"pane_blue", {0, 0, 255}, true}})
        WritePane(res, look);
    GiveTheSceneATimeOfDay(res);
    std::ofstream(folder / "script" / "lamps.py") << kPanesScript;

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    ASSERT_TRUE(zubo::testing::WaitForLine(logFile, "sample: pane point blue")) << zubo::testing::ReadTextFile(logFile);
    const std::string pixels = zubo::testing::GrabWindowPixels(window, scratch);
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;

    EXPECT_NE(log.find("sample_content loaded: 2 probes"), std::string::npos) << log;
    EXPECT_EQ(log.find("Time of day file"), std::string::npos) << log;

    // Over black: half the red alone, half the blue alone; where the red pane stands in front, half the
    // red over half of half the blue, where front to back would give the other mix.
    struct Expected {
        const char* point;
        std::array<float, 3> colour;
    };
    ASSERT_EQ(pixels.size(), size_t{3} * zubo::testing::kSampleWindowWidth * zubo::testing::kSampleWindowHeight);
    for (const Expected& e : {Expected{"red", {127.5f, 0.0f, 0.0f}}, Expected{"both", {127.5f, 0.0f, 63.75f}},
                              Expected{"blue", {0.0f, 0.0f, 127.5f}}}) {
        const std::vector<float> at = zubo::testing::LoggedNumbers(log, std::string("sample: pane point ") + e.point);
        ASSERT_EQ(at.size(), 2u) << e.point;
        const int x = static_cast<int>(at[0]);
        const int y = static_cast<int>(at[1]);
        ASSERT_TRUE(x >= 0 && x < zubo::testing::kSampleWindowWidth && y >= 0 && y < zubo::testing::kSampleWindowHeight)
            << e.point << " " << x << " " << y;
        const auto* pixel = reinterpret_cast<const unsigned char*>(pixels.data()) +
                            size_t{3} * (size_t{1} * y * zubo::testing::kSampleWindowWidth + x);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pixel[c], e.colour[static_cast<size_t>(c)], 3.0f) << e.point << " channel " << c;
    }
}

}  // namespace
