// The real program on a copy of the sample game whose scene switches its time of day on and whose content
// folder holds a two-probe set, and whose lamps give way to two glass panes over a black card: the log
// reports the probe set with its count, and the window ImageMagick's import grabs shows the panes blended
// back to front, the nearer one last, at the points the script has the camera project. The hero, lit by
// the probes, draws the probe set's sample at its box's centre as numpy interpolates it; a box whose
// camera auto-occlusion is on is not drawn while the camera's near plane cuts it, and its twin without the
// switch is.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/win32_shell.h"
#include "tests/support/command_output.h"
#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

// The sample's lamps give way to the panes: a black card at z 6, blended whole, and a red pane at z 2 and a
// blue one at z 4, each blending half its colour (all to the left of the sample's middle, clear of the hero). Once the
// box's three looks are logged, the log says where the hero's centre and three points fall on the screen: on the red
// pane alone, on the red pane in front of the blue one, and on the blue one alone (the sample's camera looks from
// (0, 6, -8)).
constexpr char kPanesScript[] = R"(import time

import math3d

import battle

PANES = (('card', (-5.0, 2.0, 6.0), (3.0, 3.0, 1.0)), ('pane_red', (-5.0, 2.0, 2.0), (1.0, 1.0, 1.0)),
         ('pane_blue', (-3.5, 2.5, 4.0), (1.0, 1.0, 1.0)))
POINTS = (('red', (-6.3, 2.0, 2.0)), ('both', (-3.8, 2.5, 2.0)), ('blue', (-4.5, 3.2, 4.0)))

models = []
shown = None
box = None
twin = None
frames = 0
steps = 0
since = 0.0


def report():
    global frames, steps, since
    import hero
    import view
    # The battle stands still, and the hero with it.
    frames += 1
    camera = shown.active_camera
    if frames == 1:
        # Between the probes, unequally near them, in front of the wall.
        hero.follow = lambda: None
        hero.body.position = math3d.vector(6.8, 0.0, 8.5)
        hero.body.probe_lighting_enable = True
    # A few drawn frames apart (logic frames may come faster): the box from the sample's eye, with the camera
    # inside it, and from the eye again.
    if frames < 20 or steps == 3 or time.time() - since < 0.3:
        return
    print 'sample: box drawn %s %s, its twin %s' % (box.is_visible_in_this_frame(), ('before', 'inside', 'after')[steps],
                                                  twin.is_visible_in_this_frame())
    if steps == 0:
        # The near plane, 1 ahead, through the box's middle: the far half stays in view.
        eye = box.center_w
        eye.z -= 1.0
        camera.set_placement(eye, math3d.vector(0.0, 0.0, 1.0), math3d.vector(0.0, 1.0, 0.0))
    elif steps == 1:
        view.place(view.EYE)
    steps += 1
    since = time.time()
    if steps != 3:
        return
    centre = hero.body.center_w
    x, y = camera.world_to_screen(centre)
    print 'sample: hero centre %f %f %d %d' % (centre.x, centre.z, x, y)
    for name, at in POINTS:
        x, y = camera.world_to_screen(math3d.vector(*at))
        print 'sample: pane point %s %d %d' % (name, x, y)


def start(scene):
    global shown, box, twin
    import world
    shown = scene
    for name, position, scale in PANES:
        model = world.model(name + '.gim', scene)
        model.position = math3d.vector(*position)
        model.scale = math3d.vector(*scale)
        models.append(model)
    box = world.model('props/crate.gim', scene)
    box.position = math3d.vector(3.0, 0.0, 3.0)
    box.cam_auto_occlusion = True
    # In the same place without the switch, drawn while the camera stands in the box.
    twin = world.model('props/crate.gim', scene)
    twin.position = box.position
    battle.logic = report
)";

