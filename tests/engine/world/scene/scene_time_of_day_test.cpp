// A scene's time of day: its switch in the description, the "tod" files of its content folder as the file
// log sees them opened, the probe set they name, and the set's samples against numpy's over the same
// document as lxml reads it (tests/fixtures/world/tod_probe_reference.py).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"
#include "engine/render/light_probe_grid.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/time_of_day_mgr.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/render/light_probe_document.h"
#include "tests/engine/world/recording_res_files.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/support/command_output.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

constexpr char kConfig[] = R"(<TimeOfDay Enable="true" DayLength="1440"/>)";
using Probe = render::light_probe_test::DocumentProbe;

std::string ProbeDocument(int gridSize, const std::vector<Probe>& probes) {
    return render::light_probe_test::LightProbeDocument(gridSize, probes);
}

class SceneTimeOfDayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder + "/town/content/tod");
        game::FileSystem::Res().Renew()->Init("", {{"os", "discrete", folder.c_str(), 0}});
        resFiles.SetCacheEnabled(false);
        GetWorldServices().resFileSystem = &files;
        SetEngineInterface(EngineInterface::kResFileSystem, &files);
    }
    void TearDown() override {
        scenes.clear();
        SetEngineInterface(EngineInterface::kResFileSystem, nullptr);
        GetWorldServices().resFileSystem = nullptr;
        game::FileSystem::Res().Renew();
        render::LightProbeSystem::Instance().DestroyManager();
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder + "/" + name) << text; }
    // A scene file of the town, whose "Global" names the content folder and carries the attribute given.
    void WriteScene(const std::string& attribute) {
        Write("town/a.scn", "<Root><Scene><Global ContentPath=\"town/content\" " + attribute + "/></Scene></Root>");
    }
    Scene& Load() {
        scenes.push_back(std::make_unique<Scene>(1, 2, 3));
        EXPECT_NE(scenes.back()->LoadFromFile("town/a.scn", nullptr, nullptr), nullptr);
        return *scenes.back();
    }
    size_t Opened(const std::string& name) const { return files.CountEndingIn("tod/" + name); }

    zubo::testing::EngineWideLog log;
    testing::RenderStandIn renderer;
    const std::string folder = zubo::testing::TempPath("scene-time-of-day");
    game::ResFileSystem resFiles{game::FileSystem::Res()};
    testing::RecordingResFiles files{resFiles};
    std::vector<std::unique_ptr<Scene>> scenes;
};

const std::vector<Probe> kTwoProbes = {{0, 0, 0, {1, 2, 3, 4, 5, 6, 0.5f, 0.25f, 0.1f, 0.2f, 0.3f}},
                                       {8, 0, 0, {9, 8, 7, 6, 5, 4, 1.5f, 0.75f, 0.4f, 0.5f, 0.6f}}};

TEST_F(SceneTimeOfDayTest, WithTheSwitchOffNoTodFileIsOpened) {
    Write("town/content/tod/tod_conf.xml", kConfig);
    Write("town/content/tod/tod_probe.xml", ProbeDocument(8, kTwoProbes));
    for (const char* attribute : {"", "TimeOfDay=\"false\"", "TimeOfDay=\"1\""}) {
        WriteScene(attribute);
        Scene& scene = Load();
        EXPECT_FALSE(scene.IsTimeOfDayEnabled()) << attribute;
        scene.LoadTimeOfDay();
        EXPECT_EQ(Opened("tod_conf.xml") + Opened("tod_probe.xml"), 0u) << attribute;
        EXPECT_EQ(scene.GetProbeSetName(), "");
    }
    EXPECT_TRUE(files.CountEndingIn("town/a.scn") > 0) << "the file log sees the loads";
}

TEST_F(SceneTimeOfDayTest, TheSwitchOnLoadsTheConfigurationAndThenTheProbeSetOfTheContentFolder) {
    Write("town/content/tod/tod_conf.xml", kConfig);
    Write("town/content/tod/tod_probe.xml", ProbeDocument(8, kTwoProbes));
    WriteScene("TimeOfDay=\"true\"");
    Scene& scene = Load();
    ASSERT_TRUE(scene.IsTimeOfDayEnabled());
    EXPECT_EQ(Opened("tod_conf.xml"), 1u);
    EXPECT_EQ(Opened("tod_probe.xml"), 1u);
    EXPECT_LT(files.FirstEndingIn("tod/tod_conf.xml"), files.FirstEndingIn("tod/tod_probe.xml"));
    EXPECT_TRUE(scene.GetTimeOfDay().IsEnabled());
    EXPECT_EQ(scene.GetTimeOfDay().GetDayLength(), 1440.0f);
    EXPECT_EQ(scene.GetProbeSetName(), "town/content");
    EXPECT_EQ(scene.GetTimeOfDay().GetProbeCount(), 2u);
    EXPECT_TRUE(log.Contains("Light probes of town/content loaded: 2 probes"));
    render::ProbeLighting middle{};
    render::LightProbeSystem::Instance().Sample({4, 0, 0}, &middle, scene.GetProbeSetName());
    EXPECT_FLOAT_EQ(middle[0], 5.0f) << "halfway between the two probes";
    scene.SetLightProbeEnabled(false);
    EXPECT_EQ(scene.GetProbeSetName(), "") << "the scene's probe switch off";
}

