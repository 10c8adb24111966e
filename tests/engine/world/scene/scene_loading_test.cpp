// Scene files added to scenes through the resource file system of a scratch folder, and height maps written
// with Python's struct (tests/fixtures/world/make_heightmap_files.py).
#include <gtest/gtest.h>
#include <murmurhash.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/filesystem/zb_file_system.h"
#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"
#include "engine/math3d/transform.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/lighting/irradiance_volumes.h"
#include "engine/world/objects/road_mgr.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_registry.h"
#include "engine/world/scene/scene_trigger.h"
#include "engine/world/scene/scn_file_data.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_services.h"
#include "heightmap_files.inc"
#include "tests/engine/world/render_stand_in.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

// Each test writes its files into a scratch folder that serves as the resource root, then loads
// them by relative path. The scene finds the resource file system through the global world
// services, so SetUp and TearDown have to publish and withdraw it around each test.
class SceneLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder + "/town");
        game::FileSystem::Res().Renew()->Init("", {{"os", "discrete", folder.c_str(), 0}});
        // Several tests add files to the folder between two loads of the same scene file, so reads
        // have to see the folder as it is now.
        resFiles.SetCacheEnabled(false);
        // The global service points at a member of this fixture and would dangle after the test if
        // TearDown did not clear it.
        GetWorldServices().resFileSystem = &resFiles;
    }
    void TearDown() override {
        // The scene goes first, while the resource file system is still published, so nothing it
        // does on its way out meets a null service.
        scene.reset();
        GetWorldServices().resFileSystem = nullptr;
        game::FileSystem::Res().Renew();
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder + "/" + name) << text; }
    // Binary mode keeps the bytes as given; text mode would change line-end bytes on Windows and
    // shift every offset after them.
    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The recorded text carries the level as a prefix, so callers pass just the message itself.
    bool HasError(const std::string& text) const { return log.Has(common::kLogLevelError, "[ERROR] " + text); }

    zubo::testing::EngineWideLog log;
    testing::RenderStandIn renderer;
    const std::string folder = zubo::testing::TempPath("scene-loading");
    game::ResFileSystem resFiles{game::FileSystem::Res()};
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

