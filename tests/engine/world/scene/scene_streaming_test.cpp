// The load manager streaming a chunked scene over the real asynchronous loader; the chunk record is
// Python's (tests/fixtures/world/make_streaming_files.py), and Python reads the one the manager writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/game/async_loader.h"
#include "engine/utils/hashing.h"
#include "engine/world/space/i_open_world_lod.h"
#include "engine/world/space/i_terrain_module.h"
#include "engine/world/lighting/irradiance_volumes.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_async_task.h"
#include "engine/world/scene/scene_load_mgr.h"
#include "engine/world/scene/scene_loading_task.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/scene/scene_trigger.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/visibility_chunk.h"
#include "engine/world/space/visibility_data.h"
#include "engine/world/scene/visibility_data_loading_task.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/world/chunked_scene_files.h"
#include "tests/engine/world/recording_res_files.h"
#include "tests/engine/world/recording_terrain.h"
#include "tests/support/command_output.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"
#include "visibility_files.inc"

namespace zubo::world {
namespace {

// A task that waits at its gate on the loader thread and notes when the manager finishes it.
class GatedTask final : public SceneAsyncTask {
public:
    // Keeps a reference to the journal and its own copy of the shared gate, so the journal must
    // outlive the task while the gate's promise may serve several tasks.
    GatedTask(std::string name, std::vector<std::string>& journal, std::shared_future<void> gate)
        : loadName(std::move(name)), journal(journal), gate(std::move(gate)) {}
    void ReportFailure() override { journal.push_back("failed " + loadName); }
    void OnLoaded(SceneLoadMgr&) override { journal.push_back("loaded " + loadName); }
    const std::string& GetLoadName() const override { return loadName; }

protected:
    // Blocks a loader thread until the gate opens, which lets a test decide when the task ends.
    // The result 0 counts as success, so the manager goes on to OnLoaded and not to ReportFailure.
    int32_t Run() override {
        gate.wait();
        return 0;
    }

private:
    std::string loadName;
    std::vector<std::string>& journal;
    std::shared_future<void> gate;
};

// An open-world level of detail that is on, clamps ranges to 1,500, shows areas within 2,000 and notes
// the area names it is given.
class StreamingOpenWorldLod final : public IOpenWorldLod {
public:
    void Load(utils::IXmlDoc&) override {}
    bool IsOn() const override { return true; }
    // Ranges below the limit pass through unchanged; 5000 becomes 1500.
    float ClampViewRange(float range) const override { return std::min(range, 1500.0f); }
    float GetAreaRadius() const override { return 2000.0f; }
    // Records every split it is offered. The return value decides whether the near areas may load:
    // false holds them back.
    bool TakeAreaSets(const Vector3&, const Names& near, const Names& far) override {
        sets.push_back({near, far});
        return keepNear;
    }
    // Reports a change once and clears it in the same step, so one set flag causes one new split
    // and not one at every update.
    bool TakeChange() override { return std::exchange(change, false); }
    std::vector<std::pair<Names, Names>> sets;
    bool keepNear = false;
    bool change = false;
};

class SceneStreamingTest : public ::testing::Test {
protected:
    // Writes the chunked scene and puts the fixture's terrain module and loader into the world
    // services. The loader is not started here: until a test starts it, submitted tasks stay
    // pending, and their names, order and priorities can be checked without a race.
    void SetUp() override {
        testing::WriteChunkedScene(folder.Path());
        GetWorldServices().terrain = &terrainModule;
        GetWorldServices().asyncLoader = &loader;
    }
    void TearDown() override {
        // The scene goes first, while the loader and the terrain module it works with are still in
        // place. The loader stops next, and only then are the service pointers cleared, as they
        // point into this fixture.
        scene.reset();
        loader.Stop();
        GetWorldServices().asyncLoader = nullptr;
        GetWorldServices().terrain = nullptr;
        // Some tests set this one themselves; clearing it here covers them even when an assertion
        // ends their body early.
        GetWorldServices().resFileSystem = nullptr;
    }
    // Creates the scene's load manager on demand and adds the chunked file. It checks with EXPECT
    // because ASSERT needs a function that returns nothing.
    SceneLoadMgr& Streamed() {
        SceneLoadMgr* mgr = scene->GetLoadMgr(true);
        EXPECT_TRUE(mgr->AddSceneFile("big.scn", nullptr, nullptr));
        return *mgr;
    }
    // Runs the manager until nothing is pending.
    void Drain(SceneLoadMgr& mgr) {
        // Finished tasks are handed over only inside Update, so it is called again and again. The
        // 5000 rounds of at least a millisecond bound the wait: a stuck load fails the check below
        // instead of hanging the run.
        for (int i = 0; i < 5000 && !mgr.GetPendingTasks().empty(); ++i) {
            mgr.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(mgr.GetPendingTasks().empty());
    }
    // Gives "name:priority" for each task in the order of the pending list, so one comparison
    // covers the order and the priorities.
    static std::vector<std::string> PendingNames(const SceneLoadMgr& mgr) {
        std::vector<std::string> names;
        for (const SceneAsyncTask* task : mgr.GetPendingTasks())
            names.push_back(task->GetLoadName() + ":" + std::to_string(task->GetPriority()));
        return names;
    }

    // The members build on each other: the resource files need the folder, and the scene comes
    // last so that it would be destroyed first even without TearDown.
    zubo::testing::ScratchFolder folder{"scene-streaming"};
    zubo::testing::ResFolderFiles files{folder.Path().c_str()};
    testing::StreamingTerrainModule terrainModule;
    game::AsyncLoader loader;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

TEST_F(SceneStreamingTest, ThePresenceGridIsTheRecordPythonWroteAndPythonReadsItBack) {
    std::filesystem::create_directories(folder.Path() / "big_content" / "vis");
    // Must be on disk before the scene file is added, as the ids are read together with the
    // header. The entry "2,-3 7" gives chunk (2, -3) the id 7.
    std::ofstream(folder.Path() / "big_content" / "vis" / "occlude_ids") << "Terrain 1\n2,-3 7\n";
    SceneLoadMgr& mgr = Streamed();
    EXPECT_EQ(scene->GetContentPath(), "big_content");
    EXPECT_EQ(scene->GetTerrainChunkOccludeId(2, -3), 7) << "the header reads the occlusion ids";
    for (const PresentChunk& chunk : kPresentChunks)
        EXPECT_TRUE(mgr.IsChunkPresent(chunk.x, chunk.z)) << chunk.x << "," << chunk.z;
    EXPECT_FALSE(mgr.IsChunkPresent(1, -1));
    // The grid runs from -160 to 159 on both axes, so 160 and -161 are the first coordinates
    // outside it, and they read as absent.
    EXPECT_FALSE(mgr.IsChunkPresent(160, 0)) << "outside the grid";
    EXPECT_FALSE(mgr.IsChunkPresent(-161, 0));
    EXPECT_EQ(mgr.WriteChunkRecord(), kChunkRecordText);

    // One chunk is switched on and one off, so the reading back covers both directions of an edit.
    mgr.SetChunkPresent(-7, 42, true);
    mgr.SetChunkPresent(0, 0, false);
    const std::filesystem::path written = folder.Path() / "record.txt";
    std::ofstream(written) << mgr.WriteChunkRecord();
    // The record is 25600 hex digits, 3200 words of 32 bits, ten words to a row of 320 chunks.
    // Chunk (-7, 42) is column 153 of row 202: word 202 * 10 + 4 = 2024, bit 153 - 128 = 25,
    // counted from the lowest.
    const std::string python =
        std::string(ZUBO_PYTHON3) +
        " -c \"import sys; t = open(sys.argv[1]).read(); w = [int(t[i:i + 8], 16) for i in range(0, 25600, 8)]; "
        "print(' '.join('%d,%d' % (i % 320 - 160, i // 320 - 160) for i in range(102400) "
        "if w[(i // 320) * 10 + (i % 320) // 32] >> ((i % 320) % 32) & 1))\" " +
        written.string();
    std::set<std::string> expected;
    for (const PresentChunk& chunk : kPresentChunks)
        expected.insert(std::to_string(chunk.x) + "," + std::to_string(chunk.z));
    expected.erase("0,0");
    expected.insert("-7,42");
    std::set<std::string> read;
    std::string output = zubo::testing::CommandOutput(python);
    // Splits the output at spaces and newlines. Empty pieces between two separators are skipped,
    // and a last piece without a separator runs to the end of the text.
    for (size_t start = 0; start < output.size();) {
        const size_t end = output.find_first_of(" \n", start);
        if (end != start)
            read.insert(output.substr(start, end - start));
        start = end == std::string::npos ? output.size() : end + 1;
    }
    EXPECT_EQ(read, expected);
    // A record must have its full length and consist of hex digits. The first one is a digit
    // short, the next has the right length but no valid digit; both are refused as a whole.
    EXPECT_FALSE(mgr.ReadChunkRecord(std::string(kChunkRecordText).substr(1))) << "a short record";
    EXPECT_FALSE(mgr.ReadChunkRecord(std::string(25600, 'g')));
    EXPECT_TRUE(mgr.IsChunkPresent(-7, 42)) << "a refused record leaves the grid";
}

TEST_F(SceneStreamingTest, ChunksLoadRingByRingWithTheirPriorities) {
    SceneLoadMgr& mgr = Streamed();
    const int32_t viewer = mgr.AddViewer();
    // The loader is not running yet, so the list shows the plain submission order: the viewer's
    // own chunk first with priority 3, then its ring with priority 2.
    mgr.UpdateViewer(viewer, {10.0f, 0.0f, 10.0f});
    // (1, -1) is absent from the record.
    EXPECT_EQ(PendingNames(mgr),
              (std::vector<std::string>{"0_0:3", "0_1:2", "0_-1:2", "1_1:2", "-1_1:2", "-1_-1:2", "1_0:2", "-1_0:2"}));
    loader.Start(nullptr);
    Drain(mgr);
    // Progress is back at exactly 1 once nothing is pending, which is also what makes the scene
    // report its loading as finished.
    EXPECT_EQ(mgr.GetLoadProgress(), 1.0f);
    EXPECT_TRUE(scene->IsLoadingFinished());
    for (const char* name : {"0_0", "1_1", "-1_0"}) {
        SceneNode* node = mgr.FindNodeByName(name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(node->GetParent(), scene->GetRoot()) << name;
    }

    // A range of 2,000 reaches ring 3: the 7 x 7 chunks, each ring after the one inside it.
    Scene wide(4, 5, 6);
    SceneLoadMgr* wideMgr = wide.GetLoadMgr(true);
    ASSERT_TRUE(wideMgr->AddSceneFile("big.scn", nullptr, nullptr));
    // Set on viewer 0 before the new viewer is added, because a new viewer starts with viewer 0's
    // range.
    wideMgr->SetViewRange(0, 2000.0f);
    const int32_t wideViewer = wideMgr->AddViewer();
    EXPECT_EQ(wideMgr->GetViewRange(wideViewer), 2000.0f) << "copied from viewer 0";
    wideMgr->UpdateViewer(wideViewer, {10.0f, 0.0f, 10.0f});
    std::vector<int32_t> rings;
    for (const SceneAsyncTask* task : wideMgr->GetPendingTasks()) {
        // The static cast holds because this scene has no visibility groups, so the pending tasks
        // are all chunk loads.
        const auto* loading = static_cast<const SceneLoadingTask*>(task);
        // A chunk's ring is the larger of its two distances from the viewer's chunk, which is (0,
        // 0) here.
        rings.push_back(std::max(std::abs(loading->GetChunkX()), std::abs(loading->GetChunkZ())));
        EXPECT_EQ(task->GetPriority(), rings.back() == 0 ? 3 : 2);
    }
    EXPECT_EQ(rings.size(), 48u) << "49 but the absent (1, -1)";
    EXPECT_TRUE(std::is_sorted(rings.begin(), rings.end()));
    // Finishes the loads so that the next count starts from an empty pending list with 48 chunks
    // already loaded.
    Drain(*wideMgr);

    // A range past the grid walks the grid once: every present chunk, and no more.
    const int32_t farViewer = wideMgr->AddViewer();
    // Far too large to be turned into a number of rings as it stands; the walk has to be bounded
    // by the grid.
    wideMgr->SetViewRange(farViewer, 1.0e30f);
    wideMgr->UpdateViewer(farViewer, {10.0f, 0.0f, 10.0f});
    // The 48 chunks that are loaded already are not requested again, so the new tasks and those 48
    // together make up every present chunk.
    EXPECT_EQ(wideMgr->GetPendingTasks().size() + 49u - 1u, std::size(kPresentChunks));
    Drain(*wideMgr);
}

TEST_F(SceneStreamingTest, SmallMovesDoNothingAndTheCachedNodeReturnsWithoutATask) {
    loader.Start(nullptr);
    SceneLoadMgr& mgr = Streamed();
    mgr.UpdateViewer(0, {0.0f, 0.0f, 0.0f});
    Drain(mgr);
    // Chunks are centred on multiples of 640, so chunk (0, 0) reaches from -320 to 320 and both
    // 200 and -250 are still inside it.
    mgr.UpdateViewer(0, {200.0f, 5.0f, -250.0f});
    mgr.UpdateViewer(0, {200.00005f, 5.0f, -250.0f});
    EXPECT_TRUE(mgr.GetPendingTasks().empty()) << "within the chunk";
    std::multimap<uint32_t, SceneNode*> nodes;
    mgr.CollectNodes(nodes);
    // The ring of nine chunks around the viewer without the absent (1, -1).
    EXPECT_EQ(nodes.size(), 8u);

    // Far away no chunk is present; the eight nodes go, the last of them stays cached.
    mgr.UpdateViewer(0, {6400.0f, 0.0f, 0.0f});
    EXPECT_TRUE(mgr.GetPendingTasks().empty());
    nodes.clear();
    mgr.CollectNodes(nodes);
    ASSERT_EQ(nodes.size(), 1u) << "the cached node";
    SceneNode* cached = nodes.begin()->second;
    // A cached node is detached but still held and still listed by the manager.
    EXPECT_EQ(cached->GetParent(), nullptr);
    mgr.UpdateViewer(0, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(cached->GetParent(), scene->GetRoot()) << "attached again at once";
    // Eight chunks are wanted again and one came from the cache, so seven must be loaded. The loop
    // below checks that none of them is the cached one.
    EXPECT_EQ(mgr.GetPendingTasks().size(), 7u);
    for (const std::string& name : PendingNames(mgr))
        EXPECT_NE(name.substr(0, name.find(':')), cached->GetName());
    Drain(mgr);
}

// A loaded chunk's node covers its own square, so crossing into the next chunk keeps the chunks both
// ranges share and loads only the new column.
TEST_F(SceneStreamingTest, ACrossingKeepsTheChunksBothRangesShare) {
    loader.Start(nullptr);
    SceneLoadMgr& mgr = Streamed();
    mgr.UpdateViewer(0, {10.0f, 0.0f, 10.0f});
    Drain(mgr);
    const math3d::BoundingBox box = mgr.FindNodeByName("1_1")->GetBoundingBox(kWorldSpace);
    // Chunk (1, 1) is centred on 640 and reaches 320 to each side, in height around zero as well.
    EXPECT_EQ(box.min, Vector3(320.0f, -320.0f, 320.0f));
    EXPECT_EQ(box.max, Vector3(960.0f, 320.0f, 960.0f));
    // 700 lies past the border at 640 / 2 = 320, so the viewer is now in chunk (1, 0). Its ring
    // covers the columns 0 to 2, of which only column 2 is new.
    mgr.UpdateViewer(0, {700.0f, 0.0f, 10.0f});
    EXPECT_EQ(PendingNames(mgr), (std::vector<std::string>{"2_1:2", "2_-1:2", "2_0:2"}));
    // The columns 0 and 1 belong to both rings. They keep their nodes attached throughout and need
    // no tasks; the missing sixth name is the absent (1, -1).
    for (const char* name : {"0_1", "0_-1", "1_1", "0_0", "1_0"})
        EXPECT_EQ(mgr.FindNodeByName(name)->GetParent(), scene->GetRoot()) << name;
    Drain(mgr);
}

// Chunk (321, 321) lies just off the grid and is a chunk like any other; a viewer without a position, or
// at one too far or not a number, has no chunk and loads nothing.
TEST_F(SceneStreamingTest, AViewerJustOffTheGridStreamsAndAViewerNowhereDoesNot) {
    loader.Start(nullptr);
    SceneLoadMgr& mgr = Streamed();
    const int32_t newcomer = mgr.AddViewer();
    // 110000 / 640 is 171.875, which reaches ring 172. A change of range normally streams at once,
    // but this viewer has no position to stream around.
    mgr.SetViewRange(newcomer, 110000.0f);
    EXPECT_TRUE(mgr.GetPendingTasks().empty()) << "no position yet";
    // The grid's corner (159, 159) lies 162 rings away, within 172.
    mgr.UpdateViewer(newcomer, {321 * 640.0f, 0.0f, 321 * 640.0f});
    EXPECT_EQ(PendingNames(mgr), (std::vector<std::string>{"159_159:2"}));
    Drain(mgr);
    // A position that is not a number gives no chunk, so the viewer lets go of what it held and
    // asks for nothing. The corner's node is detached and stays in the cache.
    mgr.UpdateViewer(newcomer, {std::nanf(""), 0.0f, 0.0f});
    EXPECT_TRUE(mgr.GetPendingTasks().empty());
    SceneNode* corner = mgr.FindNodeByName("159_159");
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->GetParent(), nullptr) << "the viewer nowhere keeps nothing";

    // A wider range around (320, 320) reaches the corner again.
    mgr.UpdateViewer(0, {320 * 640.0f, 0.0f, 320 * 640.0f});
    // The change of range alone makes the manager look again around the viewer's last position.
    // The corner is 161 rings away, within 172, and its cached node is attached without a task.
    mgr.SetViewRange(0, 110000.0f);
    EXPECT_EQ(corner->GetParent(), scene->GetRoot());
    Drain(mgr);
}

// Two chunks of the grid whose names share a name hash: each loads, unloads and is found on its own.
TEST_F(SceneStreamingTest, ChunksWhoseNamesShareAHashStreamApart) {
    // The premise of the test: if the two names stopped sharing a hash, the rest would prove
    // nothing.
    ASSERT_EQ(common::HashString("-79_54"), common::HashString("27_92"));
    loader.Start(nullptr);
    SceneLoadMgr& mgr = Streamed();
    for (const auto& [x, z] : {std::pair{-79, 54}, std::pair{27, 92}}) {
        // The chunk has to be marked present as well as have its file, since the grid decides
        // which chunks are asked for.
        mgr.SetChunkPresent(x, z, true);
        std::ofstream(folder.Path() / "big_content" / (SceneLoadMgr::ChunkName(x, z) + ".scn"))
            << "<Root><Scene/></Root>";
    }
    const int32_t east = mgr.AddViewer();
    // Each viewer stands in the centre of one of the two chunks, so both are wanted at the same
    // time.
    mgr.UpdateViewer(0, {-79 * 640.0f, 0.0f, 54 * 640.0f});
    mgr.UpdateViewer(east, {27 * 640.0f, 0.0f, 92 * 640.0f});
    Drain(mgr);
    for (const char* name : {"-79_54", "27_92"}) {
        SceneNode* node = mgr.FindNodeByName(name);
        ASSERT_NE(node, nullptr) << name;
        // Comparing the node's name shows that the lookup does not stop at the first node with the
        // right hash.
        EXPECT_EQ(node->GetName(), name);
        EXPECT_EQ(node->GetParent(), scene->GetRoot()) << name;
    }
    std::multimap<uint32_t, SceneNode*> nodes;
    mgr.CollectNodes(nodes);
    // The nodes are collected by hash in a multimap, so both stay visible under the one key.
    EXPECT_EQ(nodes.count(common::HashString("27_92")), 2u);
    // The west viewer leaves for where no chunk is: its chunk goes to the cache, the east one's stays.
    mgr.UpdateViewer(0, {-60 * 640.0f, 0.0f, 54 * 640.0f});
    EXPECT_TRUE(mgr.GetPendingTasks().empty());
    EXPECT_EQ(mgr.FindNodeByName("27_92")->GetParent(), scene->GetRoot());
    EXPECT_EQ(mgr.FindNodeByName("-79_54")->GetParent(), nullptr) << "cached";
    mgr.UpdateViewer(0, {-79 * 640.0f, 0.0f, 54 * 640.0f});
    EXPECT_EQ(mgr.FindNodeByName("-79_54")->GetParent(), scene->GetRoot()) << "the cached node comes back";
    Drain(mgr);
}

TEST_F(SceneStreamingTest, TasksFinishInSubmissionOrderWhenLaterOnesEndFirst) {
    SceneLoadMgr& mgr = Streamed();
    std::promise<void> open;
    // Shared, because a task keeps its own copy of the future and waits on it from a loader
    // thread.
    std::shared_future<void> gate = open.get_future().share();
    std::vector<std::string> journal;
    auto* first = new GatedTask("first", journal, gate);
    mgr.SubmitTask(first);
    std::promise<void> ready;
    // This gate is open before the task is even submitted, so the second task ends as soon as it
    // runs.
    ready.set_value();
    auto* quick = new GatedTask("quick", journal, ready.get_future().share());
    quick->SetPriority(3);
    mgr.SubmitTask(quick);
    // Nothing has run yet, so neither of the two tasks adds to the progress.
    EXPECT_EQ(mgr.GetLoadProgress(), 0.0f);
    loader.Start(nullptr);
    // Waits for the result word of the second task, while the first one is still held at its gate.
    // The pointer is not used after the manager has finished the task.
    while (quick->GetResultWord() == SceneAsyncTask::kPending)
        std::this_thread::yield();
    // The second task has its result, but the manager hands tasks over from the front of its list
    // and stops at the first one still running.
    mgr.Update();
    EXPECT_TRUE(journal.empty()) << "the first task is still running";
    // A task that has run but is not handed over yet counts as 0.9, the one still running as 0,
    // which over two tasks gives 0.45.
    EXPECT_FLOAT_EQ(mgr.GetLoadProgress(), 0.9f / 2.0f);
    // Must come before Drain, which would otherwise wait for the first task until its rounds run
    // out.
    open.set_value();
    Drain(mgr);
    EXPECT_EQ(journal, (std::vector<std::string>{"loaded first", "loaded quick"}));
    EXPECT_EQ(mgr.GetLoadProgress(), 1.0f);
}

TEST_F(SceneStreamingTest, ViewersAndBoundsTheRulesRefuse) {
    zubo::testing::EngineWideLog log;
    SceneLoadMgr& mgr = Streamed();
    // Viewer 0 exists from the start and can't be removed; the other viewers come and go by the
    // ids that AddViewer returns.
    EXPECT_FALSE(mgr.RemoveViewer(0));
    EXPECT_TRUE(log.Contains("unable to remove viewer 0"));
    EXPECT_FALSE(mgr.RemoveViewer(12345));
    EXPECT_TRUE(log.Contains("viewer not found: id == 12345"));
    const int32_t first = mgr.AddViewer();
    const int32_t second = mgr.AddViewer();
    EXPECT_EQ(second, first + 1);
    EXPECT_TRUE(mgr.RemoveViewer(first));
    // Viewer 0 and the second one remain.
    EXPECT_EQ(mgr.GetViewers().size(), 2u);
    // Removing a viewer is passed on to the terrain, which keeps viewers of its own.
    EXPECT_NE(std::find(terrainModule.terrain.calls.begin(), terrainModule.terrain.calls.end(), "remove viewer 101"),
              terrainModule.terrain.calls.end());

    // A bounding with no extent can't be placed in any square, so the file is refused with an
    // error.
    std::ofstream(folder.Path() / "flat.scn")
        << "<Root><Scene><Bounding Center=\"0,0,0\" HalfSize=\"0,0,0\"/></Scene></Root>";
    Scene plain(7, 8, 9);
    EXPECT_FALSE(plain.GetLoadMgr(true)->AddSceneFile("flat.scn", nullptr, nullptr));
    EXPECT_TRUE(log.Contains("Invalid scene bounding: flat.scn!"));
    EXPECT_FALSE(mgr.AddSceneFile("missing.scn", nullptr, nullptr));
    EXPECT_TRUE(log.Contains("Unable to open file missing.scn"));
}

TEST_F(SceneStreamingTest, PlainFilesStreamByTheirBoundsInSquaresOfAtLeastOne) {
    // Measures 1 by 0.5 on the ground, which would make for squares smaller than 1.
    std::ofstream(folder.Path() / "near.scn")
        << "<Root><Scene><Bounding Center=\"0,0,0\" HalfSize=\"0.5,1,0.25\"/></Scene></Root>";
    std::ofstream(folder.Path() / "far.scn")
        << "<Root><Scene><Bounding Center=\"5000,0,0\" HalfSize=\"100,1,100\"/></Scene></Root>";
    Scene plain(7, 8, 9);
    SceneLoadMgr* mgr = plain.GetLoadMgr(true);
    int32_t nearId = -1, farId = -1;
    ASSERT_TRUE(mgr->AddSceneFile("near.scn", &nearId, nullptr));
    ASSERT_TRUE(mgr->AddSceneFile("far.scn", &farId, nullptr));
    EXPECT_NE(nearId, farId);
    // The small file sets the size of the squares although the far one is 200 wide, and the size
    // is held at 1 from below.
    EXPECT_EQ(mgr->GetChunkSize(), 1.0f) << "never below 1";
    EXPECT_TRUE(mgr->IsPlainFileMode());
    mgr->UpdateViewer(0, {1.0f, 0.0f, 1.0f});
    // A plain file streams under the name "scene_file_" and its id. The far file starts at 4900
    // and is out of the viewer's reach, so it gets no task.
    ASSERT_EQ(PendingNames(*mgr), (std::vector<std::string>{"scene_file_" + std::to_string(nearId) + ":2"}));
    loader.Start(nullptr);
    Drain(*mgr);
    SceneNode* node = mgr->FindNodeByName("scene_file_" + std::to_string(nearId));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetLoadId(), nearId);
    mgr->UnloadById(nearId);
    // Unloading by id removes the node for good: it can't be found afterwards, not even in the
    // cache.
    EXPECT_EQ(mgr->FindNodeByName("scene_file_" + std::to_string(nearId)), nullptr);
    // A chunked scene is refused before its settings apply: the plain files' content folder stays.
    std::ofstream(folder.Path() / "other.scn")
        << R"(<Root><Global ContentPath="other_content"/><SceneHeader ContentPath="other_content">)"
        << R"(<Terrain File="big.ter"/></SceneHeader></Root>)";
    // Taken before the refused files are added, to show that neither of them changed it.
    const std::string content = plain.GetContentPath();
    // The second file names its content folder in two places, beside the header and within it, so
    // both ways of setting it are covered by the check.
    for (const char* refused : {"big.scn", "other.scn"}) {
        EXPECT_FALSE(mgr->AddSceneFile(refused, nullptr, nullptr)) << refused;
        EXPECT_EQ(plain.GetContentPath(), content) << refused;
    }
    EXPECT_TRUE(files.log.Contains("can not add two \"big scene file\" into one scene!"));
}

// A plain file streamed out comes back when a viewer returns: loaded anew, or from the cache while it
// is still there.
TEST_F(SceneStreamingTest, PlainFilesStreamedOutComeBackWhenAViewerReturns) {
    std::ofstream(folder.Path() / "west.scn")
        << "<Root><Scene><Bounding Center=\"0,0,0\" HalfSize=\"100,1,100\"/></Scene></Root>";
    std::ofstream(folder.Path() / "east.scn")
        << "<Root><Scene><Bounding Center=\"5000,0,0\" HalfSize=\"100,1,100\"/></Scene></Root>";
    Scene plain(7, 8, 9);
    SceneLoadMgr* mgr = plain.GetLoadMgr(true);
    int32_t westId = -1, eastId = -1;
    ASSERT_TRUE(mgr->AddSceneFile("west.scn", &westId, nullptr));
    ASSERT_TRUE(mgr->AddSceneFile("east.scn", &eastId, nullptr));
    const std::string west = "scene_file_" + std::to_string(westId), east = "scene_file_" + std::to_string(eastId);
    loader.Start(nullptr);
    // A node in the cache can still be found by name, so being found is not enough: only an
    // attached node has a parent.
    const auto attached = [&](const std::string& name) {
        SceneNode* node = mgr->FindNodeByName(name);
        return node != nullptr && node->GetParent() != nullptr;
    };
    mgr->UpdateViewer(0, {1.0f, 0.0f, 1.0f});
    Drain(*mgr);
    // East is loaded and west is detached. West's node is now the one in the cache.
    mgr->UpdateViewer(0, {5000.0f, 0.0f, 1.0f});
    Drain(*mgr);
    ASSERT_TRUE(attached(east));
    ASSERT_FALSE(attached(west));
    // East's unloading gives up west's cached node: west loads anew.
    mgr->UpdateViewer(0, {1.0f, 0.0f, 2.0f});
    EXPECT_EQ(PendingNames(*mgr), (std::vector<std::string>{west + ":2"}));
    Drain(*mgr);
    EXPECT_TRUE(attached(west));
    EXPECT_FALSE(attached(east));
    // There is no file at this place, so nothing is loaded and nothing else is detached after
    // west: its node stays in the cache for the return.
    mgr->UpdateViewer(0, {-5000.0f, 0.0f, 1.0f});
    EXPECT_FALSE(attached(west));
    mgr->UpdateViewer(0, {1.0f, 0.0f, 1.0f});
    EXPECT_TRUE(mgr->GetPendingTasks().empty()) << "the cached node returns without a task";
    EXPECT_TRUE(attached(west));
}

// A file unloaded while it streamed out and back (its first task cancelled, a second one pending) leaves
// no node once the loads end.
TEST_F(SceneStreamingTest, AnUnloadedFileLeavesNoNodeOfASecondPendingLoad) {
    std::ofstream(folder.Path() / "west.scn")
        << "<Root><Scene><Bounding Center=\"0,0,0\" HalfSize=\"100,1,100\"/></Scene></Root>";
    Scene plain(7, 8, 9);
    SceneLoadMgr* mgr = plain.GetLoadMgr(true);
    int32_t id = -1;
    ASSERT_TRUE(mgr->AddSceneFile("west.scn", &id, nullptr));
    const std::string name = "scene_file_" + std::to_string(id);
    // The loader is not running yet. The first visit leaves a pending task, moving away cancels
    // it, and coming back adds a second one, since a cancelled task no longer counts as a load on
    // its way.
    mgr->UpdateViewer(0, {1.0f, 0.0f, 1.0f});
    mgr->UpdateViewer(0, {-5000.0f, 0.0f, 1.0f});
    mgr->UpdateViewer(0, {1.0f, 0.0f, 2.0f});
    ASSERT_EQ(mgr->GetPendingTasks().size(), 2u);
    // The cancelled task stays in the list until the manager reaches it in order.
    ASSERT_TRUE(mgr->GetPendingTasks()[0]->IsCancelled());
    // The file has no node yet, only tasks, so the unload must also reach the second one, which is
    // not cancelled so far.
    mgr->UnloadById(id);
    loader.Start(nullptr);
    Drain(*mgr);
    EXPECT_EQ(mgr->FindNodeByName(name), nullptr);
    // The name must not be left marked as loaded either, or a later request for it would find
    // nothing and still make no task.
    EXPECT_FALSE(mgr->IsNodeLoaded(name));
}

// The scene's unload of a file takes the streamed node of that file alone: another streamed node, whose
// scene file id is the first file's, stays in the load manager's hands.
TEST_F(SceneStreamingTest, UnloadingAFileLeavesTheOtherStreamedNodesToTheLoadManager) {
    std::ofstream(folder.Path() / "west.scn")
        << "<Root><Scene><Bounding Center=\"0,0,0\" HalfSize=\"100,1,100\"/></Scene></Root>";
    std::ofstream(folder.Path() / "east.scn")
        << "<Root><Scene><Bounding Center=\"150,0,0\" HalfSize=\"100,1,100\"/></Scene></Root>";
    Scene plain(7, 8, 9);
    SceneLoadMgr* mgr = plain.GetLoadMgr(true);
    int32_t westId = -1, eastId = -1;
    ASSERT_TRUE(mgr->AddSceneFile("west.scn", &westId, nullptr));
    ASSERT_TRUE(mgr->AddSceneFile("east.scn", &eastId, nullptr));
    loader.Start(nullptr);
    // West covers -100 to 100 and east 50 to 250 along x, so a viewer at 75 stands in both and
    // both are loaded.
    mgr->UpdateViewer(0, {75.0f, 0.0f, 1.0f});
    Drain(*mgr);
    const std::string east = "scene_file_" + std::to_string(eastId);
    ASSERT_NE(mgr->FindNodeByName("scene_file_" + std::to_string(westId)), nullptr);
    ASSERT_NE(mgr->FindNodeByName(east), nullptr);
    // Goes through the scene rather than through the manager, so the two must agree on which node
    // belongs to the file.
    plain.Unload(westId);
    EXPECT_EQ(mgr->FindNodeByName("scene_file_" + std::to_string(westId)), nullptr);
    SceneNode* kept = mgr->FindNodeByName(east);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetParent(), plain.GetRoot());
    // Streaming it out touches the node the manager still holds.
    mgr->UpdateViewer(0, {-5000.0f, 0.0f, 1.0f});
    // The node is only detached and the pointer stays good, because the manager keeps it in its
    // cache.
    EXPECT_EQ(kept->GetParent(), nullptr);
}

// Chunk visibility groups of "vis.config" load once each beside the chunks; the .vis files are Python's
// (tests/fixtures/world/make_visibility_files.py).
TEST_F(SceneStreamingTest, VisibilityGroupsLoadOnceAndTheirChunksGoToTheScene) {
    const std::filesystem::path vis = folder.Path() / "big_content" / "vis";
    std::filesystem::create_directories(vis);
    const std::string fixtures = kVisibilityFixtureDir;
    // The files are named by row and column. Two copies have valid content, the third is a file
    // whose content is refused.
    std::filesystem::copy_file(fixtures + "/chunk.vis", vis / "2_-3.vis");
    std::filesystem::copy_file(fixtures + "/chunk.vis", vis / "1_-1.vis");
    std::filesystem::copy_file(fixtures + "/chunk_outside.vis", vis / "0_0.vis");
    // Five entries make four groups: the repeated one counts once, and the one without a row gets
    // -1 and so becomes "vis-1_4".
    std::ofstream(folder.Path() / "big_content" / "vis.config")
        << "<VisGroup><G row=\"2\" col=\"-3\"/><G row=\"2\" col=\"-3\"/><G col=\"4\"/><G row=\"1\" col=\"-1\"/>"
           "<G row=\"0\" col=\"0\"/></VisGroup>";
    // The scene file's header names the visibility: the scene's chunk visibility data comes with it.
    std::ofstream(folder.Path() / "big.scn")
        << "<Root><SceneHeader ContentPath=\"big_content\" ChunkSize=\"640\" ChunkRecord=\"" << kChunkRecordText
        << "\"><Terrain File=\"big.ter\"/><Visibility BlendRange=\"16\"/></SceneHeader></Root>";
    SceneLoadMgr& mgr = Streamed();
    VisibilityData* data = scene->GetVisibilityData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetBlendRange(), 16.0f);
    // A chunk filed already: the task's copy is refused and goes with the task.
    ASSERT_TRUE(data->AddChunk(new VisibilityChunk(1, -1)));
    mgr.UpdateViewer(0, {0.0f, 0.0f, 0.0f});
    std::vector<std::string> names;
    const VisibilityDataLoadingTask* group = nullptr;
    for (const SceneAsyncTask* task : mgr.GetPendingTasks()) {
        // Visibility groups and chunk loads wait in one list, so the cast sorts them out.
        if (const auto* visibility = dynamic_cast<const VisibilityDataLoadingTask*>(task)) {
            names.push_back(task->GetLoadName());
            if (task->GetLoadName() == "vis2_-3")
                group = visibility;
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"vis2_-3", "vis-1_4", "vis1_-1", "vis0_0"}));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetPath(), "big_content\\vis\\2_-3.vis");
    // The group's row and column times the chunk size of 640: 2 * 640 = 1280 and -3 * 640 = -1920.
    EXPECT_EQ(group->GetOffset(), Vector3(1280.0f, 0.0f, -1920.0f));
    loader.Start(nullptr);
    Drain(mgr);
    ASSERT_NE(data->FindChunk(2, -3), nullptr);
    EXPECT_EQ(data->FindChunk(2, -3)->GetOffset(), Vector3(1280.0f, 0.0f, -1920.0f));
    EXPECT_EQ(data->FindChunk(2, -3)->GetGridSize(), 2u);
    // A size of 0 marks the empty chunk filed by hand; the one read from the file would have 2.
    EXPECT_EQ(data->FindChunk(1, -1)->GetGridSize(), 0u) << "the first chunk stays";
    EXPECT_EQ(data->FindChunk(0, 0), nullptr);
    EXPECT_TRUE(files.log.Contains("Invalid chunk visibility data! path: big_content\\vis\\0_0.vis"));
    EXPECT_TRUE(files.log.Contains("Failed to load visibility data file: big_content\\vis\\-1_4.vis"));
    // Moves to chunk (3, 0), a crossing that must not read the configuration again. The direct
    // request after it makes no task either, since (2, -3) is already filed.
    mgr.UpdateViewer(0, {2000.0f, 0.0f, 0.0f});
    mgr.CreateVisibilityTask(2, -3);
    for (const SceneAsyncTask* task : mgr.GetPendingTasks())
        EXPECT_EQ(dynamic_cast<const VisibilityDataLoadingTask*>(task), nullptr) << "the groups are read once";
    Drain(mgr);
}

