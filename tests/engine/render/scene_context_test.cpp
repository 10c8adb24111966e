/*
 * Feeds draw items to scene contexts and checks which queue each lands in, in what order it is
 * drawn and what survives a clear. Tests that draw create a RecordingMethod, which installs itself
 * in the kEffect slot, so DrawQueues reaches it without being handed it. The other tests read the
 * queues, extension lists and flags directly. Items and the small target types supply materials,
 * techniques and destinations. Contexts hold plain pointers to the items, so the items stay alive
 * while a context is in use.
 */
#include "engine/render/scene_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/ext_context.h"
#include "engine/render/i_ext_technique.h"
#include "engine/render/i_post_process_target.h"
#include "engine/render/light_usage.h"
#include "engine/render/render_context.h"
#include "engine/render/render_method.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"

namespace zubo::render {
namespace {

using stand_in::StandInMaterial;
using stand_in::StandInTechnique;

// Notes every item it is asked to draw, with the entry's passes and parameter.
class RecordingMethod final : public RenderMethodEffect {
public:
    // One DrawItem call as it looked at that moment. The item is not owned, while the passes are a
    // copy because the span handed to DrawItem only views storage of the caller.
    struct DrawCall {
        RenderContext* item;
        std::vector<uint32_t> passes;
        uint32_t param;
    };
    // Construction and destruction bracket the registration, so a test needs the object alive for
    // as long as it draws. Two of them at once would share the one slot, and the first to go would
    // empty it.
    RecordingMethod() { Install(kEffect, this); }
    ~RecordingMethod() override { Install(kEffect, nullptr); }
    void Begin() override {}
    // The parameter is read from the item during the call, since it belongs to the queue entry
    // being drawn and not to the item for good.
    void DrawItem(RenderContext& item, std::span<const uint32_t> passes) override {
        draws.push_back({&item, {passes.begin(), passes.end()}, item.GetParam()});
    }
    void Draw(RenderContext&) override {}
    // Keeps the drawing order and repeats an item that was drawn more than once, so comparing the
    // result checks order and count together.
    std::vector<RenderContext*> Items() const {
        std::vector<RenderContext*> items;
        for (const DrawCall& draw : draws) {
            items.push_back(draw.item);
        }
        return items;
    }
    std::vector<DrawCall> draws;
};

// A null context is a valid setup here: it stands for a target that exists but has no scene to
// receive items.
struct Target final : IPostProcessTarget {
    explicit Target(SceneContext* context) : context(context) {}
    SceneContext* GetSceneContext() override { return context; }
    SceneContext* context;
};

// Until blendBuffer is set, the known name gives an empty pointer just as an unknown name does.
// That lets one test cover routing without and then with the target.
struct Lookup final : IPostProcessTargetLookup {
    std::shared_ptr<IPostProcessTarget> FindTarget(const char* name) override {
        return std::string(name) == "[BlendBuffer]" ? blendBuffer : nullptr;
    }
    std::shared_ptr<IPostProcessTarget> blendBuffer;
};

// Draw items of one technique, each with its own material and geometry sort word.
class Items {
public:
    // The returned reference stays valid as more items are added: the vector may move its
    // unique_ptrs, but not the objects they own. A test can therefore collect several references
    // first and use them later.
    RenderContext& Add(uint8_t queue, uint32_t materialSort = 0, int32_t geometrySort = -1) {
        auto& material = materials.emplace_back(std::make_unique<StandInMaterial>(&technique, materialSort));
        auto& item = items.emplace_back(std::make_unique<RenderContext>());
        item->SetMaterial(material.get());
        item->SetQueueId(queue);
        item->GetGeometry().SetSortWord(geometrySort);
        return *item;
    }
    // Declared before the materials, which point at it, so it is destroyed after them.
    StandInTechnique technique;
    std::vector<std::unique_ptr<StandInMaterial>> materials;
    std::vector<std::unique_ptr<RenderContext>> items;
};

TEST(SceneContext, SortKeysCarryQueueMaterialAndGeometryOnlyInTheSortedBand) {
    Items items;
    struct Case {
        uint8_t queue;
        uint32_t material;
        int32_t geometry;
        uint64_t key;
    };
    // A key in the sorted band is 8 bits of queue, 32 of material and the low 24 of geometry. In
    // the first row 0x12345678 loses its top byte and leaves 0x345678; in the second, -1 becomes
    // 0xFFFFFF. Rows 0x28 and 0x37 are the band's two ends, and 0x27 and 0x38 lie just outside it,
    // where only the queue byte remains.
    const Case cases[] = {
        {0x30, 0xAABBCCDD, 0x12345678, 0x30AABBCCDD345678},
        {0x28, 1, -1, 0x2800000001FFFFFF},
        {0x37, 0, 5, 0x3700000000000005},
        {0x27, 0xAABBCCDD, 5, 0x2700000000000000},
        {0x38, 0xAABBCCDD, 5, 0x3800000000000000},
        {0x80, 7, 7, 0x8000000000000000},
    };
    for (const Case& c : cases) {
        // The cast makes a failure print the queue as a number, as a uint8_t would be streamed as
        // a character.
        EXPECT_EQ(SceneContext::SortKey(items.Add(c.queue, c.material, c.geometry)), c.key) << int(c.queue);
    }
}

TEST(SceneContext, The0x30BandHoldsQueues0x30And0x33SortedByMaterialThenGeometry) {
    RecordingMethod method;
    SceneContext context;
    Items items;
    // The lowest material sort of the three band items, yet it must come last: the queue byte is
    // the highest part of the key, so 0x33 follows 0x30 whatever the material. Items a and b tie
    // on material 5 and are split by geometry 1 and 2.
    RenderContext& late = items.Add(0x33, 1, 0);
    RenderContext& b = items.Add(0x30, 5, 2);
    RenderContext& a = items.Add(0x30, 5, 1);
    RenderContext& outside = items.Add(0x40, 0, 0);
    for (RenderContext* item : {&late, &b, &a, &outside}) {
        context.AddRenderContext(item);
    }
    EXPECT_EQ(context.GetQueues().count(0x30), 1u);
    EXPECT_EQ(context.GetQueues().count(0x33), 1u);
    context.PrepareQueues();
    // The range names bands, not exact ids: asking for 0x30 also draws queue 0x33, while 0x40
    // belongs to another band and stays undrawn.
    context.DrawQueues(0x30, 0x30);
    EXPECT_EQ(method.Items(), (std::vector<RenderContext*>{&a, &b, &late}));
}

TEST(SceneContext, OutsideTheSortedBandInsertionOrderRules) {
    RecordingMethod method;
    SceneContext context;
    Items items;
    // Both sort words are higher than those of the second item, so a sort by them would swap the
    // two. Queue 0x50 gives both the same key, and equal keys must keep the order of adding.
    RenderContext& first = items.Add(0x50, 9, 9);
    RenderContext& second = items.Add(0x50, 1, 1);
    context.AddRenderContext(&first);
    context.AddRenderContext(&second);
    context.PrepareQueues();
    context.DrawQueues(0x50, 0x50);
    EXPECT_EQ(method.Items(), (std::vector<RenderContext*>{&first, &second}));
}

TEST(SceneContext, HasQueueLooksAtTheBandAroundTheId) {
    SceneContext context;
    Items items;
    // 0x7A is six below 0x80 and counts for it. Further down, 0x88 is eight above and already
    // falls outside.
    context.AddRenderContext(&items.Add(0x7A));
    EXPECT_TRUE(context.HasQueue(0x80));
    EXPECT_FALSE(context.HasQueue(0x90));
    SceneContext other;
    other.AddRenderContext(&items.Add(0x88));
    EXPECT_FALSE(other.HasQueue(0x80));
    // After a clear the emptied queue no longer counts.
    context.Clear();
    EXPECT_FALSE(context.HasQueue(0x80));
    // The queue's map entry outlives the clear, so emptiness has to depend on the entries in the
    // queues and not on the number of queues.
    EXPECT_TRUE(context.IsEmpty());
}

TEST(SceneContext, SplitPassesGiveOneEntryPerQueue) {
    RecordingMethod method;
    SceneContext context;
    // One queue id per pass. The 0 of pass 1 falls back to the item's own queue, 0x30, so passes 1
    // and 2 go there and passes 0 and 3 go to 0x80.
    StandInTechnique split({0x80, 0, 0x30, 0x80});
    RenderContext item;
    item.SetTechnique(&split);
    item.SetQueueId(0x30);
    context.AddRenderContext(&item);
    ASSERT_EQ(context.GetQueues().at(0x30).size(), 1u);
    ASSERT_EQ(context.GetQueues().at(0x80).size(), 1u);
    // The top byte of the high sort word is the queue of the entry's passes, 0x80, and not the
    // 0x30 set on the item.
    EXPECT_EQ(context.GetQueues().at(0x80)[0].sortHigh >> 24, 0x80u);
    context.DrawQueues(0x30, 0x30);
    context.DrawQueues(0x80, 0x80);
    ASSERT_EQ(method.draws.size(), 2u);
    EXPECT_EQ(method.draws[0].passes, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(method.draws[1].passes, (std::vector<uint32_t>{0, 3}));
    EXPECT_TRUE(context.ContainsRenderContext(&item));
}

TEST(SceneContext, ClearKeepsStorageAndReservesTheMainQueues) {
    SceneContext context;
    Items items;
    for (int i = 0; i < 3; ++i) {
        context.AddRenderContext(&items.Add(0x50));
    }
    // The address taken before the clear shows afterwards that the same buffer is still in use and
    // nothing was reallocated.
    const RenderContextCommand* storage = context.GetQueues().at(0x50).data();
    context.Clear();
    EXPECT_TRUE(context.GetQueues().at(0x50).empty());
    EXPECT_EQ(context.GetQueues().at(0x50).data(), storage);
    // No item was added to 0x30 or 0x60, and at() throws for a missing key, so this also requires
    // both queues to exist after the clear.
    EXPECT_GE(context.GetQueues().at(0x30).capacity(), 1024u);
    EXPECT_GE(context.GetQueues().at(0x60).capacity(), 1024u);
    EXPECT_FALSE(context.ContainsRenderContext(items.items[0].get()));
}

TEST(SceneContext, ParamsAndPriorityOfTheExtendedAdd) {
    RecordingMethod method;
    SceneContext context;
    Items items;
    RenderContext& behind = items.Add(0x30, 0, 0);
    RenderContext& plain = items.Add(0x30, 0, 0);
    // Added first and with a sort key equal to the plain item's, so insertion order alone would
    // draw it first. The false flag is what moves it behind.
    context.AddRenderContextEx(&behind, 42, false);
    context.AddRenderContext(&plain);
    context.PrepareQueues();
    context.DrawQueues(0x30, 0x30);
    ASSERT_EQ(method.draws.size(), 2u);
    EXPECT_EQ(method.draws[0].item, &plain);
    EXPECT_EQ(method.draws[1].item, &behind);
    EXPECT_EQ(method.draws[1].param, 42u);
    EXPECT_EQ(method.draws[0].param, 0u);
}

TEST(SceneContext, RoutesToBoundTargetsAndTheBlendBuffer) {
    Lookup lookup;
    SceneContext main(&lookup);
    SceneContext blendBuffer;
    SceneContext bound;
    Items items;
    RenderContext& blended = items.Add(0x30);
    items.materials.back()->blendBuffer = true;
    // Without a "[BlendBuffer]" target the item stays.
    main.AddRenderContext(&blended);
    EXPECT_TRUE(main.ContainsRenderContext(&blended));
    // Empties main so that the next check sees only the second add; otherwise the entry from the
    // first would still be found.
    main.Clear();
    lookup.blendBuffer = std::make_shared<Target>(&blendBuffer);
    main.AddRenderContext(&blended);
    EXPECT_FALSE(main.ContainsRenderContext(&blended));
    EXPECT_TRUE(blendBuffer.ContainsRenderContext(&blended));
    // The extended add does not route to the blend buffer.
    main.AddRenderContextEx(&blended, 0, true);
    EXPECT_TRUE(main.ContainsRenderContext(&blended));

    StandInTechnique boundTechnique;
    boundTechnique.target = std::make_shared<Target>(&bound);
    RenderContext toTarget;
    toTarget.SetTechnique(&boundTechnique);
    main.AddRenderContext(&toTarget);
    EXPECT_TRUE(bound.ContainsRenderContext(&toTarget));
    // A bound target without a scene context drops the item.
    boundTechnique.target = std::make_shared<Target>(nullptr);
    main.Clear();
    main.AddRenderContext(&toTarget);
    EXPECT_FALSE(main.ContainsRenderContext(&toTarget));

    // Not an effect technique: stays here whatever it is bound to.
    StandInTechnique other({0}, 2);
    other.target = std::make_shared<Target>(&bound);
    RenderContext plain;
    plain.SetTechnique(&other);
    main.AddRenderContext(&plain);
    EXPECT_TRUE(main.ContainsRenderContext(&plain));
}

class RecordingExtension final : public IExtTechnique {
public:
    // The extension contexts of its owner are counted under this number: the test below finds them
    // under 3 and none under 4.
    uint32_t GetType() override { return 3; }
    const char* GetName() override { return "<Recording>"; }
    const char* GetDescription() override { return ""; }
    bool CheckCaps() override { return true; }
    IParamTable* GetParamTable() override { return nullptr; }
    void OnExtContext(ExtContext& context) override { told.push_back(&context); }
    IMaterial* GetMaterial() override { return nullptr; }
    void ResetShaderTech(const char*, const char*) override {}
    std::vector<ExtContext*> told;
};

TEST(SceneContext, ExtensionContextsAreReusedFromFrameToFrame) {
    StandInMaterial material;
    RenderContext item;
    RecordingExtension extension;
    SceneContext context;
    context.SetOwnerTechnique(&extension);
    float matrix[16] = {3};
    context.SetViewMatrix(matrix);
    context.AddExtContext(&item, &material, nullptr, 1);
    context.AddExtContext(&item, nullptr, nullptr, 2);
    EXPECT_EQ(context.GetExtContextCount(3), 2);
    EXPECT_EQ(context.GetExtContextCount(4), 0);
    // Having an owner technique is not enough for a notification: OnExtContext is first called
    // after SetNotifyOwner, and then once for the one add.
    EXPECT_TRUE(extension.told.empty());
    const ExtContext* first = context.GetExtContexts(3)->at(0);
    EXPECT_EQ(first->matrix[0], 3);
    EXPECT_EQ(first->viewLayer, 1) << "the flag is the item's view layer";
    EXPECT_EQ(material.references, 2);
    context.Clear();
    EXPECT_EQ(context.GetExtContextCount(3), 0);
    // Serves only as a recognisable address: the test compares it with the stored parameter and
    // does not use it as a table.
    auto* table = reinterpret_cast<IParamTable*>(&matrix);
    context.SetNotifyOwner(table);
    context.AddExtContext(&item, &material, nullptr, 1);
    // The second frame gets the very object of the first, which is why pointers are compared. The
    // material count is 2 in both frames, so reuse does not pile up references.
    EXPECT_EQ(context.GetExtContexts(3)->at(0), first);
    EXPECT_EQ(first->param, table);
    ASSERT_EQ(extension.told.size(), 1u);
    EXPECT_EQ(material.references, 2);
}

TEST(SceneContext, ForegroundBypassItemsAreFiledByQueue) {
    SceneContext context;
    Items items;
    RenderContext& item = items.Add(0x50);
    context.AddForegroundBypass(&item);
    ASSERT_NE(context.GetExtRenderContexts(kForegroundBypassKind, 0x50), nullptr);
    EXPECT_EQ(context.GetExtRenderContexts(kForegroundBypassKind, 0x50)->front(), &item);
    context.Clear();
    // The list itself outlives the clear and is merely emptied; the pointer must still be non-null
    // here.
    EXPECT_TRUE(context.GetExtRenderContexts(kForegroundBypassKind, 0x50)->empty());
}

TEST(SceneContext, ViewIdAndMatrixReplaceEachOther) {
    SceneContext context;
    float matrix[16] = {5};
    context.SetViewMatrix(matrix);
    // Setting an id puts the identity matrix back, and setting a matrix resets the id to 0, so at
    // most one of them is in force.
    context.SetViewId(7);
    EXPECT_EQ(context.GetViewMatrix(), RenderContext::kIdentityMatrix);
    context.SetViewMatrix(matrix);
    EXPECT_EQ(context.GetViewId(), 0u);
    EXPECT_EQ(context.GetLights().GetCapacity(), 6u);
}

TEST(SceneContext, CurrentContextIsClearedWhenItGoes) {
    {
        // The inner block ends the context's life before the last check, so its destructor has to
        // withdraw it as the current one.
        SceneContext context;
        context.MakeCurrent();
        EXPECT_EQ(SceneContext::GetCurrent(), &context);
    }
    EXPECT_EQ(SceneContext::GetCurrent(), nullptr);
}

TEST(SceneContext, BandsAtTheEdgesDoNotWrap) {
    RecordingMethod method;
    SceneContext context;
    Items items;
    // Band 0x00 reaches below zero and band 0xF8 above 0xFF. In 8 bits, 0x00 - 8 would become 0xF8
    // and 0xF8 + 8 would become 0x00, giving an empty or wrong range. The expected list also shows
    // that neither draw picks up the other's item.
    RenderContext& low = items.Add(0x02);
    RenderContext& high = items.Add(0xFC);
    context.AddRenderContext(&low);
    context.AddRenderContext(&high);
    context.DrawQueues(0x00, 0x00);
    context.DrawQueues(0xF8, 0xF8);
    EXPECT_EQ(method.Items(), (std::vector<RenderContext*>{&low, &high}));
}

}  // namespace
}  // namespace zubo::render
