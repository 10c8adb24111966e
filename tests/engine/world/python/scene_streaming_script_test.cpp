// world.scene streaming from the embedded interpreter: a chunked scene loaded with auto_load streams
// around the viewers the script adds, moves and removes, on the real asynchronous loader; the chunk
// record is Python's (tests/fixtures/world/make_streaming_files.py).
#include <Python.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/game/async_loader.h"
#include "engine/python/shared_object_type.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_async_task.h"
#include "engine/world/scene/scene_load_mgr.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/scene/scn_file_data.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/chunked_scene_files.h"
#include "tests/engine/world/queue_game.h"
#include "tests/engine/world/recording_terrain.h"
#include "tests/engine/world/scene_script_fixture.h"
#include "tests/support/idle_script_host.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

using python::testing::Eval;
using python::testing::Exec;

// A game whose area callback runs script code of the test's choosing.
class AreaCallbackHost final : public zubo::testing::IdleScriptHost {
public:
    // Callbacks other than the area one are accepted and do nothing. The arguments are not read,
    // so the script in code has to find what it needs among its own globals.
    int32_t CallFunction(const char*, const char* function, const char*, void*, const char*, ...) override {
        // Exec stands first so that the script runs on every call, even after an earlier one
        // failed. ran then stays false once any run has failed.
        if (std::string(function) == "onConvexAreaChanged")
            ran = Exec(code) && ran;
        return 0;
    }
    // This pointer owns nothing. The tests point it at string literals, and the empty default
    // makes early callbacks harmless.
    const char* code = "";
    // It starts true and so says that no script failed, not that one ran. The tests prove the
    // latter by what the script changed.
    bool ran = true;
};

// The loader is built here but not started. A test can therefore inspect exactly what was
// requested before it calls Start and lets the files arrive.
class SceneStreamingScriptTest : public testing::ScriptSceneTest {
protected:
    // The scene files and the services are in place before the base set-up, so whatever it creates
    // already finds them.
    void SetUp() override {
        testing::WriteChunkedScene(folder.Path());
        std::ofstream(folder.Path() / "far.scn")
            << "<Root><Scene><Bounding Center=\"0,0,0\" HalfSize=\"100,1,100\"/></Scene></Root>";
        GetWorldServices().terrain = &terrainModule;
        GetWorldServices().asyncLoader = &loader;
        GetWorldServices().game = &game;
        GetWorldServices().resFileSystem = &files.resFiles;
        loader.RegisterResLoader(ScnFileData::kResType, &ScnFileDataMgr::Instance());
        ScriptSceneTest::SetUp();
        ASSERT_TRUE(Exec("scene.create_camera(True)\n"));
    }
    // The base tears down first, while the loader and the services still exist. The pointers are
    // cleared last because they refer to members of this fixture, which are about to go.
    void TearDown() override {
        ScriptSceneTest::TearDown();
        loader.Stop();
        GetWorldServices().asyncLoader = nullptr;
        GetWorldServices().game = nullptr;
        GetWorldServices().resFileSystem = nullptr;
        GetWorldServices().terrain = nullptr;
    }
    // "areas.scn": a terrain scene with one convex area, "hall", 100 around the origin.
    void WriteAreaScene() {
        // The hull is a square from -100 to 100 in x and z, so a viewer at (10, 10) is inside
        // "hall" and one at (500, 500) is outside.
        std::ofstream(folder.Path() / "areas.xml")
            << R"(<Chunks><c>hall<boundingBox min="-100,-10,-100" max="100,10,100"/><ConvexHull>)"
            << R"(<p point="-100,-100"/><p point="100,-100"/><p point="100,100"/><p point="-100,100"/>)"
            << "</ConvexHull><unreachConvex>false</unreachConvex></c></Chunks>";
        // The convex areas are kept in a file of their own, and the scene file has to name it and
        // switch it on for "hall" to exist.
        std::ofstream(folder.Path() / "areas.scn")
            << "<Root><SceneHeader ContentPath=\"big_content\"><Terrain File=\"big.ter\"/></SceneHeader>"
            << R"(<ConvexScn enableIrregularChunk="true" irregularChunk="areas.xml"/></Root>)";
    }
    // Steps the scene from the script until nothing is pending.
    void DrainFromScript() {
        // The loop is bounded: 5000 steps with a millisecond of sleep each, so a load that never
        // completes ends in the assertion below and not in a hang. The sleep gives the loader's
        // work time to arrive between updates.
        ASSERT_TRUE(
            Exec("import time\n"
                 "for i in range(5000):\n"
                 "    scene.update()\n"
                 "    if scene.get_progress() == 1.0: break\n"
                 "    time.sleep(0.001)\n"));
        ASSERT_TRUE(scene->GetLoadMgr(false)->GetPendingTasks().empty());
    }
    // The names keep the order of the manager's pending list, so a test can check which chunk is
    // asked for first.
    std::vector<std::string> PendingNames() const {
        std::vector<std::string> names;
        for (const SceneAsyncTask* task : scene->GetLoadMgr(false)->GetPendingTasks())
            names.push_back(task->GetLoadName());
        return names;
    }
    // For tests about which chunks are requested, where the order of the requests does not matter.
    std::vector<std::string> SortedPendingNames() const {
        std::vector<std::string> names = PendingNames();
        std::sort(names.begin(), names.end());
        return names;
    }
    // Sorted as text in the same way as SortedPendingNames, so that the two lists can be compared
    // directly.
    static std::vector<std::string> EveryPresentChunk() {
        std::vector<std::string> names;
        for (const PresentChunk& chunk : kPresentChunks)
            names.push_back(SceneLoadMgr::ChunkName(chunk.x, chunk.z));
        std::sort(names.begin(), names.end());
        return names;
    }

