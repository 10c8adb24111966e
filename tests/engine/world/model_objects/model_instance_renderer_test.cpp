/*
 * Drives the batching front end with test models and checks which basket each one lands in and
 * what is drawn. AddModel picks a basket kind from the global world switches and the model's own
 * flags, then files the model under its key, whole or per sub-mesh. Render turns the filled
 * baskets into items on a queue, which the tests read together with the journals the models keep.
 * The switches are shared by the whole process, so the fixture sets a baseline before each test
 * and restores the earlier values after it.
 */
#include "engine/world/model_objects/model_instance_renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/world/model_objects/dynamic_merge_basket.h"
#include "engine/world/model_objects/static_merge_basket.h"
#include "engine/world/model_objects/sub_mesh_merge_basket.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/world/view_expectations.h"
#include "tests/engine/world/view_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::kInstanceRecordCases;

using Kind = ModelInstanceRenderer;
using testing::ItemQueue;
using testing::ViewModel;

// The world's switches for one test, put back after it.
class SwitchesTest : public ::testing::Test {
protected:
    // With this baseline a static model is batched by sub-mesh. Tests about whole-model baskets
    // therefore turn subMeshBatching off first, which leaves static merging as the next choice.
    SwitchesTest() {
        switches.mergeStaticModel = true;
        switches.subMeshBatching = true;
        switches.hardwareInstancing = false;
        switches.shaderInstancing = false;
        switches.mergeDynamicModel = false;
        switches.skeletalMeshInstancing = false;
    }
    // The switches outlive the test, so without this step the next test in the process would start
    // from whatever this one set.
    ~SwitchesTest() override { switches = saved; }

    // Must stay a reference: the tests write through it to the switches that the renderer itself
    // reads.
    WorldSwitches& switches = GetWorldSwitches();
    // A copy by value, taken while members are initialised and so before the constructor body
    // writes the baseline. As a reference it would follow those writes and there would be nothing
    // left to restore.
    const WorldSwitches saved = GetWorldSwitches();
    zubo::testing::EngineWideLog log;
    ItemQueue queue;
};

using ModelInstanceRendererTest = SwitchesTest;

// Each row sets all the switches and flags it depends on and uses its own front end, so a count of
// one basket can only come from that row's model.
TEST_F(ModelInstanceRendererTest, TheSwitchesAndTheModelChooseTheKind) {
    struct Case {
        const char* label;
        // The rows fill these by position, so a new flag has to go in at the same place in every
        // row.
        bool isStatic, subMeshBatching, mergeStatic, hardware, shader, allows, mergeDynamic, skeletalInstancing,
            skeletal;
        // 0 stands for no basket: AddModel then returns false and the model's record keeps kind 0.
        uint32_t kind;
    };
    // For a static model with sub-mesh batching off, either instancing switch wins over merging as
    // long as the model allows instancing; if it refuses, it falls back to kStaticMergeKind. With
    // merging off as well, it still gets kInstanceKind although no instancing switch is on. A
    // moving model has no such fallback: a skinned one that refuses instancing ends with 0.
    const Case cases[] = {
        {"static by sub-mesh", true, true, true, false, false, true, false, false, false, Kind::kSubMeshKind},
        {"static merged", true, false, true, false, false, true, false, false, false, Kind::kStaticMergeKind},
        {"static instanced", true, false, true, true, false, true, false, false, false, Kind::kInstanceKind},
        {"shader instanced", true, false, true, false, true, true, false, false, false, Kind::kInstanceKind},
        {"instancing refused", true, false, true, true, false, false, false, false, false, Kind::kStaticMergeKind},
        {"no merging", true, false, false, false, false, true, false, false, false, Kind::kInstanceKind},
        {"dynamic merged", false, true, true, false, false, true, true, true, true, Kind::kDynamicKind},
        {"skeletal", false, true, true, true, false, true, false, true, true, Kind::kSkeletalKind},
        {"skeletal refused", false, true, true, true, false, false, false, true, true, 0},
        {"not skinned", false, true, true, true, false, true, false, true, false, 0},
        {"moving, nothing on", false, true, true, true, false, true, false, false, true, 0},
    };
    for (const Case& c : cases) {
        switches.subMeshBatching = c.subMeshBatching;
        switches.mergeStaticModel = c.mergeStatic;
        switches.hardwareInstancing = c.hardware;
        switches.shaderInstancing = c.shader;
        switches.mergeDynamicModel = c.mergeDynamic;
        switches.skeletalMeshInstancing = c.skeletalInstancing;
        ModelInstanceRenderer frontEnd;
        ViewModel model(c.label);
        model.isStatic = c.isStatic;
        model.allowsInstancing = c.allows;
        model.skeletal = c.skeletal;
        EXPECT_EQ(frontEnd.AddModel(&model), c.kind != 0) << c.label;
        EXPECT_EQ(model.GetBasketRecord(&frontEnd).kind, c.kind) << c.label;
        if (c.kind != 0) {
            EXPECT_EQ(frontEnd.GetBasketCount(c.kind), 1u) << c.label;
        }
    }
    // A model without a whole-model key is never batched.
    ModelInstanceRenderer frontEnd;
    ViewModel unbatchable("zero");
    // The switches still hold the last row's values, with sub-mesh batching on, so a zero
    // whole-model key is refused even where sub-mesh keys would do the batching.
    unbatchable.wholeKey = 0;
    EXPECT_FALSE(frontEnd.AddModel(&unbatchable));
}

