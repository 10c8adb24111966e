// A scene's open-world system over a stand-in scene: the configuration it takes and refuses, the quad-tree
// cells around viewer 0 and their cover states, the chunks the near terrain covers, the moved flag, patch
// and distant-object loads on the real asynchronous loader's worker (withdrawn while queued, taken over
// once done) and the detail and LOD versions the name sets ask for. Patch meshes are written by the
// ".qtm" writer, distant objects are Python's (distant_fixtures.inc).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <map>
#include <set>
#include <thread>

#include "distant_fixtures.inc"
#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/math3d/matrix4.h"
#include "engine/open_world/convex_hull_node.h"
#include "engine/open_world/convex_hull_task.h"
#include "engine/open_world/open_world_lod_task.h"
#include "engine/open_world/ow_lod_render_data.h"
#include "engine/open_world/qtm_file.h"
#include "engine/render/camera_base.h"
#include "engine/render/render_context.h"
#include "engine/world/objects/open_world_lod_system.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/open_world/distant_test_support.h"
#include "tests/engine/world/scene_description_fixture.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::world {
namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;

// The scene as the system asks it: a camera, viewer 0, streamed cells of a size and the loaded areas.
class StandInScene final : public IOpenWorldScene {
public:
    StandInScene() {
        camera.SetPerspective(90.0f, 1.0f, 1.0f, 100000.0f);
        LookDown({0.0f, 0.0f, 0.0f});
    }
    // The camera high above the point, looking down on everything around it.
    void LookDown(const Vector3& at) {
        Matrix placed = Matrix::Identity();
        placed.m[1][1] = 0.0f;
        placed.m[1][2] = 1.0f;
        placed.m[2][1] = -1.0f;
        placed.m[2][2] = 0.0f;
        placed.SetTranslation({at.x, at.y + 2000.0f, at.z});
        camera.SetWorldMatrix(placed);
    }
    const math3d::Frustum* GetCameraFrustum() override { return hasCamera ? &camera.GetFrustum() : nullptr; }
    Vector3 GetViewerPosition() override { return viewer; }
    bool CollectLoadedCells(const Vector3& position, int32_t radius, Cells& offsets) override {
        if (!streamed)
            return false;
        const int32_t cx = static_cast<int32_t>(std::floor(position.x / cellSize + 0.5f));
        const int32_t cz = static_cast<int32_t>(std::floor(position.z / cellSize + 0.5f));
        for (const auto& [x, z] : loadedCells) {
            if (std::abs(x - cx) <= radius && std::abs(z - cz) <= radius)
                offsets.emplace_back(x - cx, z - cz);
        }
        return true;
    }
    void SetViewerRange(float range) override { ranges.push_back(range); }
    bool IsAreaLoaded(const std::string& name) override { return loadedAreas.count(name) != 0; }
    int32_t FindVisibilityIndex(const std::string&) override { return -1; }
    bool IsIndexVisible(int32_t) override { return true; }
    std::string GetRegionName(const Vector3&) override { return region; }

    render::CameraBase camera{render::DepthRange::MinusOneToOne, nullptr};
    bool hasCamera = true;
    Vector3 viewer{0.0f, 0.0f, 0.0f};
    bool streamed = true;
    float cellSize = 16.0f;
    Cells loadedCells;
    std::vector<float> ranges;
    std::set<std::string> loadedAreas;
    std::string region;
};

struct Releaser {
    void operator()(OpenWorldLodSystem* system) const { system->Release(); }
};

class OpenWorldLodSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetWorldSwitches().openWorldLod = true;
        SetEngineInterface(EngineInterface::kAsyncLoader, static_cast<game::IAsyncLoader*>(&loader));
    }
    void TearDown() override {
        system.reset();
        loader.Stop();
        SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
        GetWorldSwitches().openWorldLod = false;
    }
    // A system configured by the element's attributes.
    OpenWorldLodSystem& Configured(const std::string& attributes) {
        testing::DescriptionDoc doc;
        EXPECT_TRUE(doc.Load("<OpenWorld FilePath=\"ow\" " + attributes + "/>", false));
        system->LoadConfig(doc.Root());
        return *system;
    }
    // Updates, running the renderer's preparation between frames, until nothing is pending.
    void Settle() {
        for (int i = 0; i < 5000; ++i) {
            system->Update();
            renderer.PrepareQueued();
            if (system->GetPendingPatches().empty() && system->GetPendingHulls(false).empty() &&
                system->GetPendingHulls(true).empty())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        system->Update();
        renderer.PrepareQueued();
        system->Update();
    }
    const VisibleLodNode* Entry(const LodNodeKey& key) const {
        for (const VisibleLodNode& entry : system->GetVisibleList()) {
            if (entry.key == key)
                return &entry;
        }
        return nullptr;
    }
    // A patch of the deepest level of two chunks a side, one part a chunk.
    static std::vector<uint8_t> Patch() {
        QtmMesh mesh;
        mesh.header = {1, 3, 12, 20, 4, {1.0f, 1.0f, 1.0f}};
        for (uint16_t chunk = 0; chunk < 4; ++chunk)
            mesh.parts.push_back({chunk, 3u * chunk, 3, {0.0f, 0.0f, 0.0f}, {5000.0f, 1.0f, 5000.0f}});
        mesh.vertices.resize(3);
        for (int i = 0; i < 12; ++i)
            mesh.indices.push_back(static_cast<uint16_t>(i % 3));
        return WriteQtmFile(mesh);
    }

    testing::HullRenderer renderer;
    zubo::testing::RecordingDevice device;
    testing::DistantFolder folder;
    game::AsyncLoader loader;
    StandInScene scene;
    std::unique_ptr<OpenWorldLodSystem, Releaser> system{new OpenWorldLodSystem(scene)};
};

TEST_F(OpenWorldLodSystemTest, TheConfigurationGivesTheDepthAndRangesAndRefusesWhatCannotBeBuilt) {
    struct Row {
        const char* attributes;
        bool option;
        bool on;
        uint32_t depth;
        const char* logged;
    };
    const std::string longPath(256, 'p');
    const std::vector<Row> table = {
        {"PatchChunkNum=\"4\" MaxChunkNumOneSide=\"64\" ChunkSize=\"16\" LodNum=\"2\"", false, false, 0, nullptr},
        // 4 · 2^5 = 128 is the first span beyond 64 chunks.
        {"PatchChunkNum=\"4\" MaxChunkNumOneSide=\"64\" ChunkSize=\"16\" LodNum=\"2\"", true, true, 6, nullptr},
        {"PatchChunkNum=\"8\" MaxChunkNumOneSide=\"4\" ChunkSize=\"16\"", true, true, 1, nullptr},
        {"PatchChunkNum=\"1\" MaxChunkNumOneSide=\"65535\" ChunkSize=\"16\"", true, true, 17, nullptr},
        {"PatchChunkNum=\"1\" MaxChunkNumOneSide=\"65536\" ChunkSize=\"16\"", true, false, 0,
         "MaxChunkNumOneSide 65536 is refused"},
        {"PatchChunkNum=\"16\" MaxChunkNumOneSide=\"4294967295\"", true, false, 0, "MaxChunkNumOneSide 4294967295"},
        {"MaxChunkNumOneSide=\"64\"", true, false, 0, "PatchChunkNum 0 is refused"},
        {"PatchChunkNum=\"17\" MaxChunkNumOneSide=\"64\"", true, false, 0, "PatchChunkNum 17 is refused"},
        {"PatchChunkNum=\"-3\" MaxChunkNumOneSide=\"64\"", true, false, 0, "PatchChunkNum -3 is refused"},
    };
    for (const Row& row : table) {
        GetWorldSwitches().openWorldLod = row.option;
        folder.files.log.Clear();
        OpenWorldLodSystem& lod = Configured(row.attributes);
        EXPECT_EQ(lod.IsOn(), row.on) << row.attributes;
        if (row.on) {
            EXPECT_EQ(lod.GetDepth(), row.depth) << row.attributes;
        }
        if (row.logged != nullptr) {
            EXPECT_EQ(folder.files.log.Count(row.logged), 1u) << row.attributes;
        } else {
            EXPECT_TRUE(folder.files.log.Texts().empty()) << row.attributes;
        }
        if (!row.on) {
            EXPECT_EQ(lod.GetVisibleRange(), 0.0f) << row.attributes;
        }
    }
    GetWorldSwitches().openWorldLod = true;
    OpenWorldLodSystem& lod = Configured(
        "PatchChunkNum=\"4\" MaxChunkNumOneSide=\"64\" ChunkSize=\"16\" LodNum=\"2\" ConvexHullRange=\"50\"");
    EXPECT_EQ(lod.GetVisibleRange(), 48.0f) << "three chunks by default";
    EXPECT_EQ(lod.GetLodDistance(), 4 * 16 * 2 + 48.0f);
    EXPECT_EQ(lod.ClampViewRange(5000.0f), 48.0f);
    EXPECT_EQ(lod.GetAreaRadius(), lod.GetLodDistance());
    EXPECT_EQ(lod.GetConvexHullRange(), 50.0f);
    // A folder path of 255 characters fits, one of 256 does not.
    testing::DescriptionDoc doc;
    ASSERT_TRUE(doc.Load("<OpenWorld FilePath=\"" + longPath + "\" PatchChunkNum=\"1\"/>", false));
    lod.LoadConfig(doc.Root());
    EXPECT_FALSE(lod.IsOn());
    EXPECT_EQ(folder.files.log.Count("FilePath of 256 characters is refused"), 1u);
    ASSERT_TRUE(doc.Load("<OpenWorld FilePath=\"" + longPath.substr(1) + "\" PatchChunkNum=\"1\"/>", false));
    lod.LoadConfig(doc.Root());
    EXPECT_TRUE(lod.IsOn());
    testing::DescriptionDoc empty;
    ASSERT_TRUE(empty.Load("<OpenWorld PatchChunkNum=\"1\"/>", false));
    lod.LoadConfig(empty.Root());
    EXPECT_FALSE(lod.IsOn()) << "without a folder, silently";
}