    // The folder is declared before files, which is built from its path. Members are created in
    // this order and destroyed in reverse.
    zubo::testing::ScratchFolder folder{"scene-streaming-script"};
    zubo::testing::ResFolderFiles files{folder.Path().c_str()};
    testing::StreamingTerrainModule terrainModule;
    game::AsyncLoader loader;
    testing::QueueGame game;
};

TEST_F(SceneStreamingScriptTest, BeforeStreamingTheViewersAndRangesAreInert) {
    // 4294967295 is the largest unsigned 32-bit number. It stands for "no viewer" here, as the
    // scene is not streaming yet.
    EXPECT_EQ(Eval("scene.add_viewer(math3d.vector(1, 2, 3))"), "4294967295");
    EXPECT_EQ(Eval("(scene.view_range, scene.terrain_range, scene.detour_range)"), "(0.0, 0.0, 0.0)");
    EXPECT_EQ(Eval("(lambda v: (v.x, v.y, v.z))(scene.viewer_position)"), "(0.0, 0.0, 0.0)");
    // Setters and viewer calls made too early are accepted without an error, and the unknown
    // viewer 5 raises nothing either.
    ASSERT_TRUE(
        Exec("scene.view_range = 2000.0\nscene.viewer_position = math3d.vector(1, 2, 3)\n"
             "scene.update_viewer(5, math3d.vector(1, 2, 3))\nscene.remove_viewer(5)\n"));
    EXPECT_EQ(Eval("scene.check_scene_node(math3d.vector(0, 0, 0))"), "False");
    // None of the calls above may create the load manager as a side effect; only a streaming load
    // does.
    EXPECT_EQ(scene->GetLoadMgr(false), nullptr);
    // With nothing to load the progress counts as complete, so a script that waits for 1.0 does
    // not wait forever.
    EXPECT_EQ(Eval("scene.get_progress()"), "1.0");

    // Only True itself streams.
    ASSERT_TRUE(Exec("scene.load('big.scn', None, 1)\n"));
    // The load itself goes through, but the integer 1 does not count as True, so no manager
    // appears.
    EXPECT_EQ(scene->GetLoadMgr(false), nullptr);
}

