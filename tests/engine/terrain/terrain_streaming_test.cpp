// A terrain's chunks around its viewers on the real asynchronous loader: the requests ring by ring, the
// tasks finished in request order, the cache of detached chunks and the cancelled loads. The ground is
// Python's (tests/fixtures/terrain/make_terrain_folder.py): 9 x 9 chunks of 4 cells of 2 units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/terrain/chunk_lod.h"
#include "engine/world/space/i_space_node.h"
#include "tests/engine/terrain/terrain_fixture.h"

namespace zubo::terrain {
namespace {

using Request = std::tuple<int32_t, int32_t, int32_t>;
using Key = std::pair<int32_t, int32_t>;

// Notes the chunks the scene takes in, in order.
class AddedChunks final : public world::Scene::IObjectListener {
public:
    void OnObjectAdded(world::ISpaceObject* object) override {
        if (auto* chunk = dynamic_cast<ChunkLod*>(object))
            added.emplace_back(chunk->GetX(), chunk->GetY());
    }
    void OnObjectRemoved(world::ISpaceObject*) override {}
    std::vector<Key> added;
};

class TerrainStreamingTest : public testing::TerrainTest {
protected:
    void SetUp() override {
        TerrainTest::SetUp();
        ASSERT_TRUE(testing::WriteTerrainFolder(folder.Path().string(), "land"));
        ASSERT_NE(Load(), nullptr);
    }
    // Viewer 0 keeps `rings` rings, placed at chunk (column, row).
    void Place(int32_t rings, int32_t column, int32_t row) {
        ASSERT_TRUE(terrain->SetViewerDistance(0, static_cast<float>(rings) * testing::kGroundChunk - 1.0f));
        terrain->SetViewerPosition(0, testing::ChunkCentre(column, row));
    }
    std::vector<Request> Requests() const {
        std::vector<Request> requests;
        for (const AsyncChunkLoading* task : terrain->GetLoadingTasks())
            requests.emplace_back(task->GetX(), task->GetY(), task->GetPriority());
        return requests;
    }
    std::vector<Key> Loaded() const {
        std::vector<Key> keys;
        for (const auto& [key, chunk] : terrain->GetLoadedChunks())
            keys.emplace_back(chunk->GetX(), chunk->GetY());
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    static std::vector<Key> Block(int32_t column, int32_t row, int32_t reach) {
        std::vector<Key> keys;
        for (int32_t x = column - reach; x <= column + reach; ++x) {
            for (int32_t y = row - reach; y <= row + reach; ++y) {
                if (std::abs(x) <= 4 && std::abs(y) <= 4)
                    keys.emplace_back(x, y);
            }
        }
        return keys;
    }
};

TEST_F(TerrainStreamingTest, AfterLoadingViewerZeroKeepsASevenBySevenBlock) {
    const Terrain::Viewer& viewer = terrain->GetViewers().front();
    EXPECT_EQ(viewer.range, 4) << "four chunk sizes";
    EXPECT_FLOAT_EQ(viewer.distance, 32.0f);
    EXPECT_TRUE(terrain->GetLoadingTasks().empty()) << "a viewer without a position asks for nothing";
    terrain->SetViewerPosition(0, {1.0f, 0.0f, -2.0f});
    EXPECT_EQ(terrain->GetLoadingTasks().size(), 49u);
    EXPECT_LT(terrain->GetLoadingProgress(), 1.0f);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(Loaded(), Block(0, 0, 3));
    EXPECT_FLOAT_EQ(terrain->GetLoadingProgress(), 1.0f) << "the counters start again once equal";
    int32_t range[4] = {};
    ASSERT_TRUE(terrain->GetViewRange(range[0], range[1], range[2], range[3]));
    EXPECT_EQ(std::vector<int32_t>(range, range + 4), (std::vector<int32_t>{-3, 3, -3, 3}));
}

TEST_F(TerrainStreamingTest, AViewerAtTheOriginAsksForItsChunkThenTheRingInOrder) {
    loader.Stop();
    Place(2, 0, 0);
    const std::vector<Request> expected = {{0, 0, 3},  {0, 1, 2},   {0, -1, 2}, {1, 1, 2}, {1, -1, 2},
                                           {-1, 1, 2}, {-1, -1, 2}, {1, 0, 2},  {-1, 0, 2}};
    EXPECT_EQ(Requests(), expected);
    // Three rings: the second ring's sixteen follow in the same pattern.
    Place(3, 0, 0);
    const std::vector<Request> wider = Requests();
    ASSERT_EQ(wider.size(), 25u);
    const std::vector<Request> ring2(wider.begin() + 9, wider.begin() + 15);
    EXPECT_EQ(ring2, (std::vector<Request>{{0, 2, 2}, {0, -2, 2}, {1, 2, 2}, {1, -2, 2}, {2, 2, 2}, {2, -2, 2}}));
}

TEST_F(TerrainStreamingTest, MovingOneChunkAsksForThreeAndCachesThree) {
    Place(2, 0, 0);
    ASSERT_TRUE(Drain());
    ASSERT_EQ(Loaded(), Block(0, 0, 1));
    terrain->SetViewerPosition(0, testing::ChunkCentre(1, 0));
    EXPECT_EQ(Requests(), (std::vector<Request>{{2, 1, 2}, {2, -1, 2}, {2, 0, 2}}));
    EXPECT_EQ(terrain->GetCachedCount(), 3u);
    for (int32_t row = -1; row <= 1; ++row) {
        EXPECT_TRUE(terrain->IsChunkCached(-1, row)) << row;
        EXPECT_EQ(terrain->GetChunk(-1, row), nullptr);
    }
    ASSERT_TRUE(Drain());
    EXPECT_EQ(Loaded(), Block(1, 0, 1));
    // Back again: the cached chunks return without a load, the others go to the cache.
    terrain->SetViewerPosition(0, testing::ChunkCentre(0, 0));
    EXPECT_TRUE(terrain->GetLoadingTasks().empty());
    EXPECT_EQ(Loaded(), Block(0, 0, 1));
    EXPECT_EQ(terrain->GetCachedCount(), 3u);
    EXPECT_TRUE(terrain->IsChunkCached(2, 0));
}

TEST_F(TerrainStreamingTest, TheTenthCachedChunkEvictsTheOldestAfterTheCallback) {
    std::vector<std::pair<Key, bool>> evicted;
    terrain->SetChunkEvictedCallback([&](Terrain&, ChunkLod& chunk) {
        evicted.push_back({{chunk.GetX(), chunk.GetY()}, chunk.GetSpaceNode() == nullptr});
    });
    // One ring: the viewer keeps its own chunk and leaves each behind as it walks.
    std::vector<Key> walk;
    for (int32_t step = 0; step < 11; ++step)
        walk.emplace_back(step % 9 - 4, step / 9);
    for (const auto& [column, row] : walk) {
        Place(1, column, row);
        ASSERT_TRUE(Drain());
        ASSERT_EQ(Loaded(), (std::vector<Key>{{column, row}}));
    }
    EXPECT_EQ(terrain->GetCachedCount(), 9u);
    ASSERT_EQ(evicted.size(), 1u);
    EXPECT_EQ(evicted[0].first, walk[0]) << "the oldest goes";
    EXPECT_TRUE(evicted[0].second) << "a cached chunk hangs on no node";
    EXPECT_FALSE(terrain->IsChunkCached(walk[0].first, walk[0].second));
    for (size_t i = 1; i + 1 < walk.size(); ++i)
        EXPECT_TRUE(terrain->IsChunkCached(walk[i].first, walk[i].second)) << i;
}

// Loads under way when the viewer moves or narrows its range run on; what lands beyond the kept block waits
// in the cache, so the block is the same whenever the loader got to them.
TEST_F(TerrainStreamingTest, ALoadThatLandsBeyondTheKeptBlockGoesToTheCache) {
    loader.Stop();
    Place(2, 0, 0);
    terrain->SetViewerPosition(0, testing::ChunkCentre(1, 0));
    // Two chunks away is within the range for a task: the column at -1 keeps its loads.
    EXPECT_EQ(terrain->GetLoadingTasks().size(), 12u);
    loader.Start(nullptr);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(Loaded(), Block(1, 0, 1));
    for (int32_t row = -1; row <= 1; ++row)
        EXPECT_TRUE(terrain->IsChunkCached(-1, row)) << row;
    terrain->SetViewerPosition(0, testing::ChunkCentre(0, 0));
    EXPECT_EQ(Loaded(), Block(0, 0, 1)) << "back from the cache";
}

// The terrain's own four rings asked for, then narrowed to two before the loads ran, as the open-world system
// narrows viewer 0 on its first update: the third ring's loads are taken back, the second ring's run and wait
// in the cache.
TEST_F(TerrainStreamingTest, ARangeNarrowedWhileItsLoadsRunKeepsTheNarrowBlock) {
    loader.Stop();
    terrain->SetViewerPosition(0, testing::ChunkCentre(0, 0));
    ASSERT_EQ(terrain->GetLoadingTasks().size(), 49u);
    Place(2, 0, 0);
    EXPECT_EQ(loader.GetQueueSize(), 25) << "the third ring taken back";
    loader.Start(nullptr);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(Loaded(), Block(0, 0, 1));
    EXPECT_EQ(terrain->GetCachedCount(), 9u) << "the second ring's last nine loads";
    EXPECT_TRUE(terrain->IsChunkCached(-2, -1));
    EXPECT_FALSE(terrain->IsChunkCached(0, 2)) << "the oldest made room";
}

TEST_F(TerrainStreamingTest, CancelledQueuedTasksNeverLoadAndAskingAgainLoadsAnew) {
    loader.Stop();
    Place(2, 0, 0);
    std::vector<AsyncChunkLoading*> first = terrain->GetLoadingTasks();
    for (AsyncChunkLoading* task : first)
        task->AddRef();
    terrain->SetViewerPosition(0, testing::ChunkCentre(4, 4));
    for (AsyncChunkLoading* task : first) {
        EXPECT_TRUE(task->IsCancelled());
        EXPECT_EQ(task->GetProgress(), AsyncChunkLoading::kDone) << "taken back from the loader";
    }
    EXPECT_EQ(loader.GetQueueSize(), 4) << "only the new chunk and its three neighbours on the grid";
    loader.Start(nullptr);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(Loaded(), Block(4, 4, 1));
    EXPECT_EQ(terrain->GetCachedCount(), 0u) << "nothing of the cancelled loads arrived";
    for (AsyncChunkLoading* task : first) {
        EXPECT_EQ(task->TakeResult(), nullptr);
        task->Release();
    }

    // Away and back before anything ran: the cancelled chunks are asked for again.
    loader.Stop();
    Place(2, 0, 0);
    terrain->SetViewerPosition(0, testing::ChunkCentre(4, 4));
    terrain->SetViewerPosition(0, testing::ChunkCentre(0, 0));
    loader.Start(nullptr);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(Loaded(), Block(0, 0, 1));
}

TEST_F(TerrainStreamingTest, TasksFinishInRequestOrderWhateverOrderTheyRanIn) {
    loader.Stop();
    AddedChunks added;
    scene->SetObjectListener(&added);
    Place(2, -3, 0);
    const int32_t second = terrain->AddViewer();
    EXPECT_GT(second, 0);
    terrain->SetViewerPosition(second, testing::ChunkCentre(3, 0));
    std::vector<Key> order;
    for (const auto& [x, y, priority] : Requests())
        order.emplace_back(x, y);
    ASSERT_EQ(order.size(), 18u);
    // The last request, run first: nothing arrives before the first request did.
    ASSERT_TRUE(terrain->GetLoadingTasks().back()->SyncLoad());
    terrain->Update();
    EXPECT_EQ(terrain->GetCount(), 0);
    // The loader runs the second viewer's chunk before the first viewer's ring; they still arrive in order.
    loader.Start(nullptr);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(added.added, order);
    scene->SetObjectListener(nullptr);
    EXPECT_TRUE(terrain->RemoveViewer(second));
    EXPECT_FALSE(terrain->RemoveViewer(second));
    EXPECT_TRUE(files.log.Contains("Invalid viewer in terrain " + std::to_string(second)));
}

TEST_F(TerrainStreamingTest, AViewerDistanceIsBoundedAndOneThatIsNotFiniteChangesNothing) {
    loader.Stop();
    struct Case {
        float distance;
        bool taken;
        int32_t range;
    };
    const Case cases[] = {{20.0f, true, 3},
                          {1.0e30f, true, 100},
                          {std::numeric_limits<float>::infinity(), false, 100},
                          {std::numeric_limits<float>::quiet_NaN(), false, 100},
                          {-5.0f, true, 0},
                          {8.0f, true, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(terrain->SetViewerDistance(0, c.distance), c.taken) << c.distance;
        EXPECT_EQ(terrain->GetViewers().front().range, c.range) << c.distance;
    }
    EXPECT_FLOAT_EQ(terrain->GetViewerDistance(0), 8.0f);
    // A far viewer with the widest range asks for the grid's chunks only.
    terrain->SetViewerDistance(0, 1.0e30f);
    terrain->SetViewerPosition(0, {1.0e9f, 0.0f, -1.0e9f});
    EXPECT_TRUE(terrain->GetLoadingTasks().empty());
    terrain->SetViewerPosition(0, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(terrain->GetLoadingTasks().size(), 81u);
    EXPECT_FALSE(terrain->SetViewerDistance(77, 10.0f));
    EXPECT_TRUE(files.log.Contains("Invalid viewer in terrain 77"));
}

TEST_F(TerrainStreamingTest, AChunkTheCacheRefusesIsDestroyedWithoutEvictingAnother) {
    int evictions = 0;
    terrain->SetChunkEvictedCallback([&](Terrain&, ChunkLod&) { ++evictions; });
    // Nine chunks cached, the viewer at (0, 1).
    for (int32_t column = -4; column <= 4; ++column) {
        Place(1, column, 0);
        ASSERT_TRUE(Drain());
    }
    Place(1, 0, 1);
    ASSERT_TRUE(Drain());
    ASSERT_EQ(terrain->GetCachedCount(), 9u);
    ASSERT_EQ(evictions, 0);
    // A second chunk (2, 0) joins the scene, as any object may; when the viewer moves it would go to the
    // cache, which holds (2, 0) already.
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(folder.Path() / "land2_0.chunk", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto data = std::make_unique<ChunkData>(2, 0);
    ASSERT_TRUE(data->LoadBytes(bytes, false));
    auto* intruder = new ChunkLod(2, 0, std::move(data));
    ASSERT_TRUE(scene->AddObject(intruder));
    EXPECT_EQ(terrain->GetChunk(2, 0), intruder);
    terrain->SetViewerPosition(0, testing::ChunkCentre(0, 2));
    EXPECT_EQ(terrain->GetChunk(2, 0), nullptr);
    EXPECT_EQ(evictions, 1) << "(0, 1) made room; the refused chunk made none";
    EXPECT_EQ(terrain->GetCachedCount(), 9u);
    EXPECT_TRUE(terrain->IsChunkCached(2, 0));
}

TEST_F(TerrainStreamingTest, TheLoadManagersViewerCallsReachTheTerrain) {
    world::ISceneTerrain& streamed = *terrain;
    loader.Stop();
    streamed.UpdateViewer(0, testing::ChunkCentre(0, 0), 0.0f);
    EXPECT_EQ(terrain->GetLoadingTasks().size(), 49u) << "no range: the terrain's own";
    streamed.UpdateViewer(0, testing::ChunkCentre(0, 0), 8.0f);
    EXPECT_EQ(terrain->GetViewers().front().range, 1);
    const int32_t added = streamed.AddViewer();
    EXPECT_EQ(terrain->GetViewers().back().range, 1) << "copied from the first viewer";
    EXPECT_TRUE(streamed.RemoveViewer(added));
}

}  // namespace
}  // namespace zubo::terrain