// Runs the same pair twice, first merged and then instanced, because both kinds group whole models
// by wholeKey and differ only in what they draw.
TEST_F(ModelInstanceRendererTest, TwoStaticModelsOfOneKeyShareABasket) {
    switches.subMeshBatching = false;
    for (bool hardware : {false, true}) {
        switches.hardwareInstancing = hardware;
        ModelInstanceRenderer frontEnd;
        ViewModel first("first");
        ViewModel second("second");
        // Differs from the default word 0, so the merged list shows both members and their order.
        second.geometry = {7};
        // The x translation of the first model only, which tells its instance record apart from
        // the second one's.
        first.world.m[3][0] = 5.0f;
        ASSERT_TRUE(frontEnd.AddModel(&first));
        ASSERT_TRUE(frontEnd.AddModel(&second));
        const uint32_t kind = hardware ? Kind::kInstanceKind : Kind::kStaticMergeKind;
        ASSERT_EQ(frontEnd.GetBasketCount(kind), 1u) << hardware;
        ModelInstanceBasket* basket = frontEnd.FindBasket(kind, first.wholeKey);
        ASSERT_NE(basket, nullptr);
        EXPECT_EQ(basket->GetMembers().size(), 2u);
        frontEnd.PrepareBaskets();
        EXPECT_EQ(frontEnd.GetMemberCount(), 2u);
        // The queue belongs to the fixture and outlives each round's front end. Without clearing
        // it, the second round would find two items.
        queue.Clear();
        frontEnd.Render(queue, ModelInstanceBasket::kOrdinaryPass);
        // One draw item either way: the merged geometry of both, or one instanced draw of two records.
        ASSERT_EQ(queue.items.size(), 1u) << hardware;
        EXPECT_EQ(queue.items[0], first.contexts[0]);
        if (hardware) {
            EXPECT_EQ(basket->GetInstanceType(), ModelInstanceBasket::kTypePrs);
            EXPECT_EQ(first.journal.back(), "first instanced 2");
            // The first member's holder carries the records of the whole basket, not just its own.
            const auto* records = static_cast<const float*>(first.lastHolder->GetStreamData(4));
            // The records are the 48-byte matrix rows, the first member's first.
            EXPECT_EQ(records[3], 5.0f);
            // A record of 48 bytes is 12 floats, so the second one starts at index 12. Its x
            // translation sits at index 15, where the first record has it at index 3.
            EXPECT_EQ(records[12 + 3], 0.0f);
        } else {
            EXPECT_EQ(queue.items[0]->GetGeometry().GetWords(), (std::vector<uint32_t>{0, 7}));
        }
    }
}