TEST_F(SceneStreamingScriptTest, AViewerAddedMovedAndRemovedFromTheScriptStreamsTheChunks) {
    // The result is a success flag and the number of the loaded scene file, which starts at 0.
    EXPECT_EQ(Eval("scene.load('big.scn', None, True)"), "(True, 0)");
    SceneLoadMgr* mgr = scene->GetLoadMgr(false);
    ASSERT_NE(mgr, nullptr);
    // The default range of 800 reaches one ring of chunks around a viewer near the origin: nine
    // chunks, of which one is absent.
    EXPECT_EQ(Eval("scene.view_range"), "800.0");
    ASSERT_TRUE(Exec("viewer = scene.add_viewer(math3d.vector(10, 0, 10))\n"));
    // (1, -1) is absent from the record.
    EXPECT_EQ(PendingNames(), (std::vector<std::string>{"0_0", "0_1", "0_-1", "1_1", "-1_1", "-1_-1", "1_0", "-1_0"}));
    // The point lies in chunk 1_1, which has been requested but cannot have arrived because the
    // loader is not running.
    EXPECT_EQ(Eval("scene.check_scene_node(math3d.vector(640, 0, 640))"), "False") << "still on its way";
    EXPECT_EQ(Eval("0.0 <= scene.get_progress() < 1.0"), "True");
    // Started this late on purpose: had the loader run earlier, some names could have left the
    // pending list before the checks above.
    loader.Start(nullptr);
    DrainFromScript();
    EXPECT_TRUE(scene->IsLoadingFinished());
    EXPECT_EQ(Eval("scene.check_scene_node(math3d.vector(640, 0, 640))"), "True");
    EXPECT_EQ(Eval("scene.check_scene_node(math3d.vector(640, 0, -640))"), "False") << "absent from the record";
    // A chunk's node is named after its coordinates, so the test can look it up and check that it
    // was attached to the root.
    SceneNode* node = mgr->FindNodeByName("1_1");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetParent(), scene->GetRoot());

    // Far away no chunk is present: the nine go, one of them stays cached.
    ASSERT_TRUE(Exec("scene.update_viewer(viewer, math3d.vector(6400, 0, 0))\n"));
    // CollectNodes also reports nodes that are kept but no longer in the scene, which is how the
    // cached one can be seen.
    std::multimap<uint32_t, SceneNode*> nodes;
    mgr->CollectNodes(nodes);
    ASSERT_EQ(nodes.size(), 1u);
    // The cached node has been detached from the root, so it is no longer part of the scene
    // although the manager still holds it.
    EXPECT_EQ(nodes.begin()->second->GetParent(), nullptr);
    EXPECT_TRUE(PendingNames().empty());

    // One call removes the real viewer. The other two name the default viewer 0, which cannot be
    // removed, and an unknown id; both end in a log line and not in a Python error.
    ASSERT_TRUE(Exec("scene.remove_viewer(viewer)\nscene.remove_viewer(0)\nscene.remove_viewer(12345)\n"));
    // The one left is viewer 0, the scene's default.
    EXPECT_EQ(mgr->GetViewers().size(), 1u);
    EXPECT_TRUE(files.log.Contains("unable to remove viewer 0"));
    EXPECT_TRUE(files.log.Contains("viewer not found: id == 12345"));
    EXPECT_NE(std::find(terrainModule.terrain.calls.begin(), terrainModule.terrain.calls.end(), "remove viewer 101"),
              terrainModule.terrain.calls.end())
        << "the terrain's viewer went with it";
}

