// The real program on a copy of the sample game whose hero plays a power-up effect of a material control
// member (a magenta tint on the hero's materials and a blue glow), a shader control member and a dummy,
// and then a post-process effect naming a stage that inverts the picture. The copy's pipeline gains the
// inverting stage, and a glow target with a stage that adds it over the picture (the glow pass draws the
// glowing models' triangles into it in their glow colour times their strength). The window ImageMagick's
// import grabs shows the hero in its own colour, tinted and glowing while the power-up plays and in its own
// colour again after it, then the picture inverted while the post-process plays and as it was after it.
// The members the program reports are those lxml reads from the effect files. The copy's scene file also
// places a model effect whose colour fades in over half a second: past its fade, its flat-tinted crate shows
// the colour numpy computes from its keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace {

using zubo::testing::kSampleWindowHeight;
using zubo::testing::kSampleWindowWidth;
using zubo::testing::LoggedNumbers;
using zubo::testing::SamplePixelAt;

// Appended to the sample's view module. The script moves on when the test leaves "fx/NAME.now".
constexpr char kControlViewAddition[] = R"(

import time

import C_file
import frame_counter
import hero
import render
held = []
sample_start = start


def start(scene):
    sample_start(scene)
    import world
    state = {'step': 'own', 'frames': 0, 'fx': None, 'since': time.time()}
    render.set_post_process_active('glow', True)

    # The hero stands still beside the fountain, so that a grab finds it where the script saw it.
    def stay():
        hero.body.position = math3d.vector(-2.0, 0.0, 9.0)

    hero.follow = stay

    def hero_at(what):
        feet = hero.body.position
        x, y = scene.active_camera.world_to_screen(math3d.vector(feet.x, feet.y + 0.9, feet.z))
        print 'sample: hero %s at %d %d' % (what, x, y)

    def play(path):
        fx = world.sfx(path)
        fx.set_parent(hero.body)
        for i in range(fx.get_subfx_count()):
            print 'sample: member %s %d %d' % (path[3:], i, fx.get_sub_type(i))
        held.append(fx)
        return fx

    def later(step):
        state['step'] = step
        state['frames'] = 0
        state['since'] = time.time()

    # Drawn for a while: frames may come faster than the window shows them.
    def settled():
        return state['frames'] >= 15 and time.time() - state['since'] >= 0.5

    def logic():
        frame_counter.logic()
        state['frames'] += 1
        step = state['step']
        if step == 'own' and state['frames'] == 60:
            hero_at('own')
            x, y = scene.active_camera.world_to_screen(math3d.vector(-9.0, 0.5, 7.0))
            print 'sample: model effect at %d %d' % (x, y)
            later('wait tint')
        elif step == 'wait tint' and C_file.find_res_file('fx/tint.now', ''):
            state['fx'] = play('fx/power.sfx')
            later('tinting')
        elif step == 'tinting' and settled():
            hero_at('tinted')
            later('wait stop')
        elif step == 'wait stop' and C_file.find_res_file('fx/stop.now', ''):
            state['fx'].shutdown(True)
            later('stopped')
        elif step == 'stopped' and settled():
            hero_at('after')
            later('wait invert')
        elif step == 'wait invert' and C_file.find_res_file('fx/invert.now', ''):
            state['fx'] = play('fx/flip.sfx')
            later('inverting')
        elif step == 'inverting' and settled():
            print 'sample: inverted'
            later('wait restore')
        elif step == 'wait restore' and C_file.find_res_file('fx/restore.now', ''):
            state['fx'].shutdown(True)
            later('restoring')
        elif step == 'restoring' and settled():
            print 'sample: restored'
            later('done')

    render.logic = logic
)";

// A long life: the test ends both effects itself.
constexpr char kPowerUpEffect[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Effect FxLifeSpan="60">
  <MtlCtrl Name="tint" FxLifeSpan="60" EnableGlowCtrl="true">
    <ColorFrame><Key Time="0" Value="255,255,0,255"/><Key Time="1" Value="255,255,0,255"/></ColorFrame>
    <GlowColorFrame><Key Time="0" Value="255,0,0,255"/></GlowColorFrame>
    <GlownessFrame><Key Time="0" Value="0.5"/></GlownessFrame>
  </MtlCtrl>
  <ShaderCtrl Name="shade" FxLifeSpan="60"/>
  <Dummy Name="anchor" FxLifeSpan="60"/>
</Effect>
)";