// With merging and both instancing switches off, the models still share a kInstanceKind basket,
// but that basket has no instanced way to draw them. Render logs the error and falls back to one
// draw per member.
TEST_F(ModelInstanceRendererTest, AnUninstancedBasketSwitchesToNormalDraw) {
    switches.subMeshBatching = false;
    switches.mergeStaticModel = false;
    ModelInstanceRenderer frontEnd;
    ViewModel first("first");
    ViewModel second("second");
    frontEnd.AddModel(&first);
    frontEnd.AddModel(&second);
    ASSERT_EQ(frontEnd.GetBasketCount(Kind::kInstanceKind), 1u);
    frontEnd.Render(queue, ModelInstanceBasket::kOrdinaryPass);
    EXPECT_TRUE(log.Has(common::kLogLevelError,
                        "[ERROR] instacne object too much, out of instance data range, switch to normal draw, 2"));
    // Each member draws itself rather than the first alone.
    EXPECT_EQ(first.journal, (std::vector<std::string>{"first refresh", "first alone"}));
    EXPECT_EQ(second.journal, (std::vector<std::string>{"second refresh", "second alone"}));
}

// The models have four sub-meshes between them but only three distinct keys, because the single
// sub-mesh of the second model has the same key, 0x100, as sub-mesh 0 of the first.
TEST_F(ModelInstanceRendererTest, SubMeshesOfThreeKeysJoinThreeBaskets) {
    ModelInstanceRenderer frontEnd;
    ViewModel model("three", 3);
    ViewModel other("other", 1);
    ASSERT_TRUE(frontEnd.AddModel(&model));
    ASSERT_TRUE(frontEnd.AddModel(&other));
    EXPECT_EQ(frontEnd.GetBasketCount(Kind::kSubMeshKind), 3u);
    // The record is kept in the model, per front end. It maps each sub-mesh index to the key of
    // the basket holding it, which is how a later removal can be checked against every basket
    // joined.
    const BasketRecord& record = model.GetBasketRecord(&frontEnd);
    EXPECT_EQ(record.kind, Kind::kSubMeshKind);
    EXPECT_EQ(record.owner, &frontEnd);
    ASSERT_EQ(record.keys.size(), 3u);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(record.keys.at(i), model.keys[static_cast<size_t>(i)]);
    frontEnd.PrepareBaskets();
    // The cast is unchecked and holds only because the kind asked for is the one whose baskets are
    // SubMeshMergeBasket.
    auto* shared = static_cast<SubMeshMergeBasket*>(frontEnd.FindBasket(Kind::kSubMeshKind, 0x100));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetRepresentative(), &model);
    frontEnd.Render(queue, ModelInstanceBasket::kOrdinaryPass);
    // One item per basket, not per sub-mesh: the shared basket draws its two members' geometry as
    // a single item.
    EXPECT_EQ(queue.items.size(), 3u);
    EXPECT_EQ(shared->GetGeometry().size(), 2u);
    // A member standing in the camera's near plane stays out of the batch.
    other.occludes = true;
    queue.Clear();
    frontEnd.Render(queue, ModelInstanceBasket::kOrdinaryPass);
    EXPECT_EQ(shared->GetGeometry(), (std::vector<uint32_t>{0}));
    // Leaving takes the model out of every basket; the representative goes with it.
    frontEnd.RemoveModel(&model);
    // Two baskets held only this model and move to the free pool. The shared one stays in use
    // because the other model is still a member, yet it has no representative at this point.
    EXPECT_EQ(frontEnd.GetBasketCount(Kind::kSubMeshKind), 1u);
    EXPECT_EQ(frontEnd.GetFreeCount(Kind::kSubMeshKind), 2u);
    EXPECT_EQ(shared->GetRepresentative(), nullptr);
    EXPECT_TRUE(model.records.empty());
}

