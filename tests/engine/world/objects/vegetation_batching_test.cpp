#include <murmurhash.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera_base.h"
#include "engine/render/vertex/instance_info.h"
#include "engine/world/objects/vegetation_mgr.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/world/view_test_support.h"

namespace zubo::world {
namespace {

// libmurmurhash's MurmurHash3 of the name, with the engine's seed.
uint32_t ReferenceHash(const std::string& name) {
    uint32_t hash = 0;
    lmmh_x86_32(name.data(), static_cast<unsigned>(name.size()), 0x9747b28c, &hash);
    return hash;
}

// A cluster's instancing model that notes what the batching asks of it.
class ClusterModel final : public IVegetationClusterModel {
public:
    explicit ClusterModel(std::string file) : file(std::move(file)) {}
    std::string GetFilename() const override { return file; }
    void SetLightmap(render::ITexture*, const std::array<float, 4>&, const std::array<float, 4>&) override {}
    math3d::BoundingBox GetLocalBounds() override { return {}; }
    void SetShaderInstancingBatchSize(uint32_t) override {}
    void Release() override {}
    void RefreshInstanceState() override { ++refreshes; }
    void ClearInstanceList() override { holders.clear(); }
    void AddInstanceList(render::IInstanceInfo* holder) override { holders.push_back(holder); }
    void SetInstanceType(uint32_t type) override { instanceType = type; }
    void SetSortKeys(uint32_t first, uint32_t second) override { sortKeys = {first, second}; }
    void FillInstanceData(render::ISceneContext&) override { order->push_back(file); }

    std::string file;
    int refreshes = 0;
    std::vector<render::IInstanceInfo*> holders;
    uint32_t instanceType = 0;
    std::array<uint32_t, 2> sortKeys{};
    std::vector<std::string>* order = nullptr;
};

class VegetationBatchingTest : public ::testing::Test {
protected:
    VegetationBatchingTest() {
        camera.SetPerspective(90.0f, 1.0f, 1.0f, 5000.0f);
        vegetation.SetEnabled(true);
        vegetation.SetVisibleRange(100.0f);
        vegetation.SetFullDensityRange(50.0f);
        vegetation.SetSortKeys(4, 5);
    }
    ~VegetationBatchingTest() override { GetWorldSwitches() = saved; }
    // A cluster of 10 instances of type 2 in front of the camera at distance z.
    VegetationCluster& AddCluster(ClusterModel& model, float z, int group = 0) {
        // The manager releases the holder with its clusters.
        auto& holder = *new render::InstanceInfo(false);
        holder.SetInstancingType(2);
        void* data = nullptr;
        holder.AllocStream(4, 16, 10, &data);
        VegetationCluster cluster;
        cluster.model = &model;
        cluster.holder = &holder;
        cluster.bounds = math3d::BoundingBox::FromCenter({0, 0, z}, {1, 1, 1});
        std::vector<VegetationCluster>& list =
            vegetation.GetGroups()[{reinterpret_cast<MeshData*>(static_cast<uintptr_t>(group + 1)), nullptr}];
        list.push_back(cluster);
        return list.back();
    }

    // Outlive the manager, which releases them.
    ClusterModel& AddModel(const char* file) { return models.emplace_back(file); }

    const WorldSwitches saved = GetWorldSwitches();
    std::deque<ClusterModel> models;
    render::CameraBase camera{render::DepthRange::MinusOneToOne, nullptr};
    VegetationMgr vegetation;
    testing::ItemQueue queue;
    std::vector<std::string> order;
};

TEST_F(VegetationBatchingTest, FarClustersBatchApartAndDrawHalfTheirInstances) {
    GetWorldSwitches().hardwareInstancing = true;
    // Every cluster has a model of its own; clusters of one file share the first one's.
    ClusterModel& nearGrass = AddModel("grass.gim");
    ClusterModel& midGrass = AddModel("grass.gim");
    ClusterModel& farGrass = AddModel("grass.gim");
    ClusterModel& bush = AddModel("bush.gim");
    ClusterModel& outOfRange = AddModel("grass.gim");
    ClusterModel& behind = AddModel("grass.gim");
    for (ClusterModel* model : {&nearGrass, &midGrass, &farGrass, &bush, &outOfRange, &behind})
        model->order = &order;
    AddCluster(nearGrass, 10.0f);
    AddCluster(midGrass, 60.0f);
    AddCluster(farGrass, 90.0f, 1);
    AddCluster(bush, 20.0f);
    AddCluster(outOfRange, 150.0f);
    AddCluster(behind, -10.0f);
    vegetation.FillInstanceBaskets(camera, queue);
    const auto& clusters = vegetation.GetGroups().begin()->second;
    // Within the full-density range all ten, beyond it five; outside the range or the view nothing.
    EXPECT_EQ(clusters[0].drawnCount, 10u);
    EXPECT_EQ(clusters[1].drawnCount, 5u);
    EXPECT_EQ(clusters[3].drawnCount, 0u);
    EXPECT_EQ(clusters[4].drawnCount, 0u);
    EXPECT_TRUE(clusters[0].initialised);
    EXPECT_FALSE(clusters[3].initialised);
    EXPECT_EQ(nearGrass.holders.size(), 2u);
    EXPECT_TRUE(midGrass.holders.empty());
    EXPECT_EQ(farGrass.holders.size(), 1u);
    EXPECT_EQ(nearGrass.refreshes, 1);
    EXPECT_EQ(midGrass.refreshes, 0);
    // Past 80 % of the range grass takes the key with its lowest bit flipped; keys draw in ascending
    // order as signed numbers.
    const uint32_t hash = ReferenceHash("grass.gim");
    std::vector<std::pair<int32_t, ClusterModel*>> keys = {{static_cast<int32_t>(hash), &nearGrass},
                                                           {static_cast<int32_t>(hash ^ 1u), &farGrass},
                                                           {static_cast<int32_t>(ReferenceHash("bush.gim")), &bush}};
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> expected;
    for (const auto& [key, model] : keys)
        expected.push_back(model->file);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(nearGrass.instanceType, 2u);
    EXPECT_EQ(bush.sortKeys, (std::array<uint32_t, 2>{4, 5}));
    // Nothing while the vegetation is off.
    order.clear();
    vegetation.SetEnabled(false);
    vegetation.FillInstanceBaskets(camera, queue);
    EXPECT_TRUE(order.empty());
}

}  // namespace
}  // namespace zubo::world