TEST_F(SceneLoadingTest, FilesTakeRisingIdsAndOnlyTheFirstSetsTheSettings) {
    Write("town/a.scn", R"(<Root><Scene><Global ContentPath="town/content"><BackgroudColor Color="255,10,20,30"/>)"
                        R"(</Global></Scene>)"
                        R"(<Triggers><trigger name="gate" pos="1,2,3"/></Triggers></Root>)");
    Write("town/b.scn", R"(<Root><Scene><Global><BackgroudColor Color="255,99,99,99"/></Global></Scene>)"
                        R"(<Triggers><trigger name="well" pos="1,2,3"/></Triggers></Root>)");
    // Starts at a value no load here gives, so the 0 expected below must have been written by the
    // call.
    uint32_t id = 99;
    SpaceNode* first = scene->LoadFromFile("town/a.scn", &id, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(first->GetParent(), scene->GetRoot());
    EXPECT_EQ(first->GetSceneFileId(), 0u);
    // The four numbers are alpha, red, green and blue: 255, 10, 20, 30 are FF, 0A, 14, 1E in
    // hexadecimal.
    EXPECT_EQ(scene->GetEnvironment().backgroundColor, 0xFF0A141Eu);
    EXPECT_EQ(scene->GetContentPath(), "town/content");

    // The translation sits in the fourth row of the matrix; this one moves the file by 10 along x
    // and 5 along z.
    Matrix placement = Matrix::Identity();
    placement.m[3][0] = 10.0f;
    placement.m[3][2] = 5.0f;
    ASSERT_NE(scene->LoadFromFile("town/b.scn", &id, &placement), nullptr);
    EXPECT_EQ(id, 1u);
    // The second file asks for 99,99,99, which would read 0xFF636363. The colour of the first file
    // has to stand.
    EXPECT_EQ(scene->GetEnvironment().backgroundColor, 0xFF0A141Eu);
    // Loading the same file again is a new entry with its own id, not a second reference to id 1.
    ASSERT_NE(scene->LoadFromFile("town/b.scn", &id, nullptr), nullptr);
    EXPECT_EQ(id, 2u);
    // The names as the resource file system normalises them.
    EXPECT_STREQ(scene->GetFileName(0), "town\\a.scn");
    EXPECT_STREQ(scene->GetFileName(2), "town\\b.scn");
    EXPECT_EQ(scene->GetFileName(3), nullptr);

    // One trigger a load, in load order, so the file loaded twice gives two of them.
    ASSERT_EQ(scene->GetTriggers().size(), 3u);
    EXPECT_EQ(*scene->GetTrigger(0)->GetPosition(), (Vector3{1, 2, 3}));
    // The placement is added to the position in the file: 1 + 10, 2 + 0 and 3 + 5. The next
    // trigger comes from the same file loaded without a placement and keeps 1, 2, 3.
    EXPECT_EQ(*scene->GetTrigger(1)->GetPosition(), (Vector3{11, 2, 8}));
    EXPECT_EQ(*scene->GetTrigger(2)->GetPosition(), (Vector3{1, 2, 3}));
}

TEST_F(SceneLoadingTest, TheRendererGetsThePathHashesOfTheFilesFolder) {
    Write("town/a.scn", "<Root><Scene/></Root>");
    ASSERT_NE(scene->LoadFromFile("town/a.scn", nullptr, nullptr), nullptr);
    const std::vector<uint32_t>& hashes = renderer.GetSceneContextExtra();
    // One folder combined with each of the twelve name suffixes gives twelve hashes, in the order
    // of the suffixes.
    ASSERT_EQ(hashes.size(), 12u);
    for (size_t i = 0; i < hashes.size(); ++i) {
        // The suffix follows the folder name directly; a separator would have to be part of the
        // suffix.
        const std::string text = "town" + scene->GetNameSuffixes()[i];
        uint32_t expected = 0;
        // Works out the hash independently with the library. The seed has to equal the engine's or
        // no entry would match.
        lmmh_x86_32(text.data(), static_cast<unsigned>(text.size()), 0x9747b28c, &expected);
        EXPECT_EQ(hashes[i], expected) << text;
    }
}

TEST_F(SceneLoadingTest, DataThatIsNotLoadedSceneDataAddsNothing) {
    EXPECT_EQ(scene->Load(nullptr, nullptr, nullptr), nullptr);
    EXPECT_TRUE(HasError("Scene::Load failed: invalid scene data!"));
    EXPECT_EQ(scene->LoadFromFile("town/missing.scn", nullptr, nullptr), nullptr);
    EXPECT_TRUE(HasError("Failed to create scene data!"));
    // The second argument of false creates the data without reading the file, so it is a valid
    // pointer that was never loaded. The test holds a reference to it and has to release it.
    ScnFileData* unloaded = ScnFileDataMgr::Instance().CreateRes("town/missing.scn", false);
    ASSERT_NE(unloaded, nullptr);
    EXPECT_EQ(scene->Load(unloaded, nullptr, nullptr), nullptr);
    unloaded->Release();
    // A file's root node is handed over once.
    Write("town/a.scn", "<Root><Scene/></Root>");
    ScnFileData* data = ScnFileDataMgr::Instance().CreateRes("town/a.scn", true);
    ASSERT_NE(data, nullptr);
    EXPECT_NE(scene->Load(data, nullptr, nullptr), nullptr);
    // The first Load took the root node out of the data, so the same object has nothing left to
    // add although it is still loaded.
    EXPECT_EQ(scene->Load(data, nullptr, nullptr), nullptr);
    data->Release();
    // Had a refused load taken an id, there would be a name at index 1.
    EXPECT_EQ(scene->GetFileName(1), nullptr);
}

TEST_F(SceneLoadingTest, SceneFileDataReportItsProgress) {
    Write("town/a.scn", "<Root><Scene/></Root>");
    Write("town/empty.scn", "<Root/>");
    // Each row is a file name, whether it loads and the progress afterwards. A file that parses
    // but has no Scene element fails just like a missing one.
    for (const auto& [name, loads, progress] :
         {std::tuple{"town/a.scn", true, ScnFileData::kProgressComplete}, std::tuple{"town/empty.scn", false, 0},
          std::tuple{"town/missing.scn", false, 0}}) {
        // Created unread, so the progress can be checked both before and after the explicit
        // SyncLoad().
        ScnFileData* data = ScnFileDataMgr::Instance().CreateRes(name, false);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetLoadProgress(), ScnFileData::kProgressComplete) << "a new data counts as complete";
        EXPECT_EQ(data->SyncLoad(), loads) << name;
        // A failed load drops the progress from complete to 0, so complete alone does not tell
        // that a load took place.
        EXPECT_EQ(data->GetLoadProgress(), progress) << name;
        data->Release();
    }
}