TEST_F(OpenWorldLodSystemTest, CellsKeysAndTheLevelsShownAroundTheViewer) {
    // Two chunks of 16 a patch side, eight patches a world side: cells of 32 at depth 3, of 64 at depth 2.
    OpenWorldLodSystem& lod = Configured("PatchChunkNum=\"2\" MaxChunkNumOneSide=\"8\" ChunkSize=\"16\" LodNum=\"3\"");
    ASSERT_EQ(lod.GetDepth(), 4u);
    EXPECT_EQ(lod.CellOf({0.0f, 0.0f, 0.0f}, 3), (LodNodeKey{4, 4, 3}));
    EXPECT_EQ(lod.CellOf({-128.0f, 0.0f, 127.9f}, 3), (LodNodeKey{0, 7, 3}));
    EXPECT_EQ(lod.CellOf({0.0f, 0.0f, 0.0f}, 2), (LodNodeKey{2, 2, 2}));
    EXPECT_FALSE(lod.CellOf({3.4e38f, 0.0f, 0.0f}, 3)) << "beyond the integers";
    EXPECT_FALSE(lod.CellOf({0.0f, 0.0f, 0.0f}, 4)) << "below the deepest level";
    // The upper bound is inclusive.
    EXPECT_TRUE(lod.IsValidKey({8, 8, 3}));
    EXPECT_FALSE(lod.IsValidKey({9, 0, 3}));
    EXPECT_FALSE(lod.IsValidKey({-1, 0, 3}));
    EXPECT_FALSE(lod.IsValidKey({0, -1, 3}));
    // Keys of the same depth stay apart however far their columns and rows reach.
    std::map<LodNodeKey, int> keys = {{{1, 0, 13}, 1}, {{0, 4096, 13}, 2}, {{4096, 0, 13}, 3}, {{0, 1, 13}, 4}};
    EXPECT_EQ(keys.size(), 4u);

    // LodNum 3: only levels 0 and 1, the finer first, each cell's nine neighbours in their order.
    lod.ComputeVisibleNodes({0.0f, 0.0f, 0.0f});
    const auto& visible = lod.GetVisibleList();
    ASSERT_EQ(visible.size(), 18u);
    const std::vector<LodNodeKey> firstRow = {{3, 5, 3}, {4, 5, 3}, {5, 5, 3}, {3, 4, 3}, {4, 4, 3}};
    for (size_t i = 0; i < firstRow.size(); ++i)
        EXPECT_EQ(visible[i].key, firstRow[i]) << i;
    std::set<int32_t> depths;
    for (const VisibleLodNode& entry : visible)
        depths.insert(entry.key.depth);
    EXPECT_EQ(depths, (std::set<int32_t>{2, 3}));
    // At the world's corner the neighbours beyond it are left out.
    Configured("PatchChunkNum=\"2\" MaxChunkNumOneSide=\"8\" ChunkSize=\"16\" LodNum=\"1\"");
    lod.ComputeVisibleNodes({-127.0f, 0.0f, -127.0f});
    EXPECT_EQ(lod.GetVisibleList().size(), 4u);
    // A chunk size of 0 has no cells.
    Configured("PatchChunkNum=\"2\" MaxChunkNumOneSide=\"8\" LodNum=\"2\"");
    lod.ComputeVisibleNodes({0.0f, 0.0f, 0.0f});
    lod.MarkNearTerrainChunks({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(lod.GetVisibleList().empty());
}

TEST_F(OpenWorldLodSystemTest, TheMovedFlagAndTheRecordedPosition) {
    OpenWorldLodSystem& lod = Configured("PatchChunkNum=\"2\" MaxChunkNumOneSide=\"8\" ChunkSize=\"16\" LodNum=\"1\"");
    const std::vector<std::pair<Vector3, bool>> steps = {{{19.0f, 0.0f, 0.0f}, false},
                                                         {{21.0f, 0.0f, 0.0f}, true},
                                                         {{21.0f, 19.0f, 0.0f}, false},
                                                         {{21.0f, 19.0f, 0.0f}, false},
                                                         {{21.0f, 0.0f, -21.0f}, true}};
    for (const auto& [at, moved] : steps) {
        scene.viewer = at;
        lod.Update();
        EXPECT_EQ(lod.IsMoved(), moved) << at.x << " " << at.y << " " << at.z;
    }
    EXPECT_TRUE(lod.TakeChange());
    EXPECT_FALSE(lod.TakeChange()) << "once for each change";
    // Without a camera the update stops after taking over finished loads.
    scene.hasCamera = false;
    scene.viewer = {500.0f, 0.0f, 0.0f};
    lod.Update();
    EXPECT_FALSE(lod.TakeChange());
}

// A coarse patch whose four children are loaded and prepared is not drawn; with three of them, only the
// quarter of the fourth is. A child whose opaque file has another version has no node and does not count.
TEST_F(OpenWorldLodSystemTest, CoarsePatchesGiveWayToTheirLoadedChildren) {
    OpenWorldLodSystem& lod = Configured("PatchChunkNum=\"2\" MaxChunkNumOneSide=\"8\" ChunkSize=\"16\" LodNum=\"2\"");
    scene.streamed = false;
    for (int32_t x = 1; x <= 5; ++x) {
        for (int32_t y = 1; y <= 5; ++y) {
            folder.Write("3_" + std::to_string(x) + "_" + std::to_string(y) + ".qtm", Patch());
            folder.Write("2_" + std::to_string(x) + "_" + std::to_string(y) + ".qtm", Patch());
        }
    }
    std::vector<uint8_t> otherVersion = Patch();
    otherVersion[0] = 2;
    folder.Write("3_5_5.qtm", otherVersion);
    loader.Start(nullptr);
    Settle();
    ASSERT_EQ(lod.GetLoadedPatches().size(), 18u);
    EXPECT_EQ(lod.GetLoadedPatches().at({5, 5, 3}), nullptr);
    const VisibleLodNode* centre = Entry({2, 2, 2});
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->state, CoverState::kUncovered);
    EXPECT_EQ(centre->mask, CoverMask().set(0).set(1).set(2));
    // The cell west of it has its children (3, 4) and (3, 5) shown: bits 1 and 3.
    const VisibleLodNode* west = Entry({1, 2, 2});
    ASSERT_NE(west, nullptr);
    EXPECT_EQ(west->state, CoverState::kUncovered);
    EXPECT_EQ(west->mask, CoverMask().set(1).set(3));
    EXPECT_EQ(Entry({3, 3, 2})->state, CoverState::kWhole) << "no child of it is shown";
    EXPECT_EQ(lod.GetLoadedPatches().at({3, 3, 2})->GetState(), CoverState::kWhole);
    folder.Write("3_5_5.qtm", Patch());
    // Away and back: (5, 5) is asked again and now loads.
    scene.viewer = {1000.0f, 0.0f, 1000.0f};
    lod.Update();
    EXPECT_EQ(lod.GetLoadedPatches().count({5, 5, 3}), 0u);
    scene.viewer = {0.0f, 0.0f, 0.0f};
    Settle();
    EXPECT_EQ(Entry({2, 2, 2})->state, CoverState::kNothing);
    EXPECT_EQ(Entry({2, 2, 2})->mask.count(), 4u);
    // Drawn: the deepest patches whole, and the coarse ones that are not fully covered.
    testing::RecordingSink sink;
    lod.SetSortWords(3, 4);
    lod.Render(sink);
    EXPECT_FALSE(sink.submitted.empty());
    for (const render::RenderContext* context : sink.submitted)
        EXPECT_EQ(context->GetSortKeys(), (std::array<uint32_t, 2>{3, 4}));
    const auto& drawn = lod.GetPatchRenderList();
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                            [](const QuadTreeLodNode* node) { return node->GetState() == CoverState::kNothing; }),
              1);
    // Off, nothing is drawn and nothing is let go.
    lod.SetOn(false);
    testing::RecordingSink off;
    lod.Render(off);
    EXPECT_TRUE(off.submitted.empty());
    EXPECT_EQ(lod.GetLoadedPatches().size(), 18u);
}