// Follows one basket pointer through its life: kept while the model is unchanged, freed and handed
// out again under a new key when it changes, and emptied by Refresh.
TEST_F(ModelInstanceRendererTest, AChangedModelIsAssignedAgainAndEmptiedBasketsAreReused) {
    switches.subMeshBatching = false;
    ModelInstanceRenderer frontEnd;
    ViewModel model("model");
    ASSERT_TRUE(frontEnd.AddModel(&model));
    ModelInstanceBasket* before = frontEnd.FindBasket(Kind::kStaticMergeKind, 0x55);
    // Unchanged: one record lookup, same basket.
    frontEnd.Refresh(false);
    ASSERT_TRUE(frontEnd.AddModel(&model));
    EXPECT_EQ(frontEnd.FindBasket(Kind::kStaticMergeKind, 0x55), before);
    // Its material changed: out of the old basket, which goes to the free pool and is handed out again.
    model.changed = true;
    model.wholeKey = 0x66;
    ASSERT_TRUE(frontEnd.AddModel(&model));
    // AddModel does both steps for a changed model. It leaves the basket under 0x55, which becomes
    // free, and then takes that same basket from the pool for 0x66, so the pointer is equal and
    // the free count is back at 0.
    EXPECT_EQ(frontEnd.FindBasket(Kind::kStaticMergeKind, 0x55), nullptr);
    EXPECT_EQ(frontEnd.FindBasket(Kind::kStaticMergeKind, 0x66), before);
    EXPECT_EQ(frontEnd.GetFreeCount(Kind::kStaticMergeKind), 0u);
    // A whole-model key is stored at index -1, which cannot clash with the sub-mesh indices that
    // start at 0.
    EXPECT_EQ(model.GetBasketRecord(&frontEnd).keys.at(-1), 0x66u);
    // Refresh takes every changed member out; Refresh(true) every member.
    frontEnd.Refresh(false);
    EXPECT_EQ(frontEnd.GetBasketCount(Kind::kStaticMergeKind), 0u);
    // Cleared so that only the forced refresh can take the model out this time.
    model.changed = false;
    frontEnd.AddModel(&model);
    frontEnd.Refresh(true);
    EXPECT_EQ(frontEnd.GetBasketCount(Kind::kStaticMergeKind), 0u);
    EXPECT_EQ(model.GetBasketRecord(&frontEnd).kind, 0u);
}

// Shows the order of one frame: Refresh, then AddModel for each model still wanted, then
// TakeOutUnoffered, then PrepareBaskets. Taking out before the offers would empty every basket, as
// the last part of the test shows.
TEST_F(ModelInstanceRendererTest, MembersNotOfferedSinceTheRefreshAreTakenOutTheOthersStay) {
    switches.subMeshBatching = false;
    ModelInstanceRenderer frontEnd;
    ViewModel kept("kept");
    ViewModel dropped("dropped");
    // A key of its own gives this model its own basket, so its removal shows up as a missing
    // basket and not just as a shorter member list.
    dropped.wholeKey = 0x77;
    ASSERT_TRUE(frontEnd.AddModel(&kept));
    ASSERT_TRUE(frontEnd.AddModel(&dropped));
    ModelInstanceBasket* basket = frontEnd.FindBasket(Kind::kStaticMergeKind, kept.wholeKey);
    // The first round removes the dropped model; the second checks that the kept one survives a
    // further frame in the same basket and is not listed twice.
    for (int frame = 0; frame < 2; ++frame) {
        frontEnd.Refresh(false);
        ASSERT_TRUE(frontEnd.AddModel(&kept));
        frontEnd.TakeOutUnoffered();
        EXPECT_EQ(frontEnd.FindBasket(Kind::kStaticMergeKind, kept.wholeKey), basket) << "batched, not again";
        EXPECT_EQ(basket->GetMembers(), (std::vector<IInstancingModel*>{&kept}));
        EXPECT_EQ(frontEnd.FindBasket(Kind::kStaticMergeKind, 0x77), nullptr) << frame;
        EXPECT_EQ(dropped.records.count(&frontEnd), 0u);
        frontEnd.PrepareBaskets();
        EXPECT_EQ(frontEnd.GetMemberCount(), 1u);
    }
    // No offer since the refresh: nothing stays.
    frontEnd.Refresh(false);
    frontEnd.TakeOutUnoffered();
    EXPECT_EQ(frontEnd.GetBasketCount(Kind::kStaticMergeKind), 0u);
    EXPECT_EQ(kept.records.count(&frontEnd), 0u);
}

