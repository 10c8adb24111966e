// The real program, recorded by Debian's apitrace, on a copy of the sample game whose scene file holds 50
// like spark bursts and 50 like trails on circle tracks (tests/engine/zbwin32/fixtures/merged_init.py
// stops their clocks, then draws merged and later one by one), drawn by the processor kinds and by the
// GPU kinds: the draw calls of a frame, counted from the
// trace with `apitrace dump`, are the merged batches the statistics report (and 100 with merging off), and
// the window shows the same picture in both phases.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/win32_shell.h"
#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

constexpr int kEffects = 50;

// A burst of 24 still sparks on a ring, white dots added to what lies behind; the GPU kind can draw them.
constexpr char kSparks[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Effect Name="sparks" FxLifeSpan="100">
  <ParticleSystem Name="ring" FxLifeSpan="100" Texture="fx/dot.png" BlendMode="2" EmissionLifeSpan="100"
                  EmissionType="2" PlaneDir="0,0,1" RefThickerLen="0" Inside="false" EmitEven="false"
                  ParticlesPerSecond="24" EmitUnevenTime="1000" MinSpriteLifespan="100" MaxSpriteLifespan="100"
                  MinRadius="0.08" MaxRadius="0.08" HWRatio="1" AlongMoveDir="false">
    <EmissionRadiusFrame><Key Time="0" Value="0.5"/></EmissionRadiusFrame>
    <SpriteScaleFrame><Key Time="0" Value="1"/></SpriteScaleFrame>
    <ColorFramePar><Key Time="0" Value="255,255,220,160"/></ColorFramePar>
  </ParticleSystem>
</Effect>
)";

// A trail that follows a circle of radius 0.55 round once in 1.5 s, its nodes living 0.8 s, added.
constexpr char kRing[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Effect Name="ring" FxLifeSpan="100">
  <PolyTube Name="tail" FxLifeSpan="100" Texture="fx/dot.png" BlendMode="2" TrailWidth="0.12" TrailLength="6"
            SectionLifespan="0.8" NodeLen="0.08" ColorStyle="2" TrackType="2">
    <TrackCircle AxesDir="0,0,1" TimeLen="1.5" Radius="0.55"/>
    <ColorFrame><Key Time="0" Value="120,220,255,255"/><Key Time="1" Value="40,60,255,0"/></ColorFrame>
    <DistFrame><Key Time="0" Value="0"/></DistFrame>
  </PolyTube>
</Effect>
)";

// The scene: the sparks in the upper five rows of a 10 x 10 grid 30 units ahead, the trails below.
std::string LikeScene() {
    std::ostringstream scene;
    scene << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n  <Scene>\n"
             "    <Global><BackgroudColor Color=\"255,16,24,64\"/></Global>\n    <Entities>\n"
             "      <AllFiles><File Path=\"fx/like_sparks.sfx\"/><File Path=\"fx/like_ring.sfx\"/></AllFiles>\n"
             "      <Fxes>\n";
    for (int i = 0; i < 2 * kEffects; ++i) {
        const int column = i % 10, row = i / 10;
        scene << "        <Fx FilePathIndex=\"" << (row < 5 ? 0 : 1) << "\" Flag=\"32\" Name=\"like" << i
              << "\" Position=\"" << (-9.0f + 2.0f * static_cast<float>(column)) << ","
              << (6.3f - 1.4f * static_cast<float>(row)) << ",30\"/>\n";
    }
    scene << "      </Fxes>\n    </Entities>\n  </Scene>\n</Root>\n";
    return scene.str();
}

// The draw calls of every frame of the trace, as `apitrace dump` lists them between buffer swaps.
std::vector<int> DrawsPerFrame(const std::string& trace) {
    const zubo::testing::CommandResult dump = zubo::testing::RunShell(
        "apitrace dump --color=never '" + trace +
        "' | grep -E ' (glDraw(Arrays|Elements|RangeElements)[A-Za-z]*|glXSwapBuffers|eglSwapBuffers)\\('");
    std::vector<int> frames;
    int draws = 0;
    std::istringstream lines(dump.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("SwapBuffers") != std::string::npos) {
            frames.push_back(draws);
            draws = 0;
        } else {
            ++draws;
        }
    }
    return frames;
}

// Processor kinds: a batch of sparks and one of trails; GPU kinds: instanced groups of 20 systems and of 40
// trails.
struct KindsCase {
    const char* name;
    bool gpu;
    int batches;
};

class MergedEffectsProgramTest : public ::testing::TestWithParam<KindsCase> {};

