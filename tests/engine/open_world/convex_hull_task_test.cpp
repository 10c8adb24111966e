// Distant-object loading through the resource file system and a recording renderer: the files a name
// chooses, the materials, textures and light maps of both tree versions, the id tables and the local
// tables, and the busy word of every path, also for damaged, cut and byte-flipped files and for tasks
// run on threads of their own.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "distant_fixtures.inc"
#include "engine/open_world/convex_hull_task.h"
#include "engine/open_world/ow_lod_render_data.h"
#include "engine/math3d/matrix4.h"
#include "engine/render/camera_base.h"
#include "engine/render/i_material.h"
#include "tests/engine/open_world/distant_test_support.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::world {
namespace {

using testing::HullRenderer;

// Runs whole loads of distant objects and checks the files they open, the materials and textures
// they set, and how they end. The fixture writes id tables and tree files into a scratch folder, a
// task reads them through the shared OWLodRenderData, and the recording renderer keeps every
// technique, material and texture it is asked for. The progress word ties the steps together: 1
// before Load, -1 while it runs and 0 once it has ended, with or without a result. Tables must be
// loaded before the tasks that depend on them.
constexpr const char* kTextures = "100 tex\\t100.png\r\n\r\n105 t105.png\r\n5 five.png\r\n";
constexpr const char* kLightmaps = "7 lm\\seven.png\r\n";
// The words after the path are macro names and values in pairs. LIGHT has no value and is dropped,
// leaving FOG=ON, and the second line for id 3 loses to the first.
constexpr const char* kMaterials = "3 shader\\custom.zfx FOG ON LIGHT\r\n3 shader\\other.zfx\r\n";

class ConvexHullTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The id tables are left to WriteTables, because some tests need a load that finds no
        // tables.
        data->SetPath("ow");
        ASSERT_TRUE(data->Initialize());
    }
    // The id tables of the configuration.
    void WriteTables() {
        folder.Write("res_id_table.txt", kTextures);
        folder.Write("res_lightmap_id_table.txt", kLightmaps);
        folder.Write("res_material_id_table.txt", kMaterials);
        ASSERT_TRUE(data->LoadIdTables());
    }
    std::shared_ptr<ConvexHullTaskImp> Loaded(const std::string& name, bool detail = false) {
        auto task = ConvexHullTaskImp::Create(name, data, detail);
        // These checks are EXPECT and not ASSERT because a fatal assertion can only stand in a
        // function that returns void. The second one holds for failed loads too, so every test
        // that comes through here also checks that the task ends idle.
        EXPECT_EQ(task->GetProgress(), 1);
        task->Load();
        EXPECT_EQ(task->GetProgress(), 0);
        return task;
    }
    // The result is a reference into the node, so the task must be kept in a variable for as long
    // as the trees are used. A task without a result gives a static empty list, which turns a
    // failed load into a size mismatch instead of a null access.
    static const std::vector<AbtRenderTree>& Trees(const ConvexHullTaskImp& task) {
        static const std::vector<AbtRenderTree> kNone;
        return task.GetResult() != nullptr ? task.GetResult()->GetLoadedTrees() : kNone;
    }

    // Must stay ahead of data: members are destroyed in reverse order, so the renderer that owns
    // the materials outlives the tables that refer to them.
    HullRenderer renderer;
    testing::DistantFolder folder;
    std::shared_ptr<OWLodRenderData> data = std::make_shared<OWLodRenderData>();
};

TEST_F(ConvexHullTaskTest, TheNameUpToItsFirstUnderscoreChoosesTheFile) {
    // Only the part before the first underscore counts, so tower_12_3 gives tower plus _lod or
    // _detail. A name without an underscore is taken whole.
    EXPECT_EQ(ConvexHullTaskImp::FileName("tower_12_3", false), "tower_lod");
    EXPECT_EQ(ConvexHullTaskImp::FileName("tower_12_3", true), "tower_detail");
    EXPECT_EQ(ConvexHullTaskImp::FileName("tower", false), "tower_lod");
    WriteTables();
    folder.Write("tower_lod.abts", kVersion2);
    const auto task = Loaded("tower_12_3");
    ASSERT_NE(task->GetResult(), nullptr);
    EXPECT_EQ(task->GetResult()->GetLoadedTrees().size(), 2u);
    EXPECT_EQ(std::string(task->GetName().c_str()), "ConvexHullTask");
    EXPECT_EQ(std::string(ConvexHullTaskImp::Create("tower_12_3", data, true)->GetName().c_str()), "ConvexHullTask");
}

