// Navigation building through a recording navigation module (the real "IDetour_1_4" module is not part of
// the program), with the builds on the real asynchronous loader's worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/game/async_loader.h"
#include "engine/world/scene/detour_building_task.h"
#include "engine/world/scene/i_detour.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_load_mgr.h"
#include "engine/world/space/world_services.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/space_node.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "tests/support/res_folder_files.h"

namespace zubo::world {
namespace {

// Collects the lines of the fakes in the order they happen. Builds run on the loader's worker
// while the test thread adds and reads lines too, so each access takes the mutex.
class BuildJournal {
public:
    void Add(const std::string& line) {
        std::lock_guard<std::mutex> guard(mutex);
        lines.push_back(line);
    }
    // Returns a copy made under the lock, so a caller can compare or search it while a worker
    // still adds lines.
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> guard(mutex);
        return lines;
    }

private:
    std::mutex mutex;
    std::vector<std::string> lines;
};

// x and z of a box's corners, and whether its height is unbounded.
std::string Flat(const math3d::BoundingBox& box) {
    std::ostringstream text;
    text << "(" << box.min.x << ", " << box.min.z << ")-(" << box.max.x << ", " << box.max.z << ")";
    // Unbounded needs both ends beyond 1e38 in size; a box open at one end only still prints its
    // two heights.
    if (box.max.y > 1.0e38f && box.min.y < -1.0e38f)
        text << " unbounded";
    else
        text << " y " << box.min.y << ".." << box.max.y;
    return text.str();
}

// Writes just the two fields the tests need at their byte places in the raw block: the cell size
// at 0 and the cells per tile at 52. The tile step is their product, so 0.5 and 64 give 32,
// printed as 32.000000 by std::to_string.
NavigationLayerParams Params(float cellSize, int32_t tileCells) {
    NavigationLayerParams params;
    std::memcpy(params.bytes, &cellSize, sizeof(cellSize));
    std::memcpy(params.bytes + 52, &tileCells, sizeof(tileCells));
    return params;
}

// Builds from the copy it was handed, as a builder must: the triangles it finds show in its build line.
class RecordingBuilder final : public INavigationBuilder {
public:
    explicit RecordingBuilder(BuildJournal& journal) : journal(journal) {}
    void Initialise(const math3d::BoundingBox& taskBox, const NavigationSceneCopy& copy) override {
        journal.Add("initialise " + Flat(taskBox));
        // Keeps an own copy, because BuildLayer reads the triangles in a later call.
        scene = copy;
    }
    void SetCollectionBounds(const math3d::BoundingBox& box) override { journal.Add("bounds " + Flat(box)); }
    void BuildLayer(const char* layer, const NavigationLayerParams& params) override {
        // The thread that runs the layer is compared with the one that constructed the builder; a
        // different one is reported as the loader.
        std::string line = std::string("build ") + layer + " " + std::to_string(params.GetTileStep()) +
                           (loaderThread != std::this_thread::get_id() ? " on the loader" : " on the caller");
        // A scene without triangles adds nothing to the line, which is why the plain region test
        // expects its build line to end at the thread.
        if (!scene.indices.empty()) {
            std::ostringstream first;
            first << ", " << scene.indices.size() / 3 << " triangles, first corner at x " << scene.vertices[0].x;
            line += first.str();
        }
        journal.Add(line);
    }
    void Destroy() override {
        journal.Add("destroy");
        delete this;
    }
    BuildJournal& journal;
    // Holds the id of the constructing thread, taken when CreateBuilder runs, and not the id of
    // the loader's worker.
    std::thread::id loaderThread = std::this_thread::get_id();
    NavigationSceneCopy scene;
};

// Navigation object that answers layer queries from a map and journals viewers and taken builds.
// Update is only counted, since how often it runs is not fixed and would make the journal
// unpredictable.
class RecordingNavigation final : public INavigationObject {
public:
    explicit RecordingNavigation(BuildJournal& journal) : journal(journal) {}
    void GetLayerNames(std::vector<std::string>& names) override {
        // The map is sorted by name, so layers are listed alphabetically whatever order a test
        // added them in.
        for (const auto& [name, params] : layers)
            names.push_back(name);
    }
    bool GetLayerParams(const char* layer, NavigationLayerParams& out) override {
        const auto found = layers.find(layer);
        if (found == layers.end())
            return false;
        out = found->second;
        return true;
    }
    void TakeBuiltData(INavigationBuilder&) override { journal.Add("take"); }
    int32_t AddViewer() override {
        journal.Add("add viewer");
        return ++viewers;
    }
    void RemoveViewer(int32_t id) override { journal.Add("remove viewer " + std::to_string(id)); }
    void Update() override { ++updates; }
    void Release() override { delete this; }
    BuildJournal& journal;
    std::map<std::string, NavigationLayerParams> layers;
    // Raised before it is returned, so the first viewer gets 41, a number unlikely to be matched
    // by a default.
    int32_t viewers = 40;
    int updates = 0;
};

// Entry point the scene asks for navigation objects and builders. Both are created with new and
// delete themselves, in Release and in Destroy, so this class frees neither.
class RecordingDetour final : public IDetourSystem {
public:
    INavigationObject* CreateNavigationObject(Scene&) override {
        made = new RecordingNavigation(journal);
        // The layers are copied at creation. A test that wants to change them afterwards has to
        // write to made->layers, as changes to the map here no longer arrive.
        made->layers = layers;
        return made;
    }
    INavigationBuilder* CreateBuilder() override {
        journal.Add("create builder");
        return new RecordingBuilder(journal);
    }
    BuildJournal journal;
    std::map<std::string, NavigationLayerParams> layers;
    RecordingNavigation* made = nullptr;
};

// Installs the recording module and a running loader as world services around each test. A test
// fills detour.layers first, then calls Manager, requests builds and drains them.
class DetourBuildingTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetWorldServices().detour = &detour;
        GetWorldServices().asyncLoader = &loader;
        loader.Start(nullptr);
    }
    void TearDown() override {
        // The scene goes first, while the loader still runs and both services are still installed;
        // only then is the loader stopped and are the pointers cleared.
        scene.reset();
        loader.Stop();
        GetWorldServices().asyncLoader = nullptr;
        GetWorldServices().detour = nullptr;
    }
    // Turns navigation on and makes the navigation object before handing out the load manager,
    // since a request without either of them makes no task.
    SceneLoadMgr& Manager() {
        scene->SetNavigationSwitch(true);
        scene->GetNavigationObject(true);
        return *scene->GetLoadMgr(true);
    }
    void Drain(SceneLoadMgr& mgr) {
        // Updates the manager on the test thread until no task is pending, sleeping 1 ms a round.
        // After 5000 rounds, five seconds or more, it gives up and the assertion below fails
        // instead of the test hanging.
        for (int i = 0; i < 5000 && !mgr.GetPendingTasks().empty(); ++i) {
            mgr.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(mgr.GetPendingTasks().empty());
    }
    static math3d::BoundingBox Box(const Vector3& min, const Vector3& max) {
        math3d::BoundingBox box;
        box.min = min;
        box.max = max;
        // Half extents and the valid flag are filled in by hand, as setting the corners alone
        // would leave them out of step.
        box.halfExtents = (max - min) * 0.5f;
        box.valid = 1;
        return box;
    }

    RecordingDetour detour;
    game::AsyncLoader loader;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

TEST_F(DetourBuildingTest, ARegionSnapsToTheTileGridAndBuildsInOrder) {
    detour.layers["walk"] = Params(0.5f, 64);
    SceneLoadMgr& mgr = Manager();
    // With a step of 32 the sides 3 and 70 snap outwards to 0 and 96, and a margin of 10 gives -10
    // and 106. The collection bounds keep x and z unsnapped and only widen the height 0..5 by 50
    // each way.
    mgr.RequestNavigationBuild(Box({3, 0, 3}, {70, 5, 70}));
    ASSERT_EQ(mgr.GetPendingTasks().size(), 1u);
    Drain(mgr);
    EXPECT_EQ(detour.journal.Lines(),
              (std::vector<std::string>{"create builder", "initialise (-10, -10)-(106, 106) unbounded",
                                        "bounds (3, 3)-(70, 70) y -50..55", "build walk 32.000000 on the loader",
                                        "take", "destroy"}));
}

TEST_F(DetourBuildingTest, TwoLayersMergeTheirSnappedBoxes) {
    detour.layers["walk"] = Params(0.5f, 64);
    detour.layers["wade"] = Params(2.0f, 25);
    SceneLoadMgr& mgr = Manager();
    mgr.RequestNavigationBuild(Box({-10, 0, -10}, {70, 5, 70}));
    // One request makes a single task that carries both layers, not one task per layer.
    ASSERT_EQ(mgr.GetPendingTasks().size(), 1u);
    // The task is inspected before Drain, while it is still pending and the pointer is sure to be
    // good.
    const auto* task = static_cast<const DetourBuildingTask*>(mgr.GetPendingTasks().front());
    // Snapped to 32: -32..96; to 50: -50..100; grown by 10.
    EXPECT_EQ(Flat(task->box), "(-60, -60)-(110, 110) unbounded");
    ASSERT_EQ(task->GetLayers().size(), 2u);
    // First by name order, although "walk" was added before it.
    EXPECT_EQ(task->GetLayers()[0].name, "wade");
    Drain(mgr);
}

TEST_F(DetourBuildingTest, NoNavigationObjectOrNoLayersMakeNoTask) {
    // Taken straight from the scene, because the Manager helper would already create the
    // navigation object. Each request below then lacks exactly one condition: the object, the
    // layers, the switch.
    SceneLoadMgr& mgr = *scene->GetLoadMgr(true);
    scene->SetNavigationSwitch(true);
    mgr.RequestNavigationBuild(Box({3, 0, 3}, {70, 5, 70}));
    EXPECT_TRUE(mgr.GetPendingTasks().empty()) << "no navigation object";
    scene->GetNavigationObject(true);
    mgr.RequestNavigationBuild(Box({3, 0, 3}, {70, 5, 70}));
    EXPECT_TRUE(mgr.GetPendingTasks().empty()) << "no layers";
    // Set on the object itself, which copied the module's empty map when it was created.
    detour.made->layers["walk"] = Params(0.5f, 64);
    scene->SetNavigationSwitch(false);
    mgr.RequestNavigationBuild(Box({3, 0, 3}, {70, 5, 70}));
    EXPECT_TRUE(mgr.GetPendingTasks().empty()) << "the scene builds no navigation";
    // Refused requests do not even create a builder.
    EXPECT_TRUE(detour.journal.Lines().empty());
}

// The builder is handed the region's triangles, copied when the task is made: the node moved while the build
// runs on the loader's worker changes nothing it reads.
TEST_F(DetourBuildingTest, TheBuilderBuildsFromACopyOfTheRegionsTrianglesMadeOnTheMainThread) {
    zubo::testing::ResFolderFiles files{ZUBO_MODEL_FIXTURES};
    detour.layers["walk"] = Params(0.5f, 64);
    SceneLoadMgr& mgr = Manager();
    Model* model = ModelFactory::Instance().CreateModelFromFile("head.gim", false);
    ASSERT_NE(model, nullptr);
    SpaceNode* node = SpaceNode::Create("rock");
    ASSERT_TRUE(node->AttachObject(model));
    node->SetPosition({20, 0, 20});
    ASSERT_TRUE(scene->GetRoot()->AddChild(static_cast<ISpaceNode*>(node), false));
    const MeshVertexData& data = *model->GetSegment(0)->GetVertexData();
    const NavigationSceneCopy copy = CopyNavigationScene(*scene, Box({3, -5, 3}, {70, 5, 70}));
    // Three indices a triangle, with none dropped, since the node at 20, 0, 20 puts the model
    // inside the region.
    EXPECT_EQ(copy.indices.size(), size_t{data.GetTriangleCount()} * 3) << "every triangle of the model";
    ASSERT_FALSE(copy.vertices.empty());
    // Copied vertices are in world space: the model's own x plus the node's 20.
    EXPECT_FLOAT_EQ(copy.vertices[0].x, data.GetPositions()[0] + 20.0f);
    EXPECT_TRUE(CopyNavigationScene(*scene, Box({-70, -5, -70}, {-60, 5, -60})).indices.empty()) << "out of the region";

    mgr.RequestNavigationBuild(Box({3, -5, 3}, {70, 5, 70}));
    // Moved after the request and before the first Update. Had the build read the live scene, the
    // node would be far outside the region and the line expected below would not appear.
    node->SetPosition({-500, 0, -500});
    Drain(mgr);
    std::ostringstream built;
    // Formatted through a stream just as RecordingBuilder does it, so the float prints with the
    // same digits and whole lines can be compared.
    built << "build walk 32.000000 on the loader, " << data.GetTriangleCount() << " triangles, first corner at x "
          << data.GetPositions()[0] + 20.0f;
    const std::vector<std::string> lines = detour.journal.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), built.str()), lines.end()) << ::testing::PrintToString(lines);
    // The node leaves the scene and is released before the model and mesh caches are emptied.
    ASSERT_TRUE(scene->GetRoot()->RemoveChild(node));
    node->Release();
    ModelFactory::Instance().Clear();
    MeshDataMgr::Instance().ClearAll();
}

TEST_F(DetourBuildingTest, ViewersRegisterWithTheNavigationObject) {
    SceneLoadMgr& mgr = Manager();
    const int32_t viewer = mgr.AddViewer();
    mgr.UpdateViewer(viewer, {1, 2, 3});
    EXPECT_TRUE(mgr.RemoveViewer(viewer));
    // UpdateViewer writes nothing to the journal, so only the registration and the removal show,
    // with the number the navigation object gave out.
    EXPECT_EQ(detour.journal.Lines(), (std::vector<std::string>{"add viewer", "remove viewer 41"}));
    EXPECT_GE(detour.made->updates, 1);
}

}  // namespace
}  // namespace zubo::world