// A scene without "vis.config" looks for it once per scene file, not at every chunk crossing; a long
// configuration makes one task for each group that is neither filed nor on its way.
TEST_F(SceneStreamingTest, TheVisibilityConfigurationIsLookedForOncePerSceneFile) {
    SceneLoadMgr& mgr = Streamed();
    // The scene file here has no visibility section, so the data is created by hand; the groups
    // need it to go into.
    scene->CreateVisibilityData(640.0f, 0.0f);
    const auto groupTasks = [&mgr] {
        size_t count = 0;
        for (const SceneAsyncTask* task : mgr.GetPendingTasks())
            count += dynamic_cast<const VisibilityDataLoadingTask*>(task) != nullptr ? 1 : 0;
        return count;
    };
    // The first look finds no file, and that result is remembered.
    mgr.UpdateViewer(0, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(groupTasks(), 0u);
    std::ofstream config(folder.Path() / "big_content" / "vis.config");
    config << "<VisGroup>";
    // 3000 entries name 1500 groups, each of them twice, from (0, 0) to (1499, -1499).
    for (int i = 0; i < 3000; ++i)
        config << "<G row=\"" << i % 1500 << "\" col=\"" << -(i % 1500) << "\"/>";
    config << "</VisGroup>";
    // Closed by hand so that the whole text is on disk before the manager could read it.
    config.close();
    mgr.UpdateViewer(0, {700.0f, 0.0f, 0.0f});
    EXPECT_EQ(groupTasks(), 0u) << "not looked for again at the next chunk";

    mgr.CreateVisibilityTask(7, -7);
    ASSERT_EQ(groupTasks(), 1u);
    // The newest task is the last in the list, here the one for (7, -7). Cancelled, it stays in
    // the list but no longer stands for a group on its way.
    mgr.GetPendingTasks().back()->Cancel();
    mgr.CreateVisibilityTask(3, -3);
    // Adding the scene file again makes the manager look for the configuration once more at the
    // next crossing.
    ASSERT_TRUE(mgr.AddSceneFile("big.scn", nullptr, nullptr));
    mgr.UpdateViewer(0, {1400.0f, 0.0f, 0.0f});
    // All 1500 groups have a task, the one for (3, -3) from before and 1499 new ones, with a
    // second one for (7, -7) among them. The cancelled task is the extra 1.
    EXPECT_EQ(groupTasks(), 1u + 1500u)
        << "the scene file read again; (3, -3) is on its way, the cancelled (7, -7) not";
    loader.Start(nullptr);
    Drain(mgr);
}

// A chunked scene file sets its scene: the scene-wide sections beside the header, the areas and the
// triggers moved by the placement, and "preload.scn" read into "Preload" afresh at each load.
TEST_F(SceneStreamingTest, AChunkedSceneSetsItsSceneAndReadsItsPreloadFile) {
    const std::string camera = R"(<Camera Name="gate" Transform="1,0,0,0,0,1,0,0,0,0,1,0,5,6,7,1"/>)";
    std::ofstream(folder.Path() / "set.scn")
        << "<Root><SceneHeader ContentPath=\"big_content\"><Terrain File=\"big.ter\"/></SceneHeader>"
        << R"(<Global><AmbientLight Color="255,1,2,3"/><Fog Type="2"/><PresetCameras>)" << camera
        << "</PresetCameras></Global>"
        << R"(<OverLarge><e position="1,2,3" range_square="4.5" scn_name="far"/></OverLarge>)"
        << R"(<Triggers><trigger name="gate" zone_type="4" pos="1,2,3"/></Triggers></Root>)";
    std::ofstream(folder.Path() / "big_content" / "preload.scn") << "<Root><Scene/></Root>";
    Matrix placement;
    // The placement moves what stands in the file: a trigger at (1, 2, 3) ends up at (11, 2, 8).
    placement.SetTranslation({10.0f, 0.0f, 5.0f});
    SceneLoadMgr* mgr = scene->GetLoadMgr(true);
    ASSERT_TRUE(mgr->AddSceneFile("set.scn", nullptr, &placement));
    EXPECT_EQ(scene->GetContentPath(), "big_content");
    FogInfo fog;
    scene->GetFogBlock(fog);
    EXPECT_EQ(fog.type, 2);
    std::array<float, 16> values{};
    EXPECT_TRUE(scene->GetPresetCamera("gate", values));
    ASSERT_EQ(scene->GetOverLargeEntries().size(), 1u);
    ASSERT_EQ(scene->GetTriggers().size(), 1u);
    EXPECT_EQ(*scene->GetTriggers()[0]->GetPosition(), Vector3(11.0f, 2.0f, 8.0f));
    EXPECT_EQ(scene->GetPreloadNode()->GetChildCount(), 1);
    // Counted before the second load. The number must not grow, which shows that the old preload
    // nodes are freed and not just detached.
    const size_t nodes = SpaceNode::GetLiveCount();
    ASSERT_TRUE(mgr->AddSceneFile("set.scn", nullptr, nullptr));
    EXPECT_EQ(scene->GetPreloadNode()->GetChildCount(), 1);
    EXPECT_EQ(SpaceNode::GetLiveCount(), nodes) << "the earlier preload content goes";

    // Without the file "Preload" stays as it is, unless global audio reads the folder's sounds into it.
    std::filesystem::remove(folder.Path() / "big_content" / "preload.scn");
    Scene plain(4, 5, 6);
    ASSERT_TRUE(plain.GetLoadMgr(true)->AddSceneFile("set.scn", nullptr, nullptr));
    EXPECT_EQ(plain.GetPreloadNode()->GetChildCount(), 0);
    // The switch is global to the process. It is set back right after the one call, and the result
    // is checked only then, so a failure can't leave it on for other tests.
    GetWorldSwitches().useGlobalAudio = true;
    Scene global(7, 8, 9);
    const bool added = global.GetLoadMgr(true)->AddSceneFile("set.scn", nullptr, nullptr);
    GetWorldSwitches().useGlobalAudio = false;
    ASSERT_TRUE(added);
    EXPECT_EQ(global.GetPreloadNode()->GetChildCount(), 1);
}

// The side files of the content folder, as the file log sees them opened: a header file's music once and
// before its roads, its time of day (behind the scene's switch) between the occlusion ids and the
// irradiance volumes; a first plain file's music once too, its time of day before its volumes.
TEST_F(SceneStreamingTest, SideFilesOpenOnceInTheLoadersOrder) {
    const std::filesystem::path content = folder.Path() / "big_content";
    std::filesystem::create_directories(content / "tod");
    std::filesystem::create_directories(content / "vis");
    std::filesystem::create_directories(content / "vol_gi");
    // A root element is enough for each of these files, as only their opening is observed and not
    // their content.
    for (const char* name : {"scnmusic.scn", "road.scn", "vis/occlude_ids", "vol_gi/vol_gi.iv"})
        std::ofstream(content / name) << "<Root/>";
    std::ofstream(content / "tod" / "tod_conf.xml") << "<TimeOfDay/>";
    std::ofstream(content / "tod" / "tod_probe.xml") << "<LightProbes/>";
    std::ofstream(folder.Path() / "timed.scn")
        << "<Root><Global TimeOfDay=\"true\"/><SceneHeader ContentPath=\"big_content\"><Terrain File=\"big.ter\"/>"
        << "</SceneHeader></Root>";
    std::ofstream(folder.Path() / "plain.scn")
        << "<Root><Scene><Global ContentPath=\"big_content\" TimeOfDay=\"true\"/>"
        << "</Scene></Root>";
    // Notes each file name and passes the call on to the real resource files.
    testing::RecordingResFiles opened(files.resFiles);
    // The file system is reached in two ways, through the engine's interfaces and through the
    // world services, so the recorder is put into both.
    SetEngineInterface(EngineInterface::kResFileSystem, &opened);
    GetWorldServices().resFileSystem = &opened;
    ASSERT_TRUE(scene->GetLoadMgr(true)->AddSceneFile("timed.scn", nullptr, nullptr));
    const auto at = [&](const char* name) { return opened.FirstEndingIn(name); };
    EXPECT_EQ(opened.CountEndingIn("scnmusic.scn"), 1u);
    const std::vector<size_t> order = {at("scnmusic.scn"),     at("road.scn"),          at("vis/occlude_ids"),
                                       at("tod/tod_conf.xml"), at("tod/tod_probe.xml"), at("vol_gi/vol_gi.iv")};
    // Compares the places of the first opening in the log. With the places in order and the last
    // one inside the log, every one of the files must have been opened.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_LT(order.back(), opened.log.size()) << "every side file was opened";

    // The places and counts below are to be those of the second scene alone.
    opened.log.clear();
    Scene plain(4, 5, 6);
    ASSERT_TRUE(plain.GetLoadMgr(true)->AddSceneFile("plain.scn", nullptr, nullptr));
    EXPECT_EQ(opened.CountEndingIn("scnmusic.scn"), 1u);
    EXPECT_LT(at("tod/tod_probe.xml"), at("vol_gi/vol_gi.iv"));
    EXPECT_LT(at("vol_gi/vol_gi.iv"), opened.log.size());
    // The recorder is a local, so the real file system goes back in before it is destroyed.
    SetEngineInterface(EngineInterface::kResFileSystem, &files.resFiles);
    GetWorldServices().resFileSystem = nullptr;
}

// Plain scene files: the first sets the scene, each adds its triggers.
TEST_F(SceneStreamingTest, OnlyTheFirstPlainFileSetsTheSceneButEachAddsItsTriggers) {
    // The two files differ in fog type, 2 and 4, and in the names of camera and trigger, so each
    // check can tell whose settings the scene took. Neither names a content folder.
    for (const char* name : {"one", "two"})
        std::ofstream(folder.Path() / (std::string(name) + ".scn"))
            << R"(<Root><Scene><Bounding Center="0,0,0" HalfSize="50,1,50"/><Global><AmbientLight Color="255,1,2,3"/><Fog Type=")"
            << (name[0] == 'o' ? 2 : 4) << R"("/></Global><PresetCameras><Camera Name=")" << name
            << R"(" Transform="1,0,0,0,0,1,0,0,0,0,1,0,5,6,7,1"/></PresetCameras></Scene>)"
            << R"(<Triggers><trigger name=")" << name << R"(" zone_type="4" pos="1,2,3"/></Triggers></Root>)";
    // The first file's content folder holds the preload file and the irradiance volumes (version 5,
    // cell size 4, no blocks); the second file shares them, so they are read once.
    std::filesystem::create_directories(folder.Path() / "one_content" / "vol_gi");
    std::ofstream(folder.Path() / "one_content" / "preload.scn") << "<Root><Scene/></Root>";
    std::string volumes(88, '\0');
    // The header is zero except for the version in its first byte and the cell size at offset 8.
    volumes[0] = 5;
    const float cellSize = 4.0f;
    std::memcpy(volumes.data() + 8, &cellSize, sizeof cellSize);
    std::ofstream(folder.Path() / "one_content" / "vol_gi" / "vol_gi.iv", std::ios::binary) << volumes;
    GetWorldServices().resFileSystem = &files.resFiles;
    Scene plain(4, 5, 6);
    SceneLoadMgr* mgr = plain.GetLoadMgr(true);
    int32_t ids[2] = {};
    ASSERT_TRUE(mgr->AddSceneFile("one.scn", &ids[0], nullptr));
    ASSERT_EQ(plain.GetPreloadNode()->GetChildCount(), 1);
    // Nodes come from a pool: the preloaded one is marked, as a new one may take its address.
    plain.GetPreloadNode()->GetChild(0)->SetPosition({1.0f, 2.0f, 3.0f});
    // The address is kept to compare it after the second file, when volumes that were read again
    // would show as a new object.
    const IrradianceVolumes* gi = plain.GetIrradianceVolumes();
    ASSERT_NE(gi, nullptr);
    ASSERT_TRUE(mgr->AddSceneFile("two.scn", &ids[1], nullptr));
    ASSERT_EQ(plain.GetPreloadNode()->GetChildCount(), 1);
    EXPECT_EQ(plain.GetPreloadNode()->GetChild(0)->GetPosition(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(plain.GetIrradianceVolumes(), gi);
    FogInfo fog;
    plain.GetFogBlock(fog);
    // The fog type and the preset camera are still the first file's; the second file's scene-wide
    // sections were passed over.
    EXPECT_EQ(fog.type, 2);
    std::array<float, 16> values{};
    EXPECT_TRUE(plain.GetPresetCamera("one", values));
    EXPECT_FALSE(plain.GetPresetCamera("two", values));
    // Without a path in the file the folder follows from its name, "one.scn" giving "one_content".
    // The second file doesn't change it to its own.
    EXPECT_EQ(plain.GetContentPath(), "one_content");
    EXPECT_EQ(plain.GetTriggers().size(), 2u);

    // With both files gone, a file of another content folder reads that folder's preload file.
    for (const int32_t id : ids)
        mgr->UnloadById(id);
    std::filesystem::create_directories(folder.Path() / "three_content");
    std::ofstream(folder.Path() / "three_content" / "preload.scn") << "<Root><Scene/></Root>";
    std::ofstream(folder.Path() / "three.scn")
        << R"(<Root><Scene><Bounding Center="0,0,0" HalfSize="50,1,50"/><Global ContentPath="three_content"/>)"
        << "</Scene></Root>";
    // With no file left, this one counts as a first file again: it sets the content folder and
    // replaces the preload content.
    ASSERT_TRUE(mgr->AddSceneFile("three.scn", nullptr, nullptr));
    EXPECT_EQ(plain.GetContentPath(), "three_content");
    ASSERT_EQ(plain.GetPreloadNode()->GetChildCount(), 1);
    // The marked node was at (1, 2, 3); a position of zero shows that this is a node read from the
    // new folder.
    EXPECT_EQ(plain.GetPreloadNode()->GetChild(0)->GetPosition(), Vector3(0.0f, 0.0f, 0.0f)) << "read again";
}

// With the open-world level of detail on, a viewer outside every convex area splits the areas by ring
// for it; it may keep the near ones from loading, its change reports count as a change of area and it
// bounds the view range.
TEST_F(SceneStreamingTest, TheOpenWorldLevelOfDetailTakesTheAreaSetsAndBoundsTheRange) {
    std::ofstream(folder.Path() / "areas.xml")
        << R"(<Chunks><c>near_a<boundingBox min="-100,-10,-100" max="100,10,100"/></c>)"
        << R"(<c>far_b<boundingBox min="1400,-10,-100" max="1600,10,100"/><ConvexHull><p point="1400,-100"/>)"
        << R"(<p point="1600,-100"/><p point="1600,100"/><p point="1400,100"/></ConvexHull></c></Chunks>)";
    std::ofstream(folder.Path() / "lod.scn")
        << "<Root><SceneHeader ContentPath=\"big_content\"><Terrain File=\"big.ter\"/></SceneHeader>"
        << R"(<ConvexScn enableIrregularChunk="true" irregularChunk="areas.xml"/></Root>)";
    StreamingOpenWorldLod lod;
    // Set before the scene file is added; the scene only borrows it, and it is a local that must
    // be taken out again before this body ends.
    scene->SetOpenWorldLod(&lod);
    SceneLoadMgr* mgr = scene->GetLoadMgr(true);
    ASSERT_TRUE(mgr->AddSceneFile("lod.scn", nullptr, nullptr));
    const auto areaTasks = [mgr] {
        std::vector<std::string> names;
        for (const SceneAsyncTask* task : mgr->GetPendingTasks()) {
            const auto* loading = dynamic_cast<const SceneLoadingTask*>(task);
            // A load asked for because of its area has a different state from one asked for by
            // distance, which leaves the ordinary chunks out of the list.
            if (loading != nullptr && loading->GetLoadState() != SceneLoadingTask::kByDistance)
                names.push_back(task->GetLoadName());
        }
        return names;
    };
    // The viewer stands between the two areas. Near_a ends 400 away from it, while far_b begins
    // 900 away, past the view range but within the radius of 2000, so it is named as far.
    mgr->UpdateViewer(0, {500.0f, 0.0f, 0.0f});
    EXPECT_EQ(mgr->GetMode(), 0);
    ASSERT_EQ(lod.sets.size(), 1u);
    EXPECT_EQ(lod.sets[0].first, (IOpenWorldLod::Names{"near_a"}));
    EXPECT_EQ(lod.sets[0].second, (IOpenWorldLod::Names{"far_b"})) << "its edges lie 900 away, past the range";
    EXPECT_TRUE(areaTasks().empty()) << "the level of detail kept the near areas back";

    // Both 500 and 510 lie in chunk 1 and outside every area, so nothing has changed and the level
    // of detail is not asked again.
    mgr->UpdateViewer(0, {510.0f, 0.0f, 0.0f});
    EXPECT_EQ(lod.sets.size(), 1u) << "the same chunk and area, and no change reported";
    lod.keepNear = true;
    // The reported change alone is enough for a new split, although chunk and area are still the
    // same. This time the near areas may load, and the far one still gets no task.
    lod.change = true;
    mgr->UpdateViewer(0, {520.0f, 0.0f, 0.0f});
    EXPECT_EQ(lod.sets.size(), 2u);
    EXPECT_EQ(areaTasks(), std::vector<std::string>{"near_a"});

    mgr->SetViewRange(0, 5000.0f);
    // The limit is applied when the range is set, so the getter returns the bounded value.
    EXPECT_EQ(mgr->GetViewRange(0), 1500.0f);
    // Takes the local out of the scene, which also lifts the limit for the next range.
    scene->SetOpenWorldLod(nullptr);
    mgr->SetViewRange(0, 5000.0f);
    EXPECT_EQ(mgr->GetViewRange(0), 5000.0f) << "without the system the range stands";
    loader.Start(nullptr);
    Drain(*mgr);
}

}  // namespace
}  // namespace zubo::world