// Scenes of one content folder share its set: it goes with the last of them.
TEST_F(SceneTimeOfDayTest, TheProbeSetGoesWithTheLastSceneHoldingIt) {
    Write("town/content/tod/tod_conf.xml", kConfig);
    Write("town/content/tod/tod_probe.xml", ProbeDocument(8, kTwoProbes));
    WriteScene("TimeOfDay=\"true\"");
    Load();
    Load();
    render::LightProbeSystem& probes = render::LightProbeSystem::Instance();
    ASSERT_EQ(probes.GetProbeCount("town/content"), 2u);
    scenes.erase(scenes.begin());
    EXPECT_EQ(probes.GetProbeCount("town/content"), 2u) << "the second scene still holds it";
    scenes.clear();
    EXPECT_EQ(probes.GetProbeCount("town/content"), 0u);
}

// Files that do not parse, or name no configuration, are logged and leave the scene without a time of
// day: after a configuration that fails the probe file is never opened, and a probe file that fails takes
// the configuration with it.
TEST_F(SceneTimeOfDayTest, FilesThatDoNotReadLeaveNoHalfConfiguredTimeOfDay) {
    struct Case {
        const char* name;
        const char* config;  // null: no file
        const char* probes;  // null: no file
        bool enabled;
        size_t probeCount;
        bool probeFileOpened;
        const char* logged;  // null: nothing
    };
    const std::string two = ProbeDocument(8, kTwoProbes);
    const Case cases[] = {
        {"no configuration", nullptr, two.c_str(), false, 0, false, nullptr},
        {"configuration not xml", "<TimeOfDay Enable=", two.c_str(), false, 0, false, "does not parse"},
        {"another element", "<Clock Enable=\"true\"/>", two.c_str(), false, 0, false, "no \"TimeOfDay\" element"},
        {"enable no bool", "<TimeOfDay Enable=\"1\"/>", two.c_str(), false, 0, false, "neither true nor false"},
        {"negative day", "<TimeOfDay DayLength=\"-5\"/>", two.c_str(), false, 0, false, "a day length of -5"},
        {"day no number", "<TimeOfDay DayLength=\"nan\"/>", two.c_str(), false, 0, false, "a day length of"},
        {"switched off", "<TimeOfDay Enable=\"false\"/>", two.c_str(), false, 0, false, nullptr},
        {"no probe file", kConfig, nullptr, true, 0, true, nullptr},
        {"probes not xml", kConfig, "<LightProbes><Global GridSize=\"8\">", false, 0, true, "does not parse"},
        {"zero grid", kConfig, "<LightProbes><Global GridSize=\"0\"><P/></Global></LightProbes>", true, 0, true,
         "holds no light probes"},
        {"no global", kConfig, "<LightProbes/>", true, 0, true, "holds no light probes"},
        {"defaults", "<TimeOfDay/>", two.c_str(), true, 2, true, nullptr},
    };
    WriteScene("TimeOfDay=\"true\"");
    for (const Case& c : cases) {
        std::filesystem::remove(folder + "/town/content/tod/tod_conf.xml");
        std::filesystem::remove(folder + "/town/content/tod/tod_probe.xml");
        if (c.config != nullptr)
            Write("town/content/tod/tod_conf.xml", c.config);
        if (c.probes != nullptr)
            Write("town/content/tod/tod_probe.xml", c.probes);
        log.Clear();
        files.log.clear();
        Scene& scene = Load();
        const TimeOfDayManager& timeOfDay = scene.GetTimeOfDay();
        EXPECT_EQ(timeOfDay.IsEnabled(), c.enabled) << c.name;
        EXPECT_EQ(timeOfDay.GetProbeCount(), c.probeCount) << c.name;
        EXPECT_EQ(scene.GetProbeSetName().empty(), c.probeCount == 0) << c.name;
        EXPECT_EQ(Opened("tod_probe.xml") > 0, c.probeFileOpened) << c.name;
        if (c.logged != nullptr)
            EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        else
            EXPECT_EQ(log.Count("Time of day file"), 0u) << c.name;
        if (!c.enabled) {
            EXPECT_EQ(timeOfDay.GetDayLength(), TimeOfDayManager::kDefaultDayLength) << c.name;
        }
        scenes.clear();
    }
}