TEST_F(ModelInstanceRendererTest, AnUnusedFreePoolHalvesEveryFrame) {
    switches.subMeshBatching = false;
    ModelInstanceRenderer frontEnd;
    std::vector<std::unique_ptr<ViewModel>> models;
    for (uint64_t i = 0; i < 5; ++i) {
        models.push_back(std::make_unique<ViewModel>("m" + std::to_string(i)));
        // Five distinct keys make five baskets. With equal keys the models would share one, and
        // the refresh would free only that one.
        models.back()->wholeKey = 0x1000 + i;
        frontEnd.AddModel(models.back().get());
    }
    frontEnd.Refresh(true);
    EXPECT_EQ(frontEnd.GetFreeCount(Kind::kStaticMergeKind), 5u);
    // Integer halving of 5 gives 2, then 1, then 0, one step for each Render in which nothing is
    // taken from the pool.
    for (size_t expected : {2u, 1u, 0u}) {
        frontEnd.Render(queue, ModelInstanceBasket::kOrdinaryPass);
        EXPECT_EQ(frontEnd.GetFreeCount(Kind::kStaticMergeKind), expected);
    }
    // 7 is not a basket kind, so the factory gives null and logs an error instead of falling back
    // to some default kind.
    EXPECT_EQ(frontEnd.CreateBasket(7), nullptr);
    EXPECT_TRUE(log.Has(common::kLogLevelError, "[ERROR] Undefined instance basket type!!!"));
}

TEST_F(ModelInstanceRendererTest, InstanceRecordsAreNumpysTransposedRows) {
    switches.subMeshBatching = false;
    switches.hardwareInstancing = true;
    struct Layout {
        int32_t lightmapMode;
        bool lightmapped;
        uint32_t type;
        uint32_t size;
        uint32_t matrixOffset;
    };
    // The matrix is always the last 48 bytes of a record, so its offset is the size minus 48: 0,
    // 16 and 32. The 16-byte parameter blocks come before it.
    const Layout layouts[] = {{0, false, 1, 48, 0}, {0, true, 2, 64, 16}, {3, false, 9, 80, 32}};
    for (const Layout& layout : layouts) {
        ModelInstanceRenderer frontEnd;
        std::vector<std::unique_ptr<ViewModel>> models;
        for (const testing::InstanceRecordCase& c : kInstanceRecordCases) {
            models.push_back(std::make_unique<ViewModel>("m"));
            ViewModel& model = *models.back();
            model.lightmapMode = layout.lightmapMode;
            model.lightmapped = layout.lightmapped;
            std::memcpy(&model.world.m[0][0], c.world, sizeof(c.world));
            // All models keep the default key 0x55 and so share one basket, whose records follow
            // the order in which they are added here.
            frontEnd.AddModel(&model);
        }
        ModelInstanceBasket* basket = frontEnd.FindBasket(Kind::kInstanceKind, 0x55);
        ASSERT_NE(basket, nullptr);
        EXPECT_EQ(basket->GetInstanceType(), layout.type);
        frontEnd.Render(queue, ModelInstanceBasket::kOrdinaryPass);
        render::IInstanceInfo* holder = models[0]->lastHolder;
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->GetInstancingType(), layout.type);
        const auto* bytes = static_cast<const uint8_t*>(holder->GetStreamData(4));
        ASSERT_NE(bytes, nullptr);
        for (size_t i = 0; i < std::size(kInstanceRecordCases); ++i) {
            // For the 80-byte layout, record 1 starts at byte 80 and its matrix at byte 112.
            const uint8_t* record = bytes + i * layout.size;
            float rows[12];
            std::memcpy(rows, record + layout.matrixOffset, sizeof(rows));
            for (int k = 0; k < 12; ++k)
                EXPECT_EQ(rows[k], kInstanceRecordCases[i].rows[k]) << layout.type << " " << i << " " << k;
            float parameters[4];
            // Type 2 has its parameters at the very start of the record, while type 9 has these in
            // its second 16-byte block. Type 1 has none, so nothing is read for it.
            if (layout.type == 2) {
                std::memcpy(parameters, record, sizeof(parameters));
                EXPECT_EQ(parameters[0], 1.0f);
                EXPECT_EQ(parameters[3], 4.0f);
            } else if (layout.type == 9) {
                std::memcpy(parameters, record + 16, sizeof(parameters));
                EXPECT_EQ(parameters[0], 5.0f);
                EXPECT_EQ(parameters[3], 8.0f);
            }
        }
    }
}