TEST_F(SceneStreamingScriptTest, TheDefaultViewersPositionAndRangesDriveTheStreaming) {
    ASSERT_EQ(Eval("scene.load('big.scn', None, True)[0]"), "True");
    SceneLoadMgr* mgr = scene->GetLoadMgr(false);
    // The ranges are set before the position, so the move already streams with the new ones. The
    // view range is given as an integer and is accepted like a float.
    ASSERT_TRUE(
        Exec("scene.view_range = 2000\nscene.terrain_range = 300.0\nscene.detour_range = 50.0\n"
             "scene.viewer_position = math3d.vector(10, 0, 10)\n"));
    // The scene's range properties belong to viewer 0, the one that viewer_position moves.
    EXPECT_EQ(mgr->GetViewRange(0), 2000.0f);
    EXPECT_EQ(mgr->GetTerrainRange(0), 300.0f);
    EXPECT_EQ(mgr->GetDetourRange(0), 50.0f);
    EXPECT_EQ(Eval("(scene.view_range, scene.terrain_range, scene.detour_range)"), "(2000.0, 300.0, 50.0)");
    EXPECT_EQ(Eval("(lambda v: (v.x, v.y, v.z))(scene.viewer_position)"), "(10.0, 0.0, 10.0)");
    // Chunks are 640 wide, so a range of 2000 reaches three rings out: 3 + 1 + 3 = 7 chunks along
    // each side, 49 in all, less the absent one.
    EXPECT_EQ(PendingNames().size(), 48u) << "7 x 7 chunks but the absent (1, -1)";
    // Id 0 belongs to the default viewer, so an added one has to be greater. The position may be
    // left out.
    EXPECT_EQ(Eval("scene.add_viewer() > 0"), "True");
    EXPECT_EQ(mgr->GetViewers().back().viewRange, 2000.0f) << "a new viewer copies viewer 0's range";
    loader.Start(nullptr);
    DrainFromScript();
}

// A viewer the script puts a hundred thousand chunks away with a huge range walks only the rings that
// meet the grid: it finds every chunk of the record, the far corners too, and does not hang.
TEST_F(SceneStreamingScriptTest, AFarViewerWithAHugeRangeCostsNoMoreThanTheGrid) {
    ASSERT_EQ(Eval("scene.load('big.scn', None, True)[0]"), "True");
    // 6.4e7 divided by a chunk width of 640 is the hundred thousand chunks. 1e30 still fits in a
    // float, so this range is huge but finite.
    ASSERT_TRUE(Exec("scene.view_range = 1e30\nscene.viewer_position = math3d.vector(6.4e7, 0, -6.4e7)\n"));
    EXPECT_EQ(SortedPendingNames(), EveryPresentChunk());
    loader.Start(nullptr);
    DrainFromScript();
}

// The game's area callback runs inside the streaming step: viewers it adds or removes there, the moving
// one too, leave the step sound.
TEST_F(SceneStreamingScriptTest, TheAreaCallbackMayAddAndRemoveViewers) {
    WriteAreaScene();
    AreaCallbackHost host;
    // The services keep a plain pointer to the local host, so it is reset further down before the
    // host goes out of scope.
    GetWorldServices().python = &host;
    ASSERT_EQ(Eval("scene.load('areas.scn', None, True)[0]"), "True");
    SceneLoadMgr* mgr = scene->GetLoadMgr(false);
    // Set after the load, so that only the area change caused by the move runs it. Adding eight
    // viewers at once makes the viewer list grow while the step for viewer 0 is still under way.
    host.code = "extra = [scene.add_viewer() for i in range(8)]\n";
    ASSERT_TRUE(Exec("scene.viewer_position = math3d.vector(10, 0, 10)\n"));
    EXPECT_EQ(scene->GetCurrentConvexArea(), "hall");
    // The default viewer and the eight from the callback.
    EXPECT_EQ(mgr->GetViewers().size(), 9u);
    // The step finished for the viewer that started it: viewer 0 has its new position although the
    // list grew in between.
    EXPECT_EQ(Eval("(lambda v: (v.x, v.z))(scene.viewer_position)"), "(10.0, 10.0)");

    // The script removes the very viewer whose move triggers the callback, so the step must not go
    // on using it afterwards.
    host.code = "scene.remove_viewer(extra[0])\n";
    ASSERT_TRUE(Exec("scene.update_viewer(extra[0], math3d.vector(500, 0, 500))\n"));
    // The move to (500, 500) leaves the hull, which ends at 100, so the area's name becomes empty.
    EXPECT_EQ(scene->GetCurrentConvexArea(), "");
    EXPECT_EQ(mgr->GetViewers().size(), 8u) << "the moving viewer went in its own step";
    // Reset before the drain, so the remaining updates no longer call into the host and the viewer
    // count stays settled.
    GetWorldServices().python = nullptr;
    EXPECT_TRUE(host.ran);
    loader.Start(nullptr);
    DrainFromScript();
}

