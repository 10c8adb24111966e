// Navigation building through a recording navigation module (the real "IDetour_1_4" module is not part of
// the program), with the builds on the real asynchronous loader's worker.
#include <gtest/gtest.h>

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

namespace zubo::world {
namespace {

class Journal {
public:
    void Add(const std::string& line) {
        std::lock_guard<std::mutex> guard(mutex);
        lines.push_back(line);
    }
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
    if (box.max.y > 1.0e38f && box.min.y < -1.0e38f)
        text << " unbounded";
    else
        text << " y " << box.min.y << ".." << box.max.y;
    return text.str();
}

NavigationLayerParams Params(float cellSize, int32_t tileCells) {
    NavigationLayerParams params;
    std::memcpy(params.bytes, &cellSize, sizeof(cellSize));
    std::memcpy(params.bytes + 52, &tileCells, sizeof(tileCells));
    return params;
}

class RecordingBuilder final : public INavigationBuilder {
public:
    explicit RecordingBuilder(Journal& journal) : journal(journal) {}
    void Initialise(const math3d::BoundingBox& taskBox, Scene&, const NavigationSetting&) override {
        journal.Add("initialise " + Flat(taskBox));
    }
    void SetCollectionBounds(const math3d::BoundingBox& box) override { journal.Add("bounds " + Flat(box)); }
    void BuildLayer(const char* layer, const NavigationLayerParams& params) override {
        journal.Add(std::string("build ") + layer + " " + std::to_string(params.GetTileStep()) +
                    (loaderThread != std::this_thread::get_id() ? " on the loader" : " on the caller"));
    }
    void Destroy() override {
        journal.Add("destroy");
        delete this;
    }
    Journal& journal;
    std::thread::id loaderThread = std::this_thread::get_id();
};

class RecordingNavigation final : public INavigationObject {
public:
    explicit RecordingNavigation(Journal& journal) : journal(journal) {}
    void GetLayerNames(std::vector<std::string>& names) override {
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
    Journal& journal;
    std::map<std::string, NavigationLayerParams> layers;
    int32_t viewers = 40;
    int updates = 0;
};

class RecordingDetour final : public IDetourSystem {
public:
    INavigationObject* CreateNavigationObject(Scene&) override {
        made = new RecordingNavigation(journal);
        made->layers = layers;
        return made;
    }
    INavigationBuilder* CreateBuilder() override {
        journal.Add("create builder");
        return new RecordingBuilder(journal);
    }
    Journal journal;
    std::map<std::string, NavigationLayerParams> layers;
    RecordingNavigation* made = nullptr;
};

class DetourBuildingTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetWorldServices().detour = &detour;
        GetWorldServices().asyncLoader = &loader;
        loader.Start(nullptr);
    }
    void TearDown() override {
        scene.reset();
        loader.Stop();
        GetWorldServices().asyncLoader = nullptr;
        GetWorldServices().detour = nullptr;
    }
    SceneLoadMgr& Manager() {
        scene->SetNavigationSwitch(true);
        scene->GetNavigationObject(true);
        return *scene->GetLoadMgr(true);
    }
    void Drain(SceneLoadMgr& mgr) {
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
    ASSERT_EQ(mgr.GetPendingTasks().size(), 1u);
    const auto* task = static_cast<const DetourBuildingTask*>(mgr.GetPendingTasks().front());
    // Snapped to 32: -32..96; to 50: -50..100; grown by 10.
    EXPECT_EQ(Flat(task->box), "(-60, -60)-(110, 110) unbounded");
    ASSERT_EQ(task->GetLayers().size(), 2u);
    EXPECT_EQ(task->GetLayers()[0].name, "wade");
    Drain(mgr);
}

TEST_F(DetourBuildingTest, NoNavigationObjectOrNoLayersMakeNoTask) {
    SceneLoadMgr& mgr = *scene->GetLoadMgr(true);
    scene->SetNavigationSwitch(true);
    mgr.RequestNavigationBuild(Box({3, 0, 3}, {70, 5, 70}));
    EXPECT_TRUE(mgr.GetPendingTasks().empty()) << "no navigation object";
    scene->GetNavigationObject(true);
    mgr.RequestNavigationBuild(Box({3, 0, 3}, {70, 5, 70}));
    EXPECT_TRUE(mgr.GetPendingTasks().empty()) << "no layers";
    detour.made->layers["walk"] = Params(0.5f, 64);
    scene->SetNavigationSwitch(false);
    mgr.RequestNavigationBuild(Box({3, 0, 3}, {70, 5, 70}));
    EXPECT_TRUE(mgr.GetPendingTasks().empty()) << "the scene builds no navigation";
    EXPECT_TRUE(detour.journal.Lines().empty());
}

TEST_F(DetourBuildingTest, ViewersRegisterWithTheNavigationObject) {
    SceneLoadMgr& mgr = Manager();
    const int32_t viewer = mgr.AddViewer();
    mgr.UpdateViewer(viewer, {1, 2, 3});
    EXPECT_TRUE(mgr.RemoveViewer(viewer));
    EXPECT_EQ(detour.journal.Lines(), (std::vector<std::string>{"add viewer", "remove viewer 41"}));
    EXPECT_GE(detour.made->updates, 1);
}

}  // namespace
}  // namespace zubo::world