// The hero's body shows the first three values of its blended probe lighting (the +x, -x and +y faces
// of the ambient cube) over 8, skinned as the sample's own skinned effect skins it.
void LightTheHeroByTheProbes(const std::filesystem::path& res) {
    const std::filesystem::path shaders = res / "common" / "shader";
    std::string effect = zubo::testing::ReadTextFile((shaders / "skinned.zfx").string());
    const size_t supported = effect.find("Supported GPU_SKIN_ENABLE");
    ASSERT_NE(supported, std::string::npos);
    effect.insert(supported, "Supported TOD_PROBE_GI_ENABLE Probe TRUE;");
    const size_t bones = effect.find("float4 SkinBones");
    ASSERT_NE(bones, std::string::npos);
    effect.insert(bones, "float4 TodProbe[3] : TodProbeGI;\n");
    const size_t pixel = effect.find("\"skinned.ps\"");
    ASSERT_NE(pixel, std::string::npos);
    effect.replace(pixel, 12, "\"probe_lit.ps\"");
    std::ofstream(shaders / "probe_lit.zfx") << effect;
    std::ofstream(shaders / "probe_lit_gl.ps")
        << "precision highp float;\nuniform vec4 TodProbe[3];\n"
           "void PSMain() { gl_FragColor = vec4(TodProbe[0].xyz / 8.0, 1.0); }\n";
    std::ofstream(res / "character" / "walker.mtg")
        << "<MaterialGroup Version='0,0,1,3' Name='walker' MaterialCount='1'><Material_0 Type='0' "
           "Id='00000000-00000000-00000000-00000000'><Material Version='0,0,1,3' Name='Body'><ShaderMacro>"
           "<Macro0 Key='TOD_PROBE_GI_ENABLE' Val='TRUE'/></ShaderMacro><Technique Type='Effect' "
           "TechName='common/shader/probe_lit.zfx::Main'/><ParamTable/></Material></Material_0></MaterialGroup>";
}

struct PaneLook {
    const char* name;
    std::array<int, 3> colour;
    const char* alpha;
};