// A scene the area callback destroys goes once the streaming step is done; its handle refuses at once.
TEST_F(SceneStreamingScriptTest, TheAreaCallbackMayDestroyTheScene) {
    WriteAreaScene();
    AreaCallbackHost host;
    GetWorldServices().python = &host;
    ASSERT_EQ(Eval("scene.load('areas.scn', None, True)[0]"), "True");
    // The default viewer's move into "hall" triggers this, so the scene is asked to go while its
    // own streaming step is running.
    host.code = "scene.destroy()\n";
    ASSERT_TRUE(Exec("scene.viewer_position = math3d.vector(10, 0, 10)\n"));
    GetWorldServices().python = nullptr;
    EXPECT_TRUE(host.ran);
    // From here on the checks go through the script handle and leave the C++ scene pointer alone,
    // since the scene may already be gone. The destroyed flag can still be read, while other
    // properties raise.
    EXPECT_EQ(Eval("scene.destroyed"), "True");
    EXPECT_EQ(Eval("scene.view_range"),
              "<error: exceptions.RuntimeError: Scene has been destroy already! Did you call scene.destroy() before?>");
}

// Ranges past a float's reach are infinite, which streams the whole grid and no more; one that is not a
// number changes nothing.
TEST_F(SceneStreamingScriptTest, RangesBeyondAFloatStreamTheGridAndNoMore) {
    ASSERT_EQ(Eval("scene.load('big.scn', None, True)[0]"), "True");
    SceneLoadMgr* mgr = scene->GetLoadMgr(false);
    // Python floats are doubles, and 1e300 is far above the largest float, about 3.4e38. The
    // conversion gives infinity with the sign kept, and the nan leaves the detour range as it was.
    ASSERT_TRUE(
        Exec("scene.view_range = 1e300\nscene.terrain_range = -1e300\nscene.detour_range = float('nan')\n"
             "scene.viewer_position = math3d.vector(10, 0, 10)\n"));
    EXPECT_EQ(mgr->GetViewRange(0), std::numeric_limits<float>::infinity());
    EXPECT_EQ(mgr->GetTerrainRange(0), -std::numeric_limits<float>::infinity());
    // Still the value from before, because the nan was dropped and not stored.
    EXPECT_EQ(mgr->GetDetourRange(0), 0.0f);
    EXPECT_EQ(SortedPendingNames(), EveryPresentChunk());
    loader.Start(nullptr);
    DrainFromScript();
}