TEST_P(MergedEffectsProgramTest, TracedDrawsAFrameAreTheMergedBatchesAndThePictureStaysTheSame) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-merged-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    std::ofstream(folder / "res" / "fx" / "like_sparks.sfx") << kSparks;
    std::ofstream(folder / "res" / "fx" / "like_ring.sfx") << kRing;
    std::ofstream(folder / "res" / "scene" / "like.scn") << LikeScene();
    zubo::testing::ProgramOutput(
        {"convert", "-size", "16x16", "xc:#C0C0C0", (folder / "res" / "fx" / "dot.png").string()});
    ASSERT_TRUE(std::filesystem::exists(folder / "res" / "fx" / "dot.png"));
    std::filesystem::copy_file(ZUBO_ZBWIN32_FIXTURES "/merged_init.py", folder / "script" / "init.py",
                               std::filesystem::copy_options::overwrite_existing);
    if (GetParam().gpu)
        std::ofstream(folder / "script" / "init.py", std::ios::app) << "GPU = True\n";

    // apitrace's wrapper comes ahead of the sanitizers' runtime in the program's libraries, and what it
    // keeps to the end is its own: the other program runs look for leaks.
    const char* given = std::getenv("ASAN_OPTIONS");
    const std::string options = given != nullptr ? given : "";
    setenv("ASAN_OPTIONS",
           (options.empty() ? "" : options + ":").append("verify_asan_link_order=0:detect_leaks=0").c_str(), 1);
    const std::string trace = (scratch.Path() / "client.trace").string();
    const zubo::testing::ProgramRun run{scratch.Path(), folder, {"apitrace", "trace", "--api", "gl", "-o", trace}};
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::StartProgram(run);
    if (given != nullptr)
        setenv("ASAN_OPTIONS", given, 1);
    else
        unsetenv("ASAN_OPTIONS");
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "merged: grab merged")) << zubo::testing::ReadTextFile(logFile);
    const std::string merged = zubo::testing::GrabWindowPixels(window, scratch);
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "merged: grab alone")) << zubo::testing::ReadTextFile(logFile);
    const std::string alone = zubo::testing::GrabWindowPixels(window, scratch);
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "merged: done")) << zubo::testing::ReadTextFile(logFile);
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << status << " " << zubo::testing::ReadTextFile(run.StandardError().string());

    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    // A group and its member each.
    EXPECT_NE(log.find("merged: 200 effects, merging True"), std::string::npos) << log;
    const std::vector<float> mergedStats = zubo::testing::LoggedNumbers(log, "merged: merged phase fx ");
    const std::vector<float> aloneStats = zubo::testing::LoggedNumbers(log, "merged: alone phase fx ");
    ASSERT_EQ(mergedStats.size(), 1u) << log;
    ASSERT_EQ(aloneStats.size(), 1u) << log;
    const int batches = static_cast<int>(mergedStats[0]);
    EXPECT_EQ(batches, GetParam().batches);
    EXPECT_EQ(aloneStats[0], 0.0f) << "nothing merged once merging is off";

    // The frames of each phase as the trace recorded them: the commonest counts after the first frames.
    const std::vector<int> frames = DrawsPerFrame(trace);
    ASSERT_GT(frames.size(), 20u) << "the trace holds the run's frames";
    std::map<int, int> seen;
    for (int draws : frames)
        ++seen[draws];
    std::ostringstream counts;
    for (const auto& [draws, count] : seen)
        counts << draws << "x" << count << " ";
    RecordProperty("draws", counts.str());
    // The scene holds only the effects: each phase's frames, seconds of them, draw the merged batches the
    // statistics report, or the 100 effects one by one.
    EXPECT_GE(seen[batches], 5) << counts.str();
    EXPECT_GE(seen[2 * kEffects], 5) << counts.str();

    // Merged or not, the stopped effects show the same picture.
    ASSERT_EQ(merged.size(), alone.size());
    ASSERT_EQ(merged.size(), size_t{3} * zubo::testing::kSampleWindowWidth * zubo::testing::kSampleWindowHeight);
    int differing = 0, lit = 0;
    for (size_t i = 0; i < merged.size(); ++i) {
        const int a = static_cast<unsigned char>(merged[i]), b = static_cast<unsigned char>(alone[i]);
        differing += std::abs(a - b) > 2 ? 1 : 0;
        lit += a > 140 ? 1 : 0;
    }
    EXPECT_GT(lit, 2000) << "the effects show";
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MergedEffectsProgramTest,
                         ::testing::Values(KindsCase{"processor", false, 2}, KindsCase{"gpu", true, 5}),
                         [](const ::testing::TestParamInfo<KindsCase>& info) { return info.param.name; });

}  // namespace