TEST_F(ModelInstanceRendererTest, ShaderInstancingGrowsTheBatchPastTwoBatches) {
    switches.subMeshBatching = false;
    switches.shaderInstancing = true;
    ModelInstanceRenderer frontEnd;
    std::vector<std::unique_ptr<ViewModel>> models;
    for (int i = 0; i < 9; ++i) {
        models.push_back(std::make_unique<ViewModel>("m"));
        models.back()->batchSize = 4;
        frontEnd.AddModel(models.back().get());
    }
    frontEnd.Render(queue, ModelInstanceBasket::kOrdinaryPass);
    // The same kind of basket reports a different type here, since shader instancing is on and
    // hardware instancing is off.
    EXPECT_EQ(frontEnd.FindBasket(Kind::kInstanceKind, 0x55)->GetInstanceType(), ModelInstanceBasket::kTypePrsShader);
    // 9 / 4 + 1 > 2: the first member asks for 9 + 4 copies per block.
    EXPECT_EQ(models[0]->instanceCount, 13u);
}

// Two models with the same resource and clip share a basket; the third differs only in its
// animation and must get its own.
TEST_F(ModelInstanceRendererTest, SkinnedSubMeshKeysMixTheResourceAndTheAnimation) {
    switches.skeletalMeshInstancing = true;
    switches.hardwareInstancing = true;
    ModelInstanceRenderer frontEnd;
    ViewModel leader("leader");
    ViewModel follower("follower");
    ViewModel otherClip("other clip");
    for (ViewModel* model : {&leader, &follower, &otherClip}) {
        model->isStatic = false;
        model->skeletal = true;
        model->resourceIdentity = 0xABCD0000;
        model->animation = 0x12345;
    }
    otherClip.animation = 0x6;
    for (ViewModel* model : {&leader, &follower, &otherClip})
        ASSERT_TRUE(frontEnd.AddModel(model));
    // Only the low 16 bits of the animation enter the key: 0x12345 counts as 0x2345. Mixed with
    // the resource and the sub-mesh key 0x100, that gives 0xABCD2245.
    const uint64_t key = 0x100 ^ (0xABCD0000u ^ 0x2345u);
    ModelInstanceBasket* basket = frontEnd.FindBasket(Kind::kSkeletalKind, key);
    ASSERT_NE(basket, nullptr);
    EXPECT_EQ(basket->GetMembers().size(), 2u);
    EXPECT_NE(frontEnd.FindBasket(Kind::kSkeletalKind, 0x100 ^ (0xABCD0000u ^ 0x6u)), nullptr);
    // The first model to join a basket leads it and later ones follow. The third model is alone in
    // its basket, so it is no follower either.
    EXPECT_FALSE(leader.follower);
    EXPECT_TRUE(follower.follower);
    EXPECT_FALSE(otherClip.follower);
    // Every added model took the basket's type and ran its update first.
    EXPECT_EQ(basket->GetInstanceType(), ModelInstanceBasket::kTypePrs);
    frontEnd.PrepareBaskets();
    EXPECT_EQ(leader.instanceType, ModelInstanceBasket::kTypePrs);
    frontEnd.Render(queue, ModelInstanceBasket::kOrdinaryPass);
    EXPECT_EQ(leader.journal.back(), "leader state 0");
    ASSERT_EQ(queue.items.size(), 2u);
    EXPECT_NE(queue.items[0]->GetGeometry().GetInstanceSource(), nullptr);
}