// Four chunks a patch side, chunks of 10, the near terrain five cells wide around the viewer.
TEST_F(OpenWorldLodSystemTest, TheNearTerrainCoversTheChunksOfTheDeepestPatches) {
    OpenWorldLodSystem& lod = Configured("PatchChunkNum=\"4\" MaxChunkNumOneSide=\"16\" ChunkSize=\"10\" LodNum=\"1\"");
    ASSERT_EQ(lod.GetDepth(), 4u);
    scene.cellSize = 10.0f;
    // The viewer's chunk is 18 of the open-world grid: patch 4 (chunks 16 to 19) lies inside the square.
    const Vector3 viewer{20.0f, 0.0f, 20.0f};
    for (int32_t x = 0; x <= 4; ++x) {
        for (int32_t z = 0; z <= 4; ++z)
            scene.loadedCells.emplace_back(x, z);
    }
    lod.ComputeVisibleNodes(viewer);
    lod.MarkNearTerrainChunks(viewer);
    EXPECT_EQ(scene.ranges, std::vector<float>{30.0f});
    ASSERT_NE(Entry({4, 4, 3}), nullptr);
    EXPECT_EQ(Entry({4, 4, 3})->state, CoverState::kNothing);
    EXPECT_EQ(Entry({4, 4, 3})->mask.count(), 16u);
    // Its neighbour to the east has only its column 0 covered.
    EXPECT_EQ(Entry({5, 4, 3})->state, CoverState::kUncovered);
    EXPECT_EQ(Entry({5, 4, 3})->mask, CoverMask().set(0).set(4).set(8).set(12));
    EXPECT_EQ(Entry({4, 5, 3})->state, CoverState::kUncovered);
    EXPECT_EQ(Entry({5, 5, 3})->mask, CoverMask().set(0));
    EXPECT_EQ(Entry({3, 3, 3})->state, CoverState::kWhole);
    // Six cells loaded: chunks 16 to 18 of rows 16 and 17 of patch (4, 4).
    scene.loadedCells = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    lod.ComputeVisibleNodes(viewer);
    lod.MarkNearTerrainChunks(viewer);
    EXPECT_EQ(Entry({4, 4, 3})->state, CoverState::kUncovered);
    EXPECT_EQ(Entry({4, 4, 3})->mask, CoverMask().set(0).set(1).set(2).set(4).set(5).set(6));
    // A scene that streams no cells covers nothing.
    scene.streamed = false;
    lod.ComputeVisibleNodes(viewer);
    lod.MarkNearTerrainChunks(viewer);
    EXPECT_EQ(Entry({4, 4, 3})->state, CoverState::kWhole);
}