TEST_F(SceneStreamingScriptTest, APlainFileLoadsWhereItsOffsetPutsIt) {
    // The file's box reaches 100 to each side of its origin. With the offset it covers x from 4900
    // to 5100 and z from -100 to 100.
    EXPECT_EQ(Eval("scene.load('far.scn', math3d.vector(5000, 0, 0), True)"), "(True, 0)");
    SceneLoadMgr* mgr = scene->GetLoadMgr(false);
    ASSERT_TRUE(Exec("scene.viewer_position = math3d.vector(1, 0, 1)\n"));
    // The box begins at x 4900, nearly 4900 away from this viewer, so nothing is requested.
    EXPECT_TRUE(PendingNames().empty()) << "the file lies 5000 along x";
    ASSERT_TRUE(Exec("scene.viewer_position = math3d.vector(5001, 0, 1)\n"));
    // A file without chunks is requested as a whole, under a name made from its file number.
    EXPECT_EQ(PendingNames(), std::vector<std::string>{"scene_file_0"});
    EXPECT_EQ(Eval("scene.check_scene_node(math3d.vector(5050, 0, 50))"), "False") << "still on its way";
    loader.Start(nullptr);
    DrainFromScript();
    ASSERT_NE(mgr->FindNodeByName("scene_file_0"), nullptr);
    // The file's node answers where its box lies, at any height.
    EXPECT_EQ(Eval("scene.check_scene_node(math3d.vector(5050, 0, 50))"), "True");
    // x 4950 and z -99 are just inside the box. The height of 300 is far above its half height of
    // 1 and does not count.
    EXPECT_EQ(Eval("scene.check_scene_node(math3d.vector(4950, 300, -99))"), "True");
    EXPECT_EQ(Eval("scene.check_scene_node(math3d.vector(5150, 0, 50))"), "False") << "beyond the box";
    // The argument is the file number that load returned, and both the node and its answer for the
    // area go with it.
    ASSERT_TRUE(Exec("scene.unload(0)\n"));
    EXPECT_EQ(mgr->FindNodeByName("scene_file_0"), nullptr);
    EXPECT_EQ(Eval("scene.check_scene_node(math3d.vector(5050, 0, 50))"), "False") << "unloaded";
}

TEST_F(SceneStreamingScriptTest, BadArgumentsGetClearErrors) {
    // The range setters take integers elsewhere but refuse a bool, even though True is an int in
    // Python. A None source raises, while a missing file or a number as source is reported through
    // the result (False, 0).
    const std::pair<const char*, const char*> cases[] = {
        {"scene.load(None)", "<error: exceptions.TypeError: scene source is empty>"},
        {"scene.add_viewer(3)", "<error: exceptions.TypeError: Invalid parameter!>"},
        {"scene.update_viewer(1, (1, 2, 3))", "<error: exceptions.TypeError: invalid parameter!>"},
        {"scene.check_scene_node((1, 2, 3))", "<error: exceptions.TypeError: a math3d.vector is required!>"},
        {"setattr(scene, 'viewer_position', (1, 2, 3))", "<error: exceptions.RuntimeError: math3d.vector is needed!>"},
        {"setattr(scene, 'view_range', 'far')", "<error: exceptions.RuntimeError: float is needed!>"},
        {"setattr(scene, 'terrain_range', None)", "<error: exceptions.RuntimeError: float is needed!>"},
        {"setattr(scene, 'detour_range', True)", "<error: exceptions.RuntimeError: float is needed!>"},
        {"delattr(scene, 'view_range')", "<error: exceptions.TypeError: the attribute cannot be deleted!>"},
        {"scene.load('missing.scn', None, True)", "(False, 0)"},
        {"scene.load(42)", "(False, 0)"},
    };
    // Each failure message carries the script line, which tells the cases of the table apart.
    for (const auto& [code, answer] : cases)
        EXPECT_EQ(Eval(code), answer) << code;
    EXPECT_TRUE(files.log.Contains("scene source is empty"));
    EXPECT_TRUE(files.log.Contains("Unable to open file missing.scn"));
    // Destroying comes last because every case in the table needs a live scene. After it, methods
    // and properties give the same error.
    ASSERT_TRUE(Exec("scene.destroy()\n"));
    EXPECT_EQ(Eval("scene.add_viewer()"),
              "<error: exceptions.RuntimeError: Scene has been destroy already! Did you call scene.destroy() before?>");
    EXPECT_EQ(Eval("scene.view_range"),
              "<error: exceptions.RuntimeError: Scene has been destroy already! Did you call scene.destroy() before?>");
}