// A model of the fixtures' plate quad in one flat colour, blended (transparent mode 2) at its alpha. The
// card blends too, at alpha 1: without a depth test an opaque card is overdrawn by any opaque object queued
// after it, and opaque draws follow their techniques' address hashes, while the blended ones go back to
// front, the card first.
void WritePane(const std::filesystem::path& res, const PaneLook& look) {
    const std::string name = look.name;
    std::ofstream(res / (name + ".gim"))
        << "<Model Mesh=\"picked.mesh\"><SubMesh><Mesh0 Name=\"picked0\" MtlIdx=\"0\"/></SubMesh></Model>";
    std::ofstream(res / "fx" / (name + ".zfx"))
        << "matrix4 WorldViewProjection : WorldViewProjection;\ntechnique Main { pass Flat {\n"
        << "EnableZTest = false; CullMode = CullNone; EnableAlphaBlend = true; "
           "BlendFactor = (FactorSrcAlpha, FactorInvSrcAlpha);"
        << "\nVertexShader = \"pane.vs\" vs_3_0 VSMain; PixelShader = \"" << name << ".ps\" ps_3_0 PSMain; } }\n";
    std::ofstream(res / "fx" / (name + "_gl.ps"))
        << "precision mediump float;\nvoid PSMain() { gl_FragColor = vec4(vec3(" << look.colour[0] << ".0, "
        << look.colour[1] << ".0, " << look.colour[2] << ".0) / 255.0, " << look.alpha << "); }\n";
    std::ofstream(res / (name + ".mtg"))
        << "<MaterialGroup Version='0,0,1,3' Name='" << name
        << "' MaterialCount='1'><Material_0 Type='0' Id='00000000-00000000-00000000-00000000'>"
           "<Material Version='0,0,1,3' Name='Pane'><Technique Type='Effect' TechName='fx/"
        << name
        << ".zfx::Main'/><ParamTable/><RenderStates AlphaRef='0' AlphaVal='255' CullBack='False'>"
           "<TransparentMode TransparentMode='2'/></RenderStates></Material></Material_0></MaterialGroup>";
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

TEST(SceneDrawingProgramTest, TheTimeOfDayLightsTheHeroByItsProbesAndGlassPanesBlendBackToFront) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-scene-drawing-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    ASSERT_TRUE(zubo::testing::LeaveOutTheTerrain(folder));
    const std::filesystem::path res = folder / "res";
    std::filesystem::create_directories(res / "fx");
    std::filesystem::copy_file(std::filesystem::path(ZUBO_MODEL_FIXTURES) / "picked.mesh", res / "picked.mesh");
    std::ofstream(res / "fx" / "pane_gl.vs")
        << "POSITION in vec3 corner;\nuniform mat4 WorldViewProjection;\n"
           "void VSMain() { gl_Position = WorldViewProjection * vec4(corner, 1.0); }\n";
    for (const PaneLook& look : {PaneLook{"card", {0, 0, 0}, "1.0"}, PaneLook{"pane_red", {255, 0, 0}, "0.5"},
                                 PaneLook{"pane_blue", {0, 0, 255}, "0.5"}})
        WritePane(res, look);
    GiveTheSceneATimeOfDay(res);
    LightTheHeroByTheProbes(res);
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
    for (const char* line :
         {"sample: box drawn True before, its twin True", "sample: box drawn False inside, its twin True",
          "sample: box drawn True after, its twin True"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;

    // numpy's interpolation of the probe document at the hero's centre, in the hero's pixel there.
    const std::vector<float> hero = zubo::testing::LoggedNumbers(log, "sample: hero centre");
    ASSERT_EQ(hero.size(), 4u) << log;
    const std::string points = scratch.Path().string() + "/hero_point.txt";
    std::ofstream(points) << hero[0] << ' ' << hero[1] << '\n';
    std::istringstream sampled(zubo::testing::CommandOutput(
        std::string(ZUBO_NUMPY_PYTHON) + " " + ZUBO_TOD_PROBE_REFERENCE + " " +
        (res / "scene" / "sample_content" / "tod" / "tod_probe.xml").string() + " " + points));
    std::array<float, 3> probe{-1.0f, -1.0f, -1.0f};
    sampled >> probe[0] >> probe[1] >> probe[2];
    ASSERT_TRUE(sampled) << hero[0] << " " << hero[1];
    const auto pixelAt = [&pixels](int x, int y) {
        return reinterpret_cast<const unsigned char*>(pixels.data()) +
               size_t{3} * (size_t{1} * y * zubo::testing::kSampleWindowWidth + x);
    };
    const int heroX = static_cast<int>(hero[2]);
    const int heroY = static_cast<int>(hero[3]);
    ASSERT_EQ(pixels.size(), size_t{3} * zubo::testing::kSampleWindowWidth * zubo::testing::kSampleWindowHeight);
    ASSERT_TRUE(heroX >= 0 && heroX < zubo::testing::kSampleWindowWidth && heroY >= 0 &&
                heroY < zubo::testing::kSampleWindowHeight)
        << heroX << " " << heroY;
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(pixelAt(heroX, heroY)[c], probe[static_cast<size_t>(c)] / 8.0f * 255.0f, 3.0f) << "channel " << c;

    // Over black: half the red alone, half the blue alone; where the red pane stands in front, half the
    // red over half of half the blue, where front to back would give the other mix.
    struct Expected {
        const char* point;
        std::array<float, 3> colour;
    };
    for (const Expected& e : {Expected{"red", {127.5f, 0.0f, 0.0f}}, Expected{"both", {127.5f, 0.0f, 63.75f}},
                              Expected{"blue", {0.0f, 0.0f, 127.5f}}}) {
        const std::vector<float> at = zubo::testing::LoggedNumbers(log, std::string("sample: pane point ") + e.point);
        ASSERT_EQ(at.size(), 2u) << e.point;
        const int x = static_cast<int>(at[0]);
        const int y = static_cast<int>(at[1]);
        ASSERT_TRUE(x >= 0 && x < zubo::testing::kSampleWindowWidth && y >= 0 && y < zubo::testing::kSampleWindowHeight)
            << e.point << " " << x << " " << y;
        const unsigned char* pixel = pixelAt(x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pixel[c], e.colour[static_cast<size_t>(c)], 3.0f) << e.point << " channel " << c;
    }
}

}  // namespace