// 46 random points and the four edge cases over a grid with holes, probes off the grid and cells left of
// and below probe 0: LightProbeSystem, given the file through the scene, samples what numpy samples from
// the same file as lxml reads it.
TEST_F(SceneTimeOfDayTest, TheLoadedSetSamplesAsNumpySamplesTheSameDocument) {
    std::mt19937 random(263);
    std::uniform_real_distribution<float> value(0.0f, 4.0f), jitter(-1.5f, 1.5f), place(-40.0f, 40.0f);
    constexpr int kSize = 6;
    std::vector<Probe> probes;
    for (int cx = -3; cx <= 3; ++cx) {
        for (int cz = -3; cz <= 3; ++cz) {
            // Probe 0's cell and the cells about it keep their probes on the grid.
            const bool corner = cx == 0 && cz == 0;
            const bool near = std::abs(cx) <= 1 && std::abs(cz) <= 1;
            if (!corner && random() % 5 == 0)
                continue;  // holes in the grid
            Probe probe{static_cast<float>(cx * kSize) + 0.25f, 1.0f, static_cast<float>(cz * kSize) - 0.5f, {}};
            if (!near && random() % 4 == 0) {
                probe.x += jitter(random);  // off the grid
                probe.z += jitter(random);
            }
            for (float& v : probe.lighting)
                v = value(random);
            probes.push_back(probe);
        }
    }
    // Probe 0 first: its cell is the origin. Its four neighbours stand a full cell away on the grid.
    std::stable_partition(probes.begin(), probes.end(), [](const Probe& p) { return p.x == 0.25f && p.z == -0.5f; });
    for (const auto& [dx, dz] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
        Probe next{0.25f + kSize * dx, 1.0f, -0.5f + kSize * dz, {}};
        next.lighting.fill(static_cast<float>(dx + 2 * dz));
        probes.push_back(next);
    }
    Write("town/content/tod/tod_conf.xml", kConfig);
    Write("town/content/tod/tod_probe.xml", ProbeDocument(kSize, probes));
    WriteScene("TimeOfDay=\"true\"");
    Scene& scene = Load();
    ASSERT_EQ(scene.GetTimeOfDay().GetProbeCount(), probes.size());

    std::vector<std::array<float, 2>> points = {
        {probes[0].x, probes[0].z},  // on probe 0, its neighbours a full cell away
        {900.0f, -900.0f},           // far outside the grid
        {-13.0f, -14.0f},            // cells -3 and -2 of probe 0's origin
        {probes[1].x + 0.3f, probes[1].z - 0.2f},
    };
    while (points.size() < 50)
        points.push_back({place(random), place(random)});
    const std::string pointsFile = zubo::testing::TempPath("tod_points.txt");
    {
        std::ofstream out(pointsFile);
        out.precision(9);
        for (const auto& [x, z] : points)
            out << x << ' ' << z << '\n';
    }
    std::istringstream expected(zubo::testing::CommandOutput(std::string(ZUBO_PYTHON3) + " " +
                                                             ZUBO_TOD_PROBE_REFERENCE + " " + folder +
                                                             "/town/content/tod/tod_probe.xml " + pointsFile));
    for (size_t i = 0; i < points.size(); ++i) {
        render::ProbeLighting got{};
        render::LightProbeSystem::Instance().Sample({points[i][0], 0.0f, points[i][1]}, &got, scene.GetProbeSetName());
        for (size_t k = 0; k < got.size(); ++k) {
            float want = -1.0f;
            ASSERT_TRUE(expected >> want) << "numpy's line " << i;
            EXPECT_NEAR(got[k], want, 1e-5f * (1.0f + std::fabs(want))) << "point " << i << " value " << k;
        }
    }
    render::ProbeLighting onProbe{};
    render::LightProbeSystem::Instance().Sample({probes[0].x, 0.0f, probes[0].z}, &onProbe, scene.GetProbeSetName());
    for (size_t k = 0; k < onProbe.size(); ++k)
        EXPECT_NEAR(onProbe[k], probes[0].lighting[k], 1e-6f) << "the neighbours weigh nothing: " << k;
    render::ProbeLighting far{};
    render::LightProbeSystem::Instance().Sample({900.0f, 0.0f, -900.0f}, &far, scene.GetProbeSetName());
    EXPECT_EQ(far, render::LightProbeGrid::Neutral());
}

}  // namespace
}  // namespace zubo::world
