/*
 * Checks the vegetation code from its smallest part upwards: pooled hitters first, then the
 * manager that registers them, then the clusters it builds from chunks of placed pieces. The
 * cluster tests fill a VegetationData, tell the manager how many chunks to expect, add them, and
 * read the resulting groups, models and instance streams. Stub model and maker classes record what
 * the build hands them, so nothing is rendered. World switches and the engine log are shared
 * between tests, and the fixtures put both back after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "engine/render/vertex/i_instance_info.h"
#include "engine/utils/log_front.h"
#include "engine/world/model_objects/model_instance_basket.h"
#include "engine/world/objects/vegetation_mgr.h"
#include "engine/world/space/world_options.h"
#include "engine/world/model/mesh_data.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

TEST(VegHitterTest, MovesAndRadiiReportOnlyChanges) {
    VegHitter* hitter = VegHitter::New();
    ASSERT_NE(hitter, nullptr);
    EXPECT_EQ(hitter->GetOwner(), nullptr);
    EXPECT_FALSE(hitter->IsChanged());
    // Within 0.0001 on every axis is no move; beyond it on any one axis is.
    EXPECT_FALSE(hitter->SetPosition({0.0001f, -0.0001f, 0.0001f}));
    EXPECT_FALSE(hitter->IsChanged());
    // The moves build on one another: x changes first, then only y, then only z, so each axis has
    // to trigger the change by itself.
    for (const Vector3& move : {Vector3{0.0002f, 0, 0}, Vector3{0.0002f, 0.0003f, 0}, Vector3{0.0002f, 0.0003f, -1}}) {
        EXPECT_TRUE(hitter->SetPosition(move));
        EXPECT_EQ(hitter->GetPosition().z, move.z);
    }
    EXPECT_TRUE(hitter->IsChanged());
    // Cleared so that the flag checked at the end can come only from the radius.
    hitter->ClearChanged();
    EXPECT_TRUE(hitter->SetRadius(2.5f));
    EXPECT_FALSE(hitter->SetRadius(2.5f));
    EXPECT_EQ(hitter->GetRadius(), 2.5f);
    EXPECT_TRUE(hitter->IsChanged());
    VegHitter::Delete(hitter);
}

TEST(VegHitterTest, TheLastFreedSlotOfASecondBlockFreesTheBlock) {
    // The pool is shared by the whole process, so every count is compared with its value at the
    // start, not with zero.
    const size_t live = VegHitter::GetLiveCount();
    const uint32_t blocks = VegHitter::GetBlockCount();
    std::vector<VegHitter*> hitters;
    for (uint32_t i = 0; i < 2 * VegHitter::kHittersPerBlock; ++i)
        hitters.push_back(VegHitter::New());
    // Two full blocks adding 200 hitters also pins the block size at 100, which the literal
    // indices below rely on.
    EXPECT_EQ(VegHitter::GetLiveCount(), live + 200);
    const uint32_t full = VegHitter::GetBlockCount();
    EXPECT_GE(full, 2u);
    // The second hundred fill a block of their own; its 100th release frees it.
    for (uint32_t i = 100; i < 199; ++i)
        VegHitter::Delete(hitters[i]);
    // Indices 100 to 198 are gone, 99 slots in all; the hitter at 199 still holds the block.
    EXPECT_EQ(VegHitter::GetBlockCount(), full);
    VegHitter::Delete(hitters[199]);
    EXPECT_EQ(VegHitter::GetBlockCount(), full - 1);
    for (uint32_t i = 0; i < 100; ++i)
        VegHitter::Delete(hitters[i]);
    EXPECT_EQ(VegHitter::GetLiveCount(), live);
    // The pool may keep one empty block, even if it had none when the test began.
    EXPECT_LE(VegHitter::GetBlockCount(), std::max(blocks, 1u));
}

TEST(VegHitterTest, AForeignHitterIsRefused) {
    ::zubo::testing::RecordingLog log;
    common::SetEngineLog(&log);
    // Raw zeroed storage, aligned like a hitter but not taken from the pool. No VegHitter is ever
    // constructed in it.
    alignas(VegHitter) std::array<std::byte, 256> outside{};
    const size_t live = VegHitter::GetLiveCount();
    VegHitter::Delete(reinterpret_cast<VegHitter*>(outside.data()));
    // Detached before the checks, because the log is a local and the engine must not keep a
    // pointer to it past this test.
    common::SetEngineLog(nullptr);
    EXPECT_TRUE(log.Contains("Fatal Error! invalid memory!"));
    EXPECT_EQ(VegHitter::GetLiveCount(), live);
}

// Captures the engine log and restores the world switches around each test, so a test may change
// any switch freely.
class VegetationMgrTest : public ::testing::Test {
protected:
    void SetUp() override { common::SetEngineLog(&log); }
    void TearDown() override {
        common::SetEngineLog(nullptr);
        GetWorldSwitches() = saved;
    }

    // Copied while the fixture is constructed, before a test body can alter the switches; TearDown
    // writes the whole set back.
    const WorldSwitches saved = GetWorldSwitches();
    ::zubo::testing::RecordingLog log;
};

TEST_F(VegetationMgrTest, HittersRegisterOnceAndLeaveWhenDeleted) {
    GetWorldSwitches().vegetation = true;
    // Heap-allocated because the test ends its life with Release and does not delete it.
    auto* vegetation = new VegetationMgr;
    EXPECT_TRUE(vegetation->IsEnabled());
    EXPECT_EQ(vegetation->GetVisibleRange(), 1000.0f);
    EXPECT_EQ(vegetation->GetFullDensityRange(), 500.0f);
    EXPECT_STREQ(vegetation->GetObjType(), "Vegetation");
    VegetationMgr other;
    VegHitter* first = VegHitter::New();
    VegHitter* second = VegHitter::New();
    VegHitter* third = VegHitter::New();
    for (VegHitter* hitter : {first, second, third})
        vegetation->AddHitter(hitter);
    // A hitter with an owner stays with it.
    other.AddHitter(second);
    EXPECT_EQ(second->GetOwner(), vegetation);
    EXPECT_TRUE(other.GetHitters().empty());
    // Changes count as seen only with hitters on.
    first->SetRadius(1.0f);
    // With hitters still off, this pass must leave the changed flag set; the same call after
    // SetHittersOn(true) clears it.
    vegetation->UpdateHitters();
    EXPECT_TRUE(first->IsChanged());
    vegetation->SetHittersOn(true);
    vegetation->UpdateHitters();
    EXPECT_FALSE(first->IsChanged());
    // Deleting unregisters, keeping the others' order.
    VegHitter::Delete(second);
    EXPECT_EQ(vegetation->GetHitters(), (std::vector<VegHitter*>{first, third}));
    // Unlike VegHitter::Delete, this only unregisters: the hitter stays alive without an owner and
    // is deleted below. The third stays registered on purpose, to provoke the warning on Release.
    vegetation->RemoveHitter(first);
    EXPECT_EQ(first->GetOwner(), nullptr);
    vegetation->Release();
    EXPECT_TRUE(log.Contains("veg hitter not cleared before quit"));
    EXPECT_FALSE(log.Contains("veg not cleared before quit"));
    // The released manager let go of the hitter it still held.
    EXPECT_EQ(third->GetOwner(), nullptr);
    VegHitter::Delete(first);
    VegHitter::Delete(third);
}

// A cluster model that keeps what the build gives it.
class BuiltModel final : public IVegetationClusterModel {
public:
    // The list belongs to the maker and is shared by all its models, so it must outlive them.
    explicit BuiltModel(std::vector<BuiltModel*>& released) : released(released) {}
    std::string GetFilename() const override { return "grass.gim"; }
    void SetLightmap(render::ITexture* texture, const std::array<float, 4>& rectangle,
                     const std::array<float, 4>& parameters) override {
        lightmap = texture;
        firstRectangle = rectangle;
        firstParameters = parameters;
    }
    math3d::BoundingBox GetLocalBounds() override { return math3d::BoundingBox::FromCenter({0, 1, 0}, {1, 1, 1}); }
    void SetShaderInstancingBatchSize(uint32_t size) override { batchSize = size; }
    void RefreshInstanceState() override {}
    void ClearInstanceList() override {}
    void AddInstanceList(render::IInstanceInfo*) override {}
    void SetInstanceType(uint32_t) override {}
    void SetSortKeys(uint32_t, uint32_t) override {}
    void FillInstanceData(render::ISceneContext&) override {}
    // Only notes the release. The maker deletes the model later, so a test can still read what the
    // build stored after the manager has let go.
    void Release() override { released.push_back(this); }

    std::vector<BuiltModel*>& released;
    render::ITexture* lightmap = nullptr;
    std::array<float, 4> firstRectangle{};
    std::array<float, 4> firstParameters{};
    uint32_t batchSize = 0;
};

class BuiltModels final : public IVegetationModelMaker {
public:
    ~BuiltModels() {
        for (BuiltModel* model : made)
            delete model;
    }
    IVegetationClusterModel* MakeClusterModel(MeshData&, uint32_t kind) override {
        kinds.push_back(kind);
        made.push_back(new BuiltModel(released));
        return made.back();
    }
    std::vector<uint32_t> kinds;
    std::vector<BuiltModel*> made;
    std::vector<BuiltModel*> released;
};

// Gives each test a mesh, a stub model maker, a manager and an empty data chunk, and checks on the
// way out that no mesh reference leaked.
class VegetationClusterTest : public VegetationMgrTest {
protected:
    VegetationClusterTest() {
        // The fixture's own reference keeps the mesh alive until the destructor has counted what
        // is left.
        mesh->AddRef();
        vegetation->SetShuffleSeed(kSeed);
    }
    // Pieces and clusters must both be gone before the count is read, so the data are cleared and
    // unregistered and the manager released first. This runs after TearDown, so the recording log
    // no longer hears these calls.
    ~VegetationClusterTest() override {
        data.Clear();
        vegetation->RemoveVegetationData(&data);
        vegetation->Release();
        EXPECT_EQ(mesh->GetReferenceCount(), 1);
        mesh->Release();
    }
    // A piece at x = index, its colour index, its sort value descending with its index.
    void AddPieces(uint32_t count, float kind, int32_t cluster, render::ITexture* lightmap = nullptr) {
        // Room has to be reserved first, since pieces beyond it are not added.
        data.Reserve(mesh, lightmap, count);
        for (uint32_t i = 0; i < count; ++i) {
            Matrix placement = Matrix::Identity();
            placement.SetTranslation({static_cast<float>(i), 0.0f, 2.0f});
            data.AddInstance(mesh, -static_cast<int32_t>(i), placement, lightmap,
                             {static_cast<float>(i), 0.25f, 0.5f, 0.75f}, {kind, 0, 0, 0}, cluster);
        }
    }
    void Build() {
        // Expecting a single chunk makes the next call build the clusters at once.
        vegetation->SetExpectedCount(1);
        vegetation->AddVegetationData(&data);
    }
    VegetationCluster& OnlyCluster() {
        auto& groups = vegetation->GetGroups();
        EXPECT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups.begin()->second.size(), 1u);
        return groups.begin()->second.front();
    }

    // MT19937's default seed.
    static constexpr uint32_t kSeed = 5489;
    MeshData* mesh = new MeshData;
    BuiltModels models;
    VegetationMgr* vegetation = new VegetationMgr(&models);
    VegetationData data;
};

TEST_F(VegetationClusterTest, ColouredPiecesGetDensitiesHalfAndHalfInShuffledOrder) {
    GetWorldSwitches().hardwareInstancing = true;
    AddPieces(7, 3.0f, 0);
    Build();
    EXPECT_EQ(models.kinds, (std::vector<uint32_t>{IVegetationModelMaker::kHardwareKind}));
    VegetationCluster& cluster = OnlyCluster();
    ASSERT_NE(cluster.holder, nullptr);
    EXPECT_EQ(cluster.instanceCount, 7u);
    // The lighting kind picks the type: 3 without a lightmap gives 9 here, while the lightmapped
    // pieces of kind 2 in the next test give 8.
    EXPECT_EQ(cluster.holder->GetInstancingType(), 9u);
    EXPECT_TRUE(cluster.initialised);
    EXPECT_TRUE(cluster.instances.empty());
    // The first piece after sorting is the one of sort value -6, the seventh.
    EXPECT_EQ(models.made[0]->firstRectangle[0], 6.0f);
    EXPECT_EQ(models.made[0]->firstParameters[0], 3.0f);
    // 80 bytes each: (0, 0, 0, density), the colour, the 3x4 rows of the placement.
    const auto* records =
        static_cast<const float*>(cluster.holder->GetStreamData(ModelInstanceBasket::kInstanceStream));
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(cluster.holder->GetAllocatedCount(), 7u);
    std::vector<float> order;
    for (uint32_t i = 0; i < 7; ++i) {
        const float* record = records + i * (VegetationMgr::kColouredStride / sizeof(float));
        // Density follows the place in the shuffled order, not the piece. Of seven, the odd one
        // goes to the full half: records 0 to 3 get 1.0, records 4 to 6 get 0.5.
        EXPECT_EQ(record[3], i < 4 ? 1.0f : 0.5f) << i;
        EXPECT_EQ(record[0] + record[1] + record[2], 0.0f);
        // AddPieces stored the piece's index as the first colour value, so it still identifies the
        // piece after the shuffle.
        const float index = record[4];
        order.push_back(index);
        EXPECT_EQ(record[5], 0.25f);
        // The translation sits in the last column of each row: x is the index, y is 0 and z is 2.
        const float rows[12] = {1, 0, 0, index, 0, 1, 0, 0, 0, 0, 1, 2};
        EXPECT_EQ(std::memcmp(record + 8, rows, sizeof(rows)), 0) << i;
    }
    // The standard generator (its 10000th value from the default seed is 4123659995) shuffles the
    // sorted pieces.
    std::mt19937 reference(kSeed);
    reference.discard(9999);
    EXPECT_EQ(reference(), 4123659995u);
    std::vector<float> expected = {6, 5, 4, 3, 2, 1, 0};
    // A fresh generator, since the reference one has already been advanced. How std::shuffle draws
    // from it differs between standard libraries, so the expected order is computed here instead
    // of written out.
    std::mt19937 generator(kSeed);
    std::shuffle(expected.begin(), expected.end(), generator);
    EXPECT_EQ(order, expected);
    // The box spans the local box (y 0 to 2) at x 0 to 6 and z 2.
    EXPECT_EQ(cluster.bounds.min, Vector3(-1, 0, 1));
    EXPECT_EQ(cluster.bounds.max, Vector3(7, 2, 3));
    // Half of the box's size: (7 - -1) / 2 = 4 along x, and 2 / 2 = 1 along y and z.
    EXPECT_EQ(cluster.bounds.halfExtents, Vector3(4, 1, 1));
    // The pieces are freed once built.
    EXPECT_TRUE(data.GetKeys().empty());
}

TEST_F(VegetationClusterTest, LightmappedPiecesTakeSixtyFourBytesAndShaderBatches) {
    GetWorldSwitches().hardwareInstancing = false;
    GetWorldSwitches().maxShaderInstancingBatchSize = 30;
    // Only the pointer's identity matters; the stub model stores it and the checks compare it.
    auto* lightmap = reinterpret_cast<render::ITexture*>(&data);
    struct Case {
        uint32_t count;
        uint32_t batch;
    };
    // The batch size follows the piece count within limits: 1 is raised to 2, 100 is cut to the
    // switch's 30, and 12 passes unchanged.
    for (const Case& one : {Case{1, 2}, Case{100, 30}, Case{12, 12}}) {
        VegetationData chunk;
        chunk.Reserve(mesh, lightmap, one.count);
        for (uint32_t i = 0; i < one.count; ++i)
            chunk.AddInstance(mesh, 0, Matrix::Identity(), lightmap, {1, 2, 3, 4}, {2.0f, 0, 0, 0}, 0);
        auto* manager = new VegetationMgr(&models);
        manager->SetExpectedCount(1);
        manager->AddVegetationData(&chunk);
        VegetationCluster& cluster = manager->GetGroups().begin()->second.front();
        EXPECT_EQ(models.made.back()->batchSize, one.batch) << one.count;
        EXPECT_EQ(models.made.back()->lightmap, lightmap);
        EXPECT_EQ(cluster.lightmap, lightmap);
        EXPECT_EQ(cluster.holder->GetInstancingType(), 8u);
        EXPECT_FALSE(cluster.initialised);
        const auto* record =
            static_cast<const float*>(cluster.holder->GetStreamData(ModelInstanceBasket::kInstanceStream));
        ASSERT_NE(record, nullptr);
        // Sixteen floats: the four lightmap rectangle values, then the identity placement as 3x4
        // rows. No density is stored, unlike in the 80-byte record.
        const float expected[16] = {1, 2, 3, 4, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
        // Looks at the last record, which shows that the stream was filled to its end. All pieces
        // are alike, so the shuffle cannot affect it.
        EXPECT_EQ(std::memcmp(record + (one.count - 1) * 16, expected, sizeof(expected)), 0);
        // Unregistered before the manager goes, which is why the log must hold no "veg not
        // cleared" warning at the end.
        manager->RemoveVegetationData(&chunk);
        manager->Release();
    }
    EXPECT_EQ(models.kinds, (std::vector<uint32_t>(3, IVegetationModelMaker::kShaderKind)));
    EXPECT_EQ(models.released.size(), 3u);
    EXPECT_FALSE(log.Contains("veg not cleared before quit"));
}

TEST_F(VegetationClusterTest, PiecesOutsideTheKeysClustersStayUndrawn) {
    // Indices -1, the piece count and far beyond it name no cluster; index 1 makes two clusters.
    data.Reserve(mesh, nullptr, 5);
    for (const int32_t index : {-1, 5, 1, 1 << 30, -7})
        data.AddInstance(mesh, 0, Matrix::Identity(), nullptr, {}, {3.0f, 0, 0, 0}, index);
    // Beyond the reserved room nothing is added.
    data.AddInstance(mesh, 0, Matrix::Identity(), nullptr, {}, {3.0f, 0, 0, 0}, 0);
    Build();
    auto& clusters = vegetation->GetGroups().begin()->second;
    ASSERT_EQ(clusters.size(), 2u);
    // The refused sixth piece named cluster 0, so a count of zero also proves that it was dropped.
    EXPECT_EQ(clusters[0].instanceCount, 0u);
    EXPECT_EQ(clusters[0].model, nullptr);
    EXPECT_EQ(clusters[1].instanceCount, 1u);
    EXPECT_EQ(models.made.size(), 1u);
}

TEST_F(VegetationClusterTest, ClustersWaitForEveryExpectedChunk) {
    AddPieces(3, 4.0f, 0);
    VegetationData second;
    vegetation->SetExpectedCount(2);
    vegetation->AddVegetationData(&data);
    EXPECT_TRUE(vegetation->GetGroups().empty());
    // Data with an owner are refused.
    VegetationMgr other;
    other.AddVegetationData(&data);
    // This chunk holds no pieces but still counts as the second of two, so the build starts now.
    vegetation->AddVegetationData(&second);
    VegetationCluster& cluster = OnlyCluster();
    // Lighting kind 4 has no instancing type, so nothing is written.
    EXPECT_EQ(cluster.holder->GetInstancingType(), 0u);
    EXPECT_EQ(cluster.holder->GetAllocatedCount(), 0u);
    // The chunk is a local that dies before the fixture's manager does, so it has to be
    // unregistered here.
    vegetation->RemoveVegetationData(&second);
}

}  // namespace
}  // namespace zubo::world