TEST_F(SceneStreamingScriptTest, WithoutStreamingAFileOrSceneDataLoadsWhereItsPlacementPutsIt) {
    std::ofstream(folder.Path() / "town.scn") << "<Root><Scene/></Root>";
    EXPECT_EQ(Eval("scene.load('town.scn', math3d.vector(10, 0, 0))"), "(True, 0)");
    // The scene data is loaded up front and handed to the script as an object, so the next load
    // takes it in place of a file name.
    PyObject* data = python::NewSharedObject(ScnFileDataMgr::Instance().CreateRes("town.scn", true));
    ASSERT_NE(data, nullptr);
    // PyDict_SetItemString takes a reference of its own, so ours is released right after and the
    // script's global keeps the object alive.
    PyDict_SetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "data", data);
    Py_DECREF(data);
    // File numbers go on counting across both kinds of source, so this one is 1.
    EXPECT_EQ(Eval("scene.load(data, math3d.vector(0, 0, 5))"), "(True, 1)");
    std::map<uint32_t, Vector3> placed;
    for (int32_t i = 0; i < scene->GetRoot()->GetChildCount(); ++i) {
        const auto* node = static_cast<const SpaceNode*>(scene->GetRoot()->GetChild(i));
        // The root also holds two nodes of the scene's own, the default and the preload node. They
        // are told apart by pointer and skipped, so the map holds just the loaded files.
        if (node != scene->GetDefaultNode() && node != scene->GetPreloadNode())
            placed[node->GetSceneFileId()] = node->GetPosition();
    }
    EXPECT_EQ(placed, (std::map<uint32_t, Vector3>{{0, {10.0f, 0.0f, 0.0f}}, {1, {0.0f, 0.0f, 5.0f}}}));
    // Loads without the True argument put their nodes straight under the root and need no manager.
    EXPECT_EQ(scene->GetLoadMgr(false), nullptr);
    // Drops the script's reference, so the loaded data does not outlive the test in the
    // interpreter's globals.
    ASSERT_TRUE(Exec("del data\n"));
}

TEST_F(SceneStreamingScriptTest, TheLoadingCallbackRunsOnceAQueuePassAfterChunksComeAndGo) {
    // The callback records whether it was handed the very object the script knows as scene, so the
    // list shows both the number of calls and their argument.
    ASSERT_TRUE(
        Exec("passes = []\n"
             "def streamed(s):\n"
             "    passes.append(s is scene)\n"
             "scene.loading_callback = streamed\n"));
    ASSERT_EQ(Eval("scene.load('big.scn', None, True)[0]"), "True");
    ASSERT_TRUE(Exec("viewer = scene.add_viewer(math3d.vector(10, 0, 10))\n"));
    loader.Start(nullptr);
    DrainFromScript();
    std::multimap<uint32_t, SceneNode*> nodes;
    scene->GetLoadMgr(false)->CollectNodes(nodes);
    // With a single chunk the test could not show that several arrivals are gathered into one
    // call.
    ASSERT_GT(nodes.size(), 1u) << "several chunks came, each a notification";
    // The first pass delivers the gathered call. The second shows that no further one is waiting,
    // since the list must still have one entry.
    game.queue.ProcessEvents();
    game.queue.ProcessEvents();
    EXPECT_EQ(Eval("passes"), "[True]");

    // Far away the chunks go: one call more.
    ASSERT_TRUE(Exec("scene.update_viewer(viewer, math3d.vector(6400, 0, 0))\n"));
    // Unloading happened within update_viewer itself, so one pass is enough and no drain is
    // needed.
    game.queue.ProcessEvents();
    EXPECT_EQ(Eval("passes"), "[True, True]");
    // Clears the callback and the script's names, so neither the scene nor the interpreter keeps
    // the function afterwards.
    ASSERT_TRUE(Exec("scene.loading_callback = None\ndel viewer, passes, streamed\n"));
}