TEST_F(ConvexHullTaskTest, AMissingFileIsLoggedAndLeavesNoResult) {
    // The detail flag shows in the logged name, which carries the folder but no extension.
    const auto task = Loaded("tower_12_3", true);
    EXPECT_EQ(task->GetResult(), nullptr);
    EXPECT_TRUE(folder.files.log.Has(0, "ConvexHullTask node \"ow\\tower_detail\" is not found!"));
}

TEST_F(ConvexHullTaskTest, VersionTwoMasksFillTheirSlotsFromTheTables) {
    WriteTables();
    folder.Write("tower_lod.abts", kVersion2);
    const auto task = Loaded("tower_12_3");
    const auto& trees = Trees(*task);
    ASSERT_EQ(trees.size(), 2u);
    render::IMaterial* first = trees[0].material.get();
    // A material from the id table is not used directly: each tree gets an instance of it, so its
    // textures and vectors stay apart from those of other trees.
    EXPECT_STREQ(first->GetName(), "instance of shader\\custom.zfx::OpenWorldTech FOG=ON");
    // Mask 33: base + 0 into slot 1 and base + 5 into slot 4; light-map mask 33 with ids 7 and 9: slots 32
    // and 5, id 9 having no path.
    const std::map<uint32_t, std::string> slots = {
        {1, "tex\\t100.png"}, {4, "ow\\t105.png"}, {32, "lm\\seven.png"}, {5, "textures\\green_base.png"}};
    // 33 is 1 + 32, so bits 0 and 5 are set. Texture ids are the base plus the bit number, 100 and
    // 105. Light-map ids are taken from the list in the order of the set bits: bit 0 takes the
    // first id, 7, for slot 32, and bit 5 takes the second, 9, for slot 5.
    EXPECT_EQ(HullRenderer::Slots(first), slots);
    // The cast holds because HullRenderer makes no other kind of material.
    auto* kept = static_cast<render::stand_in::StandInMaterial*>(first);
    EXPECT_EQ(kept->floatArrays["baseLightMapScale_params"], (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(kept->floatArrays["LightMapScale"], (std::vector<float>{1.0f, 0.5f, 0.25f, 0.125f}));
    auto* second = static_cast<render::stand_in::StandInMaterial*>(trees[1].material.get());
    // The offset is stored as three integers in the tree header and reaches the shader as four
    // floats, with 0 in the last place.
    EXPECT_EQ(second->floatArrays["posOffset_params"], (std::vector<float>{1, -2, 3, 0}));
    // Texture id 200 has no path: nothing is loaded for it.
    EXPECT_TRUE(HullRenderer::Slots(second).empty());
}

TEST_F(ConvexHullTaskTest, TablesTakePathsAsTheyAreOrInTheFolderAndTheFirstMaterialOfAnId) {
    WriteTables();
    // A path with a folder in it is used as written, while a bare file name is looked up in the ow
    // folder.
    EXPECT_EQ(data->GetTexturePath(100), "tex\\t100.png");
    EXPECT_EQ(data->GetTexturePath(105), "ow\\t105.png");
    // The two tables treat an unknown id differently: a texture gets an empty path and is skipped,
    // while a light map falls back to the green base texture.
    EXPECT_EQ(data->GetTexturePath(106), "");
    EXPECT_EQ(data->GetLightmapPath(7), "lm\\seven.png");
    EXPECT_EQ(data->GetLightmapPath(9), "textures\\green_base.png");
    ASSERT_NE(data->GetMaterial(3), nullptr);
    EXPECT_STREQ(data->GetMaterial(3)->GetName(), "shader\\custom.zfx::OpenWorldTech FOG=ON");
    EXPECT_EQ(data->GetMaterial(4), nullptr);
    folder.Write("res_material_id_table.txt", std::string("8 shader\\missing.zfx A B\r\n9 shader\\late.zfx\r\n"));
    // The renderer refuses any effect with missing in its path. That ends the whole load of the
    // tables, so id 9 on the line after it is never reached.
    EXPECT_FALSE(data->LoadIdTables());
    EXPECT_EQ(folder.files.log.Count("shader\\missing.zfx"), 1u);
    EXPECT_EQ(data->GetMaterial(9), nullptr);
}

TEST_F(ConvexHullTaskTest, VersionOneTreesTakeTheSharedMaterialOfTheirKindAndTheirOwnFiles) {
    WriteTables();
    folder.Write("tower_lod.abts", kVersion1);
    const auto task = Loaded("tower");
    const auto& trees = Trees(*task);
    // Version 1 files name no material, so the choice falls to the kind of tree: blended with a
    // light map, merged with a light map, or plain.
    ASSERT_EQ(trees.size(), 3u);
    EXPECT_STREQ(trees[0].material->GetName(),
                 "instance of shader\\openworldmesh_alpha.zfx::OpenWorldTech_alpha ENABLE_DETAIL=TRUE");
    EXPECT_STREQ(trees[1].material->GetName(),
                 "instance of shader\\openworldmesh.zfx::OpenWorldTech ENABLE_DETAIL=TRUE");
    EXPECT_STREQ(trees[2].material->GetName(), "instance of shader\\openworldmesh.zfx::OpenWorldTech");
    // Texture id 5 comes from the global table, while the light map is named after the tree file
    // itself.
    EXPECT_EQ(HullRenderer::Slots(trees[0].material.get()),
              (std::map<uint32_t, std::string>{{1, "ow\\five.png"}, {5, "ow\\tower_lod_alpha_lightmap.png"}}));
    // This tree uses the merged texture of the folder and has no light map of its own, so slot 5
    // takes the green base.
    EXPECT_EQ(HullRenderer::Slots(trees[1].material.get()),
              (std::map<uint32_t, std::string>{{1, "ow\\merge.png"}, {5, "textures\\green_base.png"}}));
    // A plain tree takes the texture named after its file and leaves slot 5 unset.
    EXPECT_EQ(HullRenderer::Slots(trees[2].material.get()),
              (std::map<uint32_t, std::string>{{1, "ow\\tower_lod.png"}}));
    auto* alpha = static_cast<render::stand_in::StandInMaterial*>(trees[0].material.get());
    // The record holds three scale values; the fourth is filled with 1.
    EXPECT_EQ(alpha->floatArrays["lightscale_params"], (std::vector<float>{0.5f, 0.25f, 2.0f, 1.0f}));
}

TEST_F(ConvexHullTaskTest, LocalTablesNameTheTexturesAndMaterialOfTheirFile) {
    // WriteTables is not called, so everything found here must come from the tables whose names
    // start with hut_lod.
    folder.Write("hut_lod.abts", kLocalTables);
    folder.Write("hut_lod_localtex_table.txt", std::string("40 local.png\r\n"));
    folder.Write("hut_lod_locallightmap_table.txt", std::string("2 lm\\local2.png\r\n"));
    folder.Write("hut_lod_localmaterial_table.txt", std::string("6 shader\\local.zfx DETAIL 1\r\n"));
    const auto task = Loaded("hut_1");
    const auto& trees = Trees(*task);
    ASSERT_EQ(trees.size(), 1u);
    // Unlike a material of the global table, a local one is set on the tree directly, so its name
    // lacks the instance prefix.
    EXPECT_STREQ(trees[0].material->GetName(), "shader\\local.zfx::OpenWorldTech DETAIL=1");
    EXPECT_EQ(HullRenderer::Slots(trees[0].material.get()),
              (std::map<uint32_t, std::string>{{1, "ow\\local.png"}, {32, "lm\\local2.png"}}));
}

// Every way a load can fail ends it with the busy word 0 and no result, logged.
TEST_F(ConvexHullTaskTest, FailedLoadsEndIdleWithoutAResult) {
    // The same file is overwritten for every damaged sample, and the log gathers one line for
    // each, which is what the count after the loop relies on.
    for (const auto& [name, bytes] : kDamagedAbts) {
        folder.Write("tower_lod.abts", bytes);
        const auto task = Loaded("tower");
        EXPECT_EQ(task->GetResult(), nullptr) << name;
    }
    EXPECT_EQ(folder.files.log.Count("abts file error!"), kDamagedAbts.size());
    // Material 3 is in no table yet.
    folder.Write("tower_lod.abts", kVersion2);
    // The file itself is sound now; the load fails because SetUp loads no tables and material 3
    // can't be found.
    EXPECT_EQ(Loaded("tower")->GetResult(), nullptr);
    EXPECT_EQ(folder.files.log.Count("material 3"), 1u);
    folder.Write("hut_lod.abts", kLocalTables);
    folder.Write("hut_lod_localtex_table.txt", std::string("40 local.png\r\n"));
    folder.Write("hut_lod_localmaterial_table.txt", std::string("6 shader\\missing_local.zfx\r\n"));
    EXPECT_EQ(Loaded("hut")->GetResult(), nullptr);
    EXPECT_EQ(folder.files.log.Count("shader\\missing_local.zfx"), 1u);
    // Another version: a node without trees.
    std::vector<uint8_t> other = kVersion2;
    // The version is in the first byte. An unfamiliar one is not treated as damage, so the task
    // still hands over a node, only an empty one.
    other[0] = 7;
    folder.Write("tower_lod.abts", other);
    const auto task = Loaded("tower");
    ASSERT_NE(task->GetResult(), nullptr);
    EXPECT_EQ(task->GetResult()->GetLoadedTrees().size(), 0u);
}

// Cut and byte-flipped files through the whole load and the node's preparation and culling.
TEST_F(ConvexHullTaskTest, CutAndFlippedFilesEndIdle) {
    WriteTables();
    // The fixture has no device, and Prepare needs one to make its buffers.
    zubo::testing::RecordingDevice device;
    render::CameraBase camera{render::DepthRange::MinusOneToOne, nullptr};
    camera.SetPerspective(90.0f, 1.0f, 1.0f, 10000.0f);
    Matrix at = Matrix::Identity();
    at.SetTranslation({0.0f, 0.0f, -60.0f});
    camera.SetWorldMatrix(at);
    // The fixed seed gives the same files in every run, so a failing round can be repeated.
    std::mt19937 random(19191);
    std::vector<std::vector<uint8_t>> files;
    // Every seventh length from the empty file upwards.
    for (size_t size = 0; size < kVersion2.size(); size += 7)
        files.emplace_back(kVersion2.begin(), kVersion2.begin() + static_cast<std::ptrdiff_t>(size));
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = round % 2 == 0 ? kVersion2 : kVersion1;
        // One to three bytes are replaced in each round. A replacement may equal the old byte or
        // hit the same place twice, so some files stay intact.
        for (int flips = 1 + round % 3; flips > 0; --flips)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        files.push_back(std::move(bytes));
    }
    for (const auto& bytes : files) {
        folder.Write("tower_detail.abts", bytes);
        folder.Write("tower_detail.pre", kPre);
        const auto task = Loaded("tower", true);
        // No outcome is expected here, since a changed file may still be readable. The test asks
        // only that the load ends idle and that a node, if there is one, survives preparation and
        // culling.
        if (const auto& node = task->GetResult()) {
            node->Prepare();
            node->Cull(camera.GetFrustum(), {});
            node->Cull(camera.GetFrustum(), {10, 20});
        }
    }
}

TEST_F(ConvexHullTaskTest, TheBusyWordIsMinusOneWhileTheLoadRuns) {
    WriteTables();
    folder.Write("tower_lod.abts", kVersion2);
    auto task = ConvexHullTaskImp::Create("tower", data, false);
    // Starts at a value the running load never shows, so the check fails if no texture was loaded
    // and the hook never ran.
    int32_t during = 1;
    renderer.duringTextureLoad = [&] { during = task->GetProgress(); };
    task->Load();
    // The hook refers to local variables of this test, and the renderer outlives them.
    renderer.duringTextureLoad = nullptr;
    EXPECT_EQ(during, -1);
    EXPECT_EQ(task->GetProgress(), 0);
}

// Tasks loaded on threads of their own while the main thread waits on their busy words, as the loader's
// workers and the open-world system do.
TEST_F(ConvexHullTaskTest, TasksOnWorkerThreadsHandTheirResultsOver) {
    // All tasks share data, so its tables are filled before any thread starts.
    WriteTables();
    folder.Write("tower_lod.abts", kVersion2);
    folder.Write("hut_lod.abts", kVersion1);
    std::vector<std::shared_ptr<ConvexHullTaskImp>> tasks;
    // Even tasks load the version 2 file with 2 trees, odd ones the version 1 file with 3.
    for (int i = 0; i < 8; ++i)
        tasks.push_back(ConvexHullTaskImp::Create(i % 2 == 0 ? "tower_1" : "hut_2", data, false));
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&tasks, w] {
            // Worker w takes tasks w and w + 4, so no task is loaded twice. The vector itself no
            // longer changes once the threads run, which lets them read it without a lock.
            for (size_t i = static_cast<size_t>(w); i < tasks.size(); i += 4)
                tasks[i]->Load();
        });
    }
    for (const auto& task : tasks) {
        // The progress word is the only signal between the threads: the result may be read once it
        // is 0, because Load has to store the result first.
        while (task->GetProgress() != 0)
            std::this_thread::yield();
        ASSERT_NE(task->GetResult(), nullptr);
        EXPECT_EQ(task->GetResult()->GetLoadedTrees().size(), task->GetObjectName() == "tower_1" ? 2u : 3u);
    }
    for (std::thread& worker : workers)
        worker.join();
}

}  // namespace
}  // namespace zubo::world