// Both moving models have one sub-mesh with key 0x100, so they meet in one basket that draws a
// context of its own instead of a member's.
TEST_F(ModelInstanceRendererTest, DynamicSubMeshesDrawFromOneMergedContext) {
    switches.mergeDynamicModel = true;
    ModelInstanceRenderer frontEnd;
    ViewModel first("first");
    ViewModel second("second");
    second.geometry = {4};
    for (ViewModel* model : {&first, &second}) {
        model->isStatic = false;
        ASSERT_TRUE(frontEnd.AddModel(model));
    }
    auto* basket = static_cast<DynamicMergeBasket*>(frontEnd.FindBasket(Kind::kDynamicKind, 0x100));
    ASSERT_NE(basket, nullptr);
    AmbientBlock block{};
    block[2] = 0.75f;
    // The light block and sort keys are given to the front end, not to the basket; the checks
    // after Render show that they reached the merged context.
    frontEnd.SetLightParams(&block);
    frontEnd.SetSortKeys(3, 9);
    frontEnd.Render(queue, ModelInstanceBasket::kShadowPass);
    render::RenderContext* merged = basket->GetMergedContext();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(queue.items, (std::vector<render::RenderContext*>{merged}));
    EXPECT_EQ(merged->GetGeometry().GetWords(), (std::vector<uint32_t>{0, 4}));
    EXPECT_EQ(merged->GetSortKeys(), (std::array<uint32_t, 2>{3, 9}));
    float lighting[18];
    // Copies 72 bytes, so the instance data must hold at least 18 floats. The light block lies at
    // its front, which is why index 2 matches block[2].
    std::memcpy(lighting, merged->GetInstanceData().data(), sizeof(lighting));
    EXPECT_EQ(lighting[2], 0.75f);
    EXPECT_EQ(first.merged.at(0), merged);
    EXPECT_EQ(second.merged.at(0), merged);
    // The shadow pass refreshes the members its own way.
    EXPECT_EQ(first.journal.back(), "first shadow refresh");
    frontEnd.RemoveModel(&second);
    // The entry for sub-mesh 0 remains but is null, so a member that has left no longer points to
    // the merged context.
    EXPECT_EQ(second.merged.at(0), nullptr);
}

// Uses a basket directly, without a front end, so that a sub-mesh member and a whole-model member
// can pass through the same one.
TEST_F(ModelInstanceRendererTest, ADynamicBasketWhoseFirstMemberRecordsNoSubMeshDrawsNothing) {
    DynamicMergeBasket basket;
    ViewModel gone("gone");
    ViewModel whole("whole");
    ASSERT_TRUE(basket.AddSubMesh(&gone, 0));
    basket.Render(queue, ModelInstanceBasket::kOrdinaryPass);
    ASSERT_EQ(queue.items.size(), 1u);
    // The member that leaves takes its geometry with it; a whole model after it gives no source context.
    basket.RemoveModel(&gone);
    ASSERT_TRUE(basket.AddModel(&whole));
    // The first Render left one item here, which would hide whether the second adds any.
    queue.items.clear();
    basket.Render(queue, ModelInstanceBasket::kOrdinaryPass);
    EXPECT_TRUE(queue.items.empty());
}

}  // namespace
}  // namespace zubo::world