TEST_F(SceneStreamingScriptTest, AMatrixPlacesALoadedFileWhole) {
    std::ofstream(folder.Path() / "town.scn") << "<Root><Scene/></Root>";
    // The matrix has both a turn and a translation, so a load that used the position alone would
    // be caught further down.
    ASSERT_TRUE(
        Exec("m = math3d.matrix.make_rotation_y(0.5)\n"
             "m.translation = math3d.vector(3, -2, 7)\n"));
    EXPECT_EQ(Eval("scene.load('town.scn', m)"), "(True, 0)");
    // A placement of another type raises nothing. The file loads at the origin, as the second
    // entry of the map below shows.
    EXPECT_EQ(Eval("scene.load('town.scn', 'neither vector nor matrix')"), "(True, 1)");
    std::map<uint32_t, Vector3> placed;
    for (int32_t i = 0; i < scene->GetRoot()->GetChildCount(); ++i) {
        const auto* node = static_cast<const SpaceNode*>(scene->GetRoot()->GetChild(i));
        if (node != scene->GetDefaultNode() && node != scene->GetPreloadNode())
            placed[node->GetSceneFileId()] = node->GetPosition();
    }
    EXPECT_EQ(placed, (std::map<uint32_t, Vector3>{{0, {3.0f, -2.0f, 7.0f}}, {1, {0.0f, 0.0f, 0.0f}}}));
    // The whole matrix: the file's node turns as the placement does.
    for (int32_t i = 0; i < scene->GetRoot()->GetChildCount(); ++i) {
        auto* node = static_cast<SpaceNode*>(scene->GetRoot()->GetChild(i));
        // The scene's own nodes are excluded by pointer as well, because the file number alone may
        // not tell them from the first file's node.
        if (node->GetSceneFileId() != 0 || node == scene->GetDefaultNode() || node == scene->GetPreloadNode())
            continue;
        node->Flush();
        const Matrix world = node->GetWorldMatrix();
        // The expected matrix is read back from the script's own m, so the rotation is not worked
        // out a second time here.
        const Matrix expected =
            ScriptMatrixValue(PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "m"));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(world.m[r][c], expected.m[r][c], 1e-5f) << r << " " << c;
    }
    ASSERT_TRUE(Exec("del m\n"));
}

// Without a collision service, a build is asked for and warned about: the switch decides whether it is asked.
TEST_F(SceneStreamingScriptTest, TheCollisionAutoBuildSwitchDecidesWhetherAFilesCollisionIsBuilt) {
    std::ofstream(folder.Path() / "walls.scn") << "<Root><Scene><Collision/></Scene></Root>";
    // The switch is on by default, which the second scene below relies on.
    EXPECT_EQ(Eval("scene.collision_auto_build"), "True");
    // A real bool is demanded: the integer 1 is refused with an error and not converted.
    EXPECT_EQ(Eval("setattr(scene, 'collision_auto_build', 1)"), "<error: exceptions.TypeError: value is not a bool!>");
    // The assert inside the script makes Exec fail if the load does, so a missing warning cannot
    // come from a file that was not read.
    ASSERT_TRUE(Exec("scene.collision_auto_build = False\nassert scene.load('walls.scn')[0]\n"));
    // This has to be checked before the second scene loads, because the log keeps its lines and
    // the warning would stay in it.
    EXPECT_FALSE(files.log.Contains("can't build collision detection for this scene"));
    // The first file a scene takes sets it up: another scene reads the section with the switch on.
    ASSERT_TRUE(Exec("other = world.scene()\nassert other.load('walls.scn')[0]\ndel other\n"));
    EXPECT_TRUE(files.log.Contains("can't build collision detection for this scene"));
}

}  // namespace
}  // namespace zubo::world