// A crate drawn in the flat colour times its effect's colour (the world pixel tests' tint material), faded in
// from black over half a second; the colour numpy takes as "time a r g b".
constexpr char kFadeEffect[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Effect FxLifeSpan="100000">
  <Model Name="fade" ModelName="props/tinted.gim" FxLifeSpan="100000" RenderType="0" TransparentMode="0"
         SmoothStartTime="0.5">
    <ScaleFrame><Key Time="0" Value="1"/></ScaleFrame><AlphaFrame><Key Time="0" Value="1"/></AlphaFrame>
    <ColorFrame><Key Time="0" Value="255,64,255,128"/></ColorFrame>
    <SmoothStartFrame><Key Time="0" Value="255,0,0,0"/><Key Time="1" Value="255,255,255,255"/></SmoothStartFrame>
  </Model>
</Effect>
)";
constexpr char kFadeColourKeys[] = "0 255 64 255 128";

constexpr char kFlipEffect[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Effect FxLifeSpan="60">
  <PostProcess Name="flip" FxLifeSpan="60" PostProcessName="invert">
    <ShaderComponent><Uniforms><Variables><Var Type="FloatKeyFrame" Name="Amount" Value="Full"/></Variables>
      <Full><Key Time="0" Value="1"/></Full></Uniforms></ShaderComponent>
  </PostProcess>
</Effect>
)";

constexpr char kGlowTarget[] = R"(<Setup>
		<Target id="GlowTarget1" format="ARGB8" scale="1"/>
	</Setup>)";

constexpr char kAddedStages[] = R"(		<Stage id="glow" class="Base">
			<Command command="DrawQuadVP" target="[StageOutput]" technique="common\shader\glow_add.zfx">
				<Textures>
					<Texture source="[StageInput]" sampler="0"/>
					<Texture source="GlowTarget1" sampler="1"/>
				</Textures>
			</Command>
		</Stage>
		<Stage id="invert" class="Base">
			<Command command="DrawQuadVP" target="[StageOutput]" technique="common\shader\invert.zfx">
				<Textures>
					<Texture source="[StageInput]" sampler="0"/>
				</Textures>
			</Command>
		</Stage>
)";

std::string ControlFixtureText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pixels of the 9 x 9 square about the point of the tint: red and blue without green, which nothing
// near the hero has (the hero's own colour times (1, 0, 1)).
int CountTinted(const std::string& pixels, int x, int y) {
    int count = 0;
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            const std::vector<int> rgb = SamplePixelAt(pixels, x + dx, y + dy);
            count += rgb[0] > 50 && rgb[1] < 20 && rgb[2] > 15 ? 1 : 0;
        }
    }
    return count;
}

// What follows "sample: member " on each line of the log that has it.
std::string ReportedMembers(const std::string& log) {
    const std::string mark = "sample: member ";
    std::string out;
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
        out += log.substr(at + mark.size(), log.find('\n', at) - at - mark.size()) + "\n";
    return out;
}

// The pixels of the square whose blue, added by the glow, stands over their red, without green.
int CountGlowing(const std::string& pixels, int x, int y) {
    int count = 0;
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            const std::vector<int> rgb = SamplePixelAt(pixels, x + dx, y + dy);
            count += rgb[2] > rgb[0] + 10 && rgb[1] < 20 ? 1 : 0;
        }
    }
    return count;
}

// The kinds of each file's members, in order of kind: the group keeps its members in an order of its own.
std::multiset<std::string> MemberKinds(std::istream& lines) {
    std::multiset<std::string> kinds;
    for (std::string file, index, kind; lines >> file >> index >> kind;)
        kinds.insert(file + " " + kind);
    return kinds;
}

// Where the script logged the hero at the step.
std::vector<int> LoggedHeroAt(const std::string& log, const std::string& step) {
    const std::vector<float> at = LoggedNumbers(log, "sample: hero " + step + " at ");
    return at.size() >= 2 ? std::vector<int>{static_cast<int>(at[0]), static_cast<int>(at[1])} : std::vector<int>{};
}