TEST_F(OpenWorldLodSystemTest, AKeyThatLeavesWhileItsTaskIsQueuedIsWithdrawnAndNeverLoads) {
    OpenWorldLodSystem& lod = Configured("PatchChunkNum=\"2\" MaxChunkNumOneSide=\"8\" ChunkSize=\"16\" LodNum=\"1\"");
    folder.Write("3_4_4.qtm", Patch());
    lod.Update();
    EXPECT_EQ(lod.GetPendingPatches().size(), 9u);
    EXPECT_EQ(loader.GetQueueSize(), 9);
    scene.viewer = {-127.0f, 0.0f, -127.0f};
    lod.Update();
    EXPECT_EQ(lod.GetPendingPatches().size(), 4u) << "the corner cell and its neighbours inside the world";
    EXPECT_EQ(loader.GetQueueSize(), 4);
    loader.Start(nullptr);
    Settle();
    EXPECT_EQ(lod.GetLoadedPatches().size(), 4u);
    EXPECT_EQ(lod.GetLoadedPatches().count({4, 4, 3}), 0u);
}

// A task that runs when its key leaves is kept until it ends and its node is let go on the main thread; the
// system's release waits for one that still runs.
TEST_F(OpenWorldLodSystemTest, ATaskThatRunsWhenItsKeyLeavesEndsBeforeItsNodeGoes) {
    OpenWorldLodSystem& lod = Configured("PatchChunkNum=\"2\" MaxChunkNumOneSide=\"8\" ChunkSize=\"16\" LodNum=\"1\"");
    scene.streamed = false;
    folder.Write("3_4_4.qtm", Patch());
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::atomic<int> entered{0};
    renderer.duringTextureLoad = [&] {
        ++entered;
        opened.wait();
    };
    lod.Update();
    loader.Start(nullptr);
    while (entered.load() == 0)
        std::this_thread::yield();
    scene.viewer = {-127.0f, 0.0f, -127.0f};
    lod.Update();
    EXPECT_EQ(lod.GetPendingPatches().count({4, 4, 3}), 0u);
    gate.set_value();
    Settle();
    EXPECT_EQ(lod.GetLoadedPatches().count({4, 4, 3}), 0u) << "it never became loaded";
    // Back again: the key's task runs, held, while the system goes.
    std::promise<void> second;
    opened = second.get_future().share();
    entered = 0;
    scene.viewer = {0.0f, 0.0f, 0.0f};
    lod.Update();
    while (entered.load() == 0)
        std::this_thread::yield();
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        second.set_value();
    });
    system.reset();
    opener.join();
    renderer.duringTextureLoad = nullptr;
}