TEST_F(SceneLoadingTest, AFilesStatisticsComeFromATemporarySceneThatGoesAgain) {
    Write("town/a.scn", "<Root><Scene/></Root>");
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("Statistics"));
    // Taken before the dumps, so a temporary scene left in the registry, also after the missing
    // file, would show as a higher count.
    const int32_t scenes = SceneRegistry::Instance().GetSceneCount();
    SceneRegistry::Instance().DumpSceneFileStatistics("town/a.scn", *document.Get());
    SceneRegistry::Instance().DumpSceneFileStatistics("town/missing.scn", *document.Get());
    EXPECT_EQ(SceneRegistry::Instance().GetSceneCount(), scenes);
    // Two dumps but one child: the missing file leaves no element behind.
    EXPECT_EQ(document->GetChildCount(""), 1);
    std::string name;
    document->GetAttrString("SceneCol", "name", &name, "");
    EXPECT_EQ(name, "town\\a.scn");
}

TEST_F(SceneLoadingTest, TheFoldersIrradianceVolumesComeWithTheFile) {
    Write("town/a.scn", "<Root><Scene/></Root>");
    ASSERT_NE(scene->LoadFromFile("town/a.scn", nullptr, nullptr), nullptr);
    // Without a volume file in the folder the scene loads all the same and simply has no volumes;
    // the second load below differs by that one file.
    EXPECT_EQ(scene->GetIrradianceVolumes(), nullptr);
    EXPECT_EQ(scene->GetVolumeProbes(), nullptr);
    // A version-5 file of cell size 4 and no blocks.
    std::vector<uint8_t> volumes(88, 0);
    volumes[0] = 5;
    const float cellSize = 4.0f;
    // The cell size is copied in at byte 8 with memcpy, since the byte buffer cannot be written
    // through a float pointer without breaking the aliasing rules.
    std::memcpy(volumes.data() + 8, &cellSize, sizeof cellSize);
    std::filesystem::create_directories(folder + "/town/vol_gi");
    WriteBytes("town/vol_gi/vol_gi.iv", volumes);
    ASSERT_NE(scene->LoadFromFile("town/a.scn", nullptr, nullptr), nullptr);
    ASSERT_NE(scene->GetIrradianceVolumes(), nullptr);
    // A cell size of 4 is kept as its inverse, 1 / 4 = 0.25.
    EXPECT_EQ(scene->GetIrradianceVolumes()->GetInverseCellSize(), 0.25f);
    // The models' draws take the texture coordinate scale as their extent record.
    const render::VolumeProbeSet* probes = scene->GetVolumeProbes();
    ASSERT_NE(probes, nullptr);
    // The value is 1/128, a power of two that a float holds exactly, so comparing with == is
    // sound.
    EXPECT_EQ(probes->extent, (std::array<float, 3>{0.0078125f, 0.0078125f, 0.0078125f}));
}