TEST(ControlEffectsProgramTest, TheHeroIsTintedWhileItsPowerUpPlaysAndAPostProcessInvertsThePicture) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-control-effects-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    const std::filesystem::path res = folder / "res";
    std::ofstream(res / "fx" / "power.sfx") << kPowerUpEffect;
    std::ofstream(res / "fx" / "flip.sfx") << kFlipEffect;
    std::ofstream(res / "fx" / "fade.sfx") << kFadeEffect;
    for (const char* kind : {".gim", ".mesh"})
        std::filesystem::copy_file(res / "props" / (std::string("crate") + kind),
                                   res / "props" / (std::string("tinted") + kind));
    std::ofstream(res / "props" / "tinted.mtg")
        << "<MaterialGroup Version='0,0,1,3' Name='tinted' MaterialCount='1'><Material_0 Type='0' "
           "Id='00000000-00000000-00000000-00000000'><Material Version='0,0,1,3' Name='tinted'><Technique "
           "Type='Effect' TechName='common/shader/tint.zfx::Main'/><ParamTable/></Material></Material_0>"
           "</MaterialGroup>\n";
    const std::filesystem::path sceneFile = res / "scene" / "fountain.scn";
    std::string scene = zubo::testing::ReadTextFile(sceneFile.string());
    for (const auto& [after, added] :
         {std::pair{std::string("<File Path=\"fx/fountain.sfx\"/>"), std::string("<File Path=\"fx/fade.sfx\"/>")},
          std::pair{std::string("Position=\"4,0,6\"/>"),
                    std::string("<Fx FilePathIndex=\"1\" Flag=\"32\" Name=\"fade\" Position=\"-9,0,7\"/>")}}) {
        const size_t at = scene.find(after);
        ASSERT_NE(at, std::string::npos) << after;
        scene.insert(at + after.size(), added);
    }
    std::ofstream(sceneFile) << scene;
    const std::string fixtures = std::string(ZUBO_INVERT_FIXTURES) + "/";
    std::ofstream(res / "common" / "shader" / "invert.zfx") << ControlFixtureText(fixtures + "invert.zfx");
    std::ofstream(res / "common" / "shader" / "tint.zfx") << ControlFixtureText(fixtures + "tint.zfx");
    for (const char* name : {"invert.vs", "invert.ps", "flat.vs", "tint.ps"}) {
        std::string gl = name;
        gl.insert(gl.size() - 3, "_gl");
        std::ofstream(res / "common" / "shader" / name) << ControlFixtureText(fixtures + name);
        std::ofstream(res / "common" / "shader" / gl) << ControlFixtureText(fixtures + name);
    }
    const std::string ownFixtures = std::string(ZUBO_ZBWIN32_FIXTURES) + "/";
    std::ofstream(res / "common" / "pipeline" / "glow.zfx") << ControlFixtureText(ownFixtures + "glow.zfx");
    std::ofstream(res / "common" / "shader" / "glow_add.zfx") << ControlFixtureText(ownFixtures + "glow_add.zfx");
    for (const auto& [name, folderName] : {std::pair{"glow_mask.vs", "pipeline"}, std::pair{"glow_mask.ps", "pipeline"},
                                           std::pair{"glow_add.ps", "shader"}}) {
        std::string gl = name;
        gl.insert(gl.size() - 3, "_gl");
        std::ofstream(res / "common" / folderName / name) << ControlFixtureText(ownFixtures + name);
        std::ofstream(res / "common" / folderName / gl) << ControlFixtureText(ownFixtures + name);
    }
    const std::filesystem::path pipelineFile = res / "common" / "pipeline" / "pipeline.xml";
    std::string pipeline = zubo::testing::ReadTextFile(pipelineFile.string());
    const size_t setup = pipeline.find("<Setup/>");
    ASSERT_NE(setup, std::string::npos);
    pipeline.replace(setup, std::string("<Setup/>").size(), kGlowTarget);
    const size_t queueEnd = pipeline.find("\t</CommandQueue>");
    ASSERT_NE(queueEnd, std::string::npos);
    pipeline.insert(queueEnd, kAddedStages);
    std::ofstream(pipelineFile) << pipeline;
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kControlViewAddition;
    std::string members;
    for (const char* file : {"power.sfx", "flip.sfx"})
        members += zubo::testing::CommandOutput(std::string(ZUBO_NUMPY_PYTHON) + " " + ZUBO_SFX_MEMBER_LISTER + " " +
                                                (res / "fx" / file).string());
    ASSERT_FALSE(members.empty());

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    // Each step: the script's line, then the grab while its effect still plays.
    const auto grabAt = [&](const std::string& line, const char* name) {
        EXPECT_TRUE(zubo::testing::WaitForLine(logFile, line)) << zubo::testing::ReadTextFile(logFile);
        return zubo::testing::ReadTextFile(zubo::testing::GrabWindowPixelsFile(window, scratch.Path(), name));
    };
    const std::string own = grabAt("sample: hero own at", "own");
    std::ofstream(res / "fx" / "tint.now") << "go\n";
    const std::string tinted = grabAt("sample: hero tinted at", "tinted");
    std::ofstream(res / "fx" / "stop.now") << "go\n";
    const std::string after = grabAt("sample: hero after at", "after");
    std::ofstream(res / "fx" / "invert.now") << "go\n";
    const std::string inverted = grabAt("sample: inverted", "inverted");
    std::ofstream(res / "fx" / "restore.now") << "go\n";
    const std::string restored = grabAt("sample: restored", "restored");

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("Unable to create sfx"), std::string::npos) << log;
    std::istringstream listed(members);
    std::istringstream reported(ReportedMembers(log));
    const std::multiset<std::string> kinds = MemberKinds(listed);
    EXPECT_EQ(kinds.size(), 4u);
    EXPECT_EQ(MemberKinds(reported), kinds) << log;

    const size_t pixels = size_t{3} * kSampleWindowWidth * kSampleWindowHeight;
    for (const std::string* grab : {&own, &tinted, &after, &inverted, &restored})
        ASSERT_EQ(grab->size(), pixels);
    // Long past its fade-in: the scene's model effect in numpy's colour over the square about its middle.
    const std::vector<float> effectAt = LoggedNumbers(log, "sample: model effect at ");
    ASSERT_EQ(effectAt.size(), 2u) << log;
    std::istringstream rgb(zubo::testing::CommandOutput(std::string(ZUBO_NUMPY_PYTHON) + " " + ZUBO_INVERT_FIXTURES +
                                                        "/../control_colour_reference.py 0 " + kFadeColourKeys));
    float expected[3] = {-1, -1, -1};
    rgb >> expected[0] >> expected[1] >> expected[2];
    int matching = 0;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const std::vector<int> seen =
                SamplePixelAt(after, static_cast<int>(effectAt[0]) + dx, static_cast<int>(effectAt[1]) + dy);
            bool near = true;
            for (int c = 0; c < 3; ++c)
                near = near && std::abs(seen[c] - expected[c]) <= 2.0f;
            matching += near ? 1 : 0;
        }
    }
    EXPECT_EQ(matching, 49) << "numpy's " << expected[0] << " " << expected[1] << " " << expected[2] << ", seen "
                            << SamplePixelAt(after, static_cast<int>(effectAt[0]), static_cast<int>(effectAt[1]))[0];
    for (const char* step : {"own", "tinted", "after"}) {
        const std::vector<int> at = LoggedHeroAt(log, step);
        ASSERT_EQ(at.size(), 2u) << step;
        ASSERT_TRUE(at[0] >= 4 && at[1] >= 4 && at[0] < kSampleWindowWidth - 4 && at[1] < kSampleWindowHeight - 4);
        const std::string& grab = std::string(step) == "own" ? own : std::string(step) == "tinted" ? tinted : after;
        if (std::string(step) == "tinted") {
            EXPECT_GE(CountTinted(grab, at[0], at[1]), 30) << "the hero tinted";
            EXPECT_GE(CountGlowing(grab, at[0], at[1]), 30) << "the hero glowing";
        } else {
            EXPECT_LE(CountTinted(grab, at[0], at[1]), 2) << step << ": the hero in its own colour";
            EXPECT_LE(CountGlowing(grab, at[0], at[1]), 2) << step << ": the hero without glow";
        }
    }
    // The sky above the field: the post-process turns it to its negative, and back.
    for (const std::vector<int>& spot : {std::vector<int>{700, 40}, std::vector<int>{300, 60}}) {
        const std::vector<int> before = SamplePixelAt(own, spot[0], spot[1]);
        const std::vector<int> negative = {255 - before[0], 255 - before[1], 255 - before[2]};
        EXPECT_TRUE(zubo::testing::NearColour(SamplePixelAt(inverted, spot[0], spot[1]), negative, 6))
            << spot[0] << " " << spot[1];
        EXPECT_TRUE(zubo::testing::NearColour(SamplePixelAt(restored, spot[0], spot[1]), before, 6))
            << spot[0] << " " << spot[1];
    }
}

}  // namespace