// The detail version of a name is drawn in place of its LOD version while both are loaded and prepared and
// the LOD version is in view; dropped from the detail names, it goes and the LOD version stays.
TEST_F(OpenWorldLodSystemTest, DetailAndLodVersionsFollowTheNameSets) {
    folder.Write("res_material_id_table.txt", std::string("3 shader\\custom.zfx\r\n"));
    folder.Write("tower_lod.abts", kVersion2);
    folder.Write("tower_detail.abts", kVersion2);
    folder.Write("hut_lod.abts", kVersion1);
    OpenWorldLodSystem& lod = Configured(
        "PatchChunkNum=\"2\" MaxChunkNumOneSide=\"8\" ChunkSize=\"16\" LodNum=\"1\" UseDetailConvexHull=\"true\"");
    ASSERT_TRUE(lod.UsesDetailConvexHull());
    ASSERT_NE(lod.GetRenderData()->GetMaterial(3), nullptr) << "the id tables are read";
    scene.streamed = false;
    EXPECT_FALSE(lod.TakeAreaSets({0.0f, 0.0f, 0.0f}, {"tower_1"}, {"tower_1", "hut_2"}))
        << "the detail versions stand for the near areas";
    EXPECT_EQ(lod.GetPendingHulls(true).size(), 1u);
    EXPECT_EQ(lod.GetPendingHulls(false).size(), 2u);
    loader.Start(nullptr);
    Settle();
    ASSERT_EQ(lod.GetLoadedHulls(false).size(), 2u);
    ASSERT_EQ(lod.GetLoadedHulls(true).size(), 1u);
    ConvexHullNode* detail = lod.GetLoadedHulls(true).at("tower_1").get();
    ConvexHullNode* tower = lod.GetLoadedHulls(false).at("tower_1").get();
    ConvexHullNode* hut = lod.GetLoadedHulls(false).at("hut_2").get();
    ASSERT_TRUE(detail != nullptr && tower != nullptr && hut != nullptr);
    EXPECT_EQ(lod.GetObjectRenderList(), (std::vector<ConvexHullNode*>{hut, detail}));
    // The LOD version out of view: neither is drawn.
    scene.LookDown({0.0f, -10000.0f, 0.0f});
    lod.Update();
    EXPECT_TRUE(lod.GetObjectRenderList().empty());
    scene.LookDown({0.0f, 0.0f, 0.0f});
    lod.SetVisibleHulls("", {}, {"tower_1", "hut_2"});
    EXPECT_TRUE(lod.GetLoadedHulls(true).empty());
    EXPECT_EQ(lod.GetLoadedHulls(false).size(), 2u);
    lod.Update();
    EXPECT_EQ(lod.GetObjectRenderList(), (std::vector<ConvexHullNode*>{hut, tower}));
    // A name no set holds any more goes; a pending load of such a name is withdrawn.
    lod.SetVisibleHulls("", {}, {"hut_2", "barn_1"});
    EXPECT_EQ(lod.GetLoadedHulls(false).count("tower_1"), 0u);
    lod.SetVisibleHulls("", {}, {"hut_2"});
    EXPECT_EQ(lod.GetPendingHulls(false).count("barn_1"), 0u);
    // Off, the sets change nothing.
    lod.SetOn(false);
    lod.SetVisibleHulls("", {}, {});
    EXPECT_EQ(lod.GetLoadedHulls(false).size(), 1u);
}

// Without detail versions a near area loaded as scene content stands for its distant object.
TEST_F(OpenWorldLodSystemTest, ALoadedAreaHidesItsLodVersionWithoutDetailVersions) {
    folder.Write("hut_lod.abts", kVersion1);
    OpenWorldLodSystem& lod = Configured("PatchChunkNum=\"2\" MaxChunkNumOneSide=\"8\" ChunkSize=\"16\" LodNum=\"1\"");
    scene.streamed = false;
    EXPECT_TRUE(lod.TakeAreaSets({0.0f, 0.0f, 0.0f}, {"hut_2"}, {}));
    EXPECT_TRUE(lod.GetPendingHulls(true).empty());
    loader.Start(nullptr);
    Settle();
    ASSERT_EQ(lod.GetObjectRenderList().size(), 1u);
    scene.loadedAreas = {"hut_2"};
    lod.Update();
    EXPECT_TRUE(lod.GetObjectRenderList().empty());
}

}  // namespace
}  // namespace zubo::world