TEST_F(SceneLoadingTest, TheFoldersRoadFileListsTheScenesRoads) {
    Write("town/a.scn", "<Root><Scene/></Root>");
    ASSERT_NE(scene->LoadFromFile("town/a.scn", nullptr, nullptr), nullptr);
    EXPECT_FALSE(scene->GetRoadMgr().IsEnabled());
    Write("town/road.scn", R"(<Root><RoadGroup><Road FilePath="town/r.bin" BoxMax="1,1,1"/></RoadGroup></Root>)");
    // The path is still a.scn: the road file is never named by the test and is found by its place
    // in the same folder. The earlier load from that folder shows the manager stays off without
    // it.
    ASSERT_NE(scene->LoadFromFile("town/a.scn", nullptr, nullptr), nullptr);
    EXPECT_TRUE(scene->GetRoadMgr().IsEnabled());
    EXPECT_EQ(scene->GetRoadMgr().GetDescriptors().size(), 1u);
}

TEST_F(SceneLoadingTest, HeightMapsReadTheirHalfFloats) {
    WriteBytes("town/h.bin", kTwoByThree);
    ASSERT_TRUE(scene->LoadSceneHeightmap("town/h.bin"));
    // Positions between samples are not interpolated: 1.9 and 2.2 fall to 1 and 2, and that sample
    // is returned as it is.
    EXPECT_EQ(scene->QuerySceneHeightmap(1.9f, 2.2f), 5.5f);
    EXPECT_EQ(scene->QuerySceneHeightmap(2.0f, 0.0f), 2.5f);
    EXPECT_EQ(scene->QuerySceneHeightmap(0.0f, 3.0f), 0.0f);
    EXPECT_EQ(scene->QuerySceneHeightmap(-1.0f, 0.0f), 0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values of 3e9 lie beyond a 32-bit integer, and converting them, NaN or infinity to one is
    // undefined in C++. The query has to sort them out before it makes an index, on either axis,
    // and answers 0.
    for (float outside : {nan, 3e9f, -3e9f, std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(scene->QuerySceneHeightmap(outside, 0.0f), 0.0f);
        EXPECT_EQ(scene->QuerySceneHeightmap(0.0f, outside), 0.0f);
    }
    // A missing file keeps the map.
    EXPECT_FALSE(scene->LoadSceneHeightmap("town/none.bin"));
    // Still the sample of the first file, read after the failed load.
    EXPECT_EQ(scene->QuerySceneHeightmap(1.0f, 0.0f), 1.5f);

    struct Case {
        const char* name;
        const std::vector<uint8_t>& bytes;
        bool loads;
        float x, z, sample;
    };
    // Files that are too short or have an unusable size are refused and expect 0. A file with
    // fewer samples than its size promises does load: the sample at x = 1 is there and gives 8,
    // while x = 2 lies past the data and gives 0.
    const Case cases[] = {{"short", kTooShort, false, 0, 0, 0},          {"nan", kNanWidth, false, 0, 0, 0},
                          {"infinite", kInfiniteHeight, false, 0, 0, 0}, {"few", kFewSamples, true, 1, 0, 8},
                          {"few_past", kFewSamples, true, 2, 0, 0},      {"wide", kWide, true, 0, 0, 9}};
    // All cases load into the same scene one after another, so each expectation also shows that
    // nothing of the map before it shines through.
    for (const Case& c : cases) {
        WriteBytes(std::string("town/") + c.name, c.bytes);
        EXPECT_EQ(scene->LoadSceneHeightmap((std::string("town/") + c.name).c_str()), c.loads) << c.name;
        EXPECT_EQ(scene->QuerySceneHeightmap(c.x, c.z), c.sample) << c.name;
        // An x this large is past the samples of every case, refused or loaded, and has to give 0.
        EXPECT_EQ(scene->QuerySceneHeightmap(65503.0f, 0.0f), 0.0f) << c.name;
    }
}

}  // namespace
}  // namespace zubo::world
