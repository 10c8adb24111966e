/*
 * Checks the tree of an effect, its techniques and their passes, together with the parameters,
 * annotations, state blocks and sampler bindings attached to it. Most tests build a Tree, change
 * it through one node and look at the others, to pin down which calls reach descendants and which
 * stay local. Children, parameters and annotation entries are numbered from 1, and 0 stands for
 * "not found". Sampler indices start at 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_texture.h"
#include "engine/fx/annotation.h"
#include "engine/fx/effect.h"
#include "engine/fx/i_applied.h"
#include "engine/fx/i_pipeline.h"
#include "engine/fx/param.h"
#include "engine/fx/pass.h"
#include "engine/fx/states.h"
#include "engine/fx/technique.h"
#include "tests/engine/fx/capturing_log_sink.h"
#include "tests/engine/fx/effect_test_support.h"

namespace zubo::fx {
namespace {

using testing::DefaultsDevice;

// Lists the values in ascending order of state, without the state numbers. The block is
// dereferenced unchecked, so a test that expects no block compares the pointer with null instead.
std::vector<uint32_t> Values(const States* block) { return {block->GetValues().begin(), block->GetValues().end()}; }

// Sets the hash directly, so two parameters can share one without names that collide.
std::shared_ptr<Param> MakeParam(ParamKind type, uint32_t dimension, uint32_t count, uint32_t hash) {
    auto param = std::make_shared<Param>();
    param->Init(type, dimension, count);
    param->nameHash = hash;
    return param;
}

std::shared_ptr<Param> StringEntry(const std::string& name, const std::string& text) {
    auto entry = std::make_shared<Param>();
    entry->Init(ParamKind::String, 1, 1);
    entry->SetName(name);
    entry->text = text;
    return entry;
}

// An effect of two techniques; the first has two passes.
struct Tree {
    // The device is declared first because the effect keeps its address: members are destroyed in
    // reverse order, so it is still there when the effect goes. The nodes below likewise need
    // their creator to be initialised before them.
    DefaultsDevice device;
    std::shared_ptr<Effect> effect = std::make_shared<Effect>(&device);
    std::shared_ptr<BaseEffect> technique = effect->CreateChild();
    std::shared_ptr<BaseEffect> second = effect->CreateChild();
    std::shared_ptr<BaseEffect> passA = technique->CreateChild();
    std::shared_ptr<BaseEffect> passB = technique->CreateChild();

    // CreateChild only makes a node of the right kind; AddChild links it. The order of these calls
    // fixes the indices: "Main" is technique 1, "Shadow" is technique 2 and has no passes, and
    // passA and passB are passes 1 and 2 of "Main".
    Tree() {
        technique->SetName("Main");
        second->SetName("Shadow");
        effect->AddChild(technique);
        effect->AddChild(second);
        technique->AddChild(passA);
        technique->AddChild(passB);
    }
};

TEST(Effect, ChildrenComeFromTheirParentsKindAndShareItsDevice) {
    Tree tree;
    EXPECT_NE(dynamic_cast<Technique*>(tree.technique.get()), nullptr);
    EXPECT_NE(dynamic_cast<Pass*>(tree.passA.get()), nullptr);
    EXPECT_EQ(tree.passA->GetDevice(), &tree.device);
    // A pass is a leaf and has no kind of child to create.
    EXPECT_EQ(tree.passA->CreateChild(), nullptr);
    EXPECT_EQ(tree.effect->FindChild("Shadow"), 2u);
    EXPECT_EQ(tree.effect->FindChild("Glow"), 0u);
    EXPECT_EQ(tree.effect->GetTechnique(1), tree.technique.get());
    EXPECT_EQ(tree.passB->GetParent(), tree.technique.get());
}

TEST(Effect, IndicesOutsideTheListsAnswerNull) {
    Tree tree;
    tree.effect->AddParam(MakeParam(ParamKind::Float, 4, 1, 10));
    ParamDesc desc;
    // With one parameter in the list, these are the index below it, the first one past it and one
    // far outside. passA has no annotation at all, so its entries are null at any index.
    for (const uint32_t index : {0u, 2u, 100u}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(tree.effect->GetParamValue(index, nullptr), nullptr);
        EXPECT_EQ(tree.effect->GetParamDesc(index, &desc), nullptr);
        EXPECT_EQ(tree.passA->GetAnnotationEntry(index), nullptr);
    }
    // 3 is one past the end both for the two techniques and for the two passes of technique 1.
    for (const uint32_t index : {0u, 3u}) {
        EXPECT_EQ(tree.effect->GetTechnique(index), nullptr);
        EXPECT_FALSE(tree.effect->IsPreZPass(index, 1));
        EXPECT_FALSE(tree.effect->IsPreZPass(1, index));
    }
}

TEST(Effect, FindParamAnswersTheLatestOfEqualHashes) {
    Tree tree;
    EXPECT_EQ(tree.effect->AddParam(MakeParam(ParamKind::Float, 4, 1, 0x77)), 1u);
    EXPECT_EQ(tree.effect->AddParam(MakeParam(ParamKind::Int, 1, 1, 0x78)), 2u);
    // An equal hash does not replace the earlier parameter: the list grows to three, and the first
    // one stays reachable by its index.
    EXPECT_EQ(tree.effect->AddParam(MakeParam(ParamKind::Bool, 1, 1, 0x77)), 3u);
    EXPECT_EQ(tree.effect->FindParam(0x77), 3u);
    EXPECT_EQ(tree.effect->FindParam(0x78), 2u);
    EXPECT_EQ(tree.effect->FindParam(0x79), 0u);
    uint32_t size = 0;
    EXPECT_EQ(tree.effect->GetParamValue(1, &size), tree.effect->GetParam(1)->value.data());
    // Four floats of 4 bytes.
    EXPECT_EQ(size, 16u);
}

TEST(Effect, ParamDescTellsTheShapeAndResetTextureParamsEmptiesTextures) {
    Tree tree;
    auto texture = MakeParam(ParamKind::Sampler, 1, 1, 1);
    texture->semantic = "DiffuseMap";
    tree.effect->AddParam(MakeParam(ParamKind::Float, 4, 3, 2));
    tree.effect->AddParam(texture);
    ParamDesc desc;
    EXPECT_NE(tree.effect->GetParamDesc(1, &desc), nullptr);
    EXPECT_EQ(desc.type, ParamKind::Float);
    // Checks two fields in one number: dimension 4 and count 3 give 4 * 100 + 3 = 403. The size
    // below is 4 * 3 floats of 4 bytes, 48.
    EXPECT_EQ(desc.dimension * 100 + desc.count, 403u);
    EXPECT_EQ(desc.size, 48u);
    // A sampler has no value to point to, so the answer is null, yet the description is filled in
    // all the same.
    EXPECT_EQ(tree.effect->GetParamDesc(2, &desc), nullptr);
    EXPECT_EQ(desc.semantic, "DiffuseMap");
    tree.effect->ResetTextureParams();
    EXPECT_EQ(texture->kind, ParamKind::Sampler);
    // Both are unsigned, so a sum of 0 means that dimension and count are each 0. The kind
    // survives the reset.
    EXPECT_EQ(texture->dimension + texture->count, 0u);
    EXPECT_EQ(tree.effect->GetParam(1)->kind, ParamKind::Float);
}

TEST(Effect, EveryPassGetsThePipelineContext) {
    Tree tree;
    // "Shadow" starts without passes; this one makes the context travel through both techniques.
    const std::shared_ptr<BaseEffect> shadowPass = tree.second->CreateChild();
    tree.second->AddChild(shadowPass);
    // The context is just an address to compare and must not be dereferenced, since it really
    // points to the tree. The empty deleter keeps the shared pointer from deleting that stack
    // object.
    const auto context = std::shared_ptr<PipelineContext>(reinterpret_cast<PipelineContext*>(&tree), [](auto*) {});
    tree.effect->SetPipelineContexts(context);
    for (const auto& pass : {tree.passA, tree.passB, shadowPass}) {
        EXPECT_EQ(static_cast<Pass&>(*pass).pipelineContext, context);
    }
}

// Adds one float4 constant named "Tint".
class TintPipeline final : public IPipeline {
public:
    void LinkParams(const ParamList&) override {}
    void CommitParams(const ParamList&, const std::vector<uint32_t>&, UniformBlock, UniformBlock, UniformBlock,
                      UniformBlock) override {}
    // The one override with an effect: the test below sees its parameter as number 1 of the simple
    // effect, which shows that CreateSimple called it.
    void CreateEffectParams(Effect& effect) override {
        auto tint = std::make_shared<Param>();
        tint->Init(ParamKind::Float, 4, 1);
        tint->SetName("Tint");
        effect.AddParam(tint);
    }
    const ParamList& GetParams() const override { return params; }
    std::shared_ptr<char> ToBinary(unsigned*) override { return {}; }
    ParamList params;
};

TEST(Effect, CreateSimpleHoldsThePipelineInItsOnePass) {
    DefaultsDevice device;
    const auto pipeline = std::make_shared<TintPipeline>();
    const std::shared_ptr<Effect> effect = Effect::CreateSimple(&device, pipeline);
    ASSERT_EQ(effect->GetChildCount(), 1u);
    ASSERT_EQ(effect->GetTechnique(1)->GetChildCount(), 1u);
    EXPECT_EQ(static_cast<Pass*>(effect->GetTechnique(1)->GetChild(1))->pipeline, pipeline);
    ASSERT_EQ(effect->GetParamCount(), 1u);
    EXPECT_EQ(effect->GetParam(1)->name, "Tint");
    EXPECT_EQ(effect->GetParam(1)->GetValue(), effect->GetParamValue(1, nullptr));
}

TEST(BaseEffect, AddChildRefusesAChildThatHasAParent) {
    Tree tree;
    // The sink has to exist before the failing call to catch its message.
    testing::CapturingLogSink log;
    EXPECT_FALSE(tree.second->AddChild(tree.passA));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"BaseEffect::AddChild failed! Child already has parent."});
    EXPECT_EQ(tree.second->GetChildCount(), 0u);
    EXPECT_EQ(tree.passA->GetParent(), tree.technique.get());
}

TEST(BaseEffect, AddChildCopiesTheParentsSamplerBindings) {
    Tree tree;
    tree.second->SetSamplerBinding(2, 5);
    const std::shared_ptr<BaseEffect> pass = tree.second->CreateChild();
    tree.second->AddChild(pass);
    // Setting index 2 on an empty list fills the indices before it with 0.
    EXPECT_EQ(pass->GetSamplerBindings(), (std::vector<uint32_t>{0, 0, 5}));
}

TEST(BaseEffect, SamplerBindingsReachEveryDescendant) {
    Tree tree;
    tree.effect->SetSamplerBinding(1, 4);
    // Bindings travel downwards. The effect's call gives all nodes {0, 4}; this one extends the
    // list to index 3 for the technique and its passes, while the effect and the second technique
    // keep two entries.
    tree.technique->SetSamplerBinding(3, 2);
    EXPECT_EQ(tree.effect->GetSamplerBindings(), (std::vector<uint32_t>{0, 4}));
    EXPECT_EQ(tree.second->GetSamplerBindings(), (std::vector<uint32_t>{0, 4}));
    EXPECT_EQ(tree.passA->GetSamplerBindings(), (std::vector<uint32_t>{0, 4, 0, 2}));
    EXPECT_EQ(tree.passB->GetSamplerBindings(), (std::vector<uint32_t>{0, 4, 0, 2}));
}

TEST(BaseEffect, SetSamplerStatesGrowsTheListOverTheDevicesDefaults) {
    Tree tree;
    const uint32_t given[] = {7, 9};
    // Mask 0b110 selects states 1 and 2, so 7 and 9 take the place of the defaults 2 and 3, and
    // the other states keep their defaults.
    tree.passA->SetSamplerStates(3, 0b110, 0, given);
    ASSERT_EQ(tree.passA->GetSamplerStatesCount(), 4u);
    for (const uint32_t empty : {0u, 1u, 2u}) {
        EXPECT_EQ(tree.passA->GetSamplerStates(empty), nullptr);
    }
    EXPECT_EQ(Values(tree.passA->GetSamplerStates(3)), (std::vector<uint32_t>{1, 7, 9, 1, 1, 1, 0, 0, 0}));
    // The block starts as a copy; the device's own defaults must not change with it.
    EXPECT_EQ(Values(tree.device.defaults.get()), (std::vector<uint32_t>{1, 2, 3, 1, 1, 1, 0, 0, 0}));
    tree.passA->ResetSamplerStates(3);
    EXPECT_EQ(Values(tree.passA->GetSamplerStates(3)), Values(tree.device.defaults.get()));
}

TEST(BaseEffect, SetRenderStateChangesEveryBlockThatHoldsTheState) {
    Tree tree;
    const uint32_t effectValues[] = {1, 2};
    const uint32_t passValues[] = {3};
    // Bits 0 and 7 are set, so the effect holds state 0 = 1 and state 7 = 2. passB holds state 7 =
    // 3 alone.
    tree.effect->SetRenderStates(0b1000'0001, 0, effectValues);
    tree.passB->SetRenderStates(0b1000'0000, 0, passValues);
    EXPECT_TRUE(tree.effect->SetRenderState(7, 0));
    EXPECT_EQ(Values(tree.effect->GetRenderStates()), (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(Values(tree.passB->GetRenderStates()), (std::vector<uint32_t>{0}));
    // No block holds state 3, and the call does not add it. The next call fails although the
    // effect holds state 0, because the search goes down from the technique and not up.
    EXPECT_FALSE(tree.effect->SetRenderState(3, 1));
    EXPECT_FALSE(tree.technique->SetRenderState(0, 1));
    // An empty mask removes the block.
    tree.effect->SetRenderStates(0, 0, nullptr);
    EXPECT_EQ(tree.effect->GetRenderStates(), nullptr);
    // passA had no block before; the reset creates one with both masked states at 0.
    tree.passA->ResetRenderStates(0b11, 0);
    EXPECT_EQ(Values(tree.passA->GetRenderStates()), (std::vector<uint32_t>{0, 0}));
}

TEST(BaseEffect, SetSamplerStateChangesTheBlocksAtThatIndex) {
    Tree tree;
    const uint32_t given[] = {2};
    tree.passB->SetSamplerStates(1, 0b1, 0, given);
    EXPECT_TRUE(tree.effect->SetSamplerState(1, 4, 0));
    // The defaults with state 0 set to 2 by passB's own block and state 4 set to 0 by the call on
    // the effect.
    EXPECT_EQ(Values(tree.passB->GetSamplerStates(1)), (std::vector<uint32_t>{2, 2, 3, 1, 0, 1, 0, 0, 0}));
    // Index 0 is within passB's list but has no block; index 9 is beyond the list. Both answer
    // false.
    EXPECT_FALSE(tree.effect->SetSamplerState(0, 4, 0));
    EXPECT_FALSE(tree.effect->SetSamplerState(9, 4, 0));
}

TEST(Pass, RenderStagePreZMarksAPreZPass) {
    struct Case {
        std::shared_ptr<Param> entry;
        bool preZ;
    };
    // Has the right name but is not a string, so it must not mark the pass.
    auto number = std::make_shared<Param>();
    number->Init(ParamKind::Int, 1, 1);
    number->SetName("RenderStage");
    const Case cases[] = {
        {StringEntry("RenderStage", "PRE_Z"), true},
        {StringEntry("RenderStage", "pre_z"), false},
        {StringEntry("RenderStage", "OPAQUE"), false},
        {StringEntry("Stage", "PRE_Z"), false},
        {number, false},
    };
    for (const Case& c : cases) {
        Tree tree;
        auto annotation = std::make_shared<Annotation>();
        // Comes first so that the entry under test is number 2 and the lookup has to go past a
        // non-matching one.
        annotation->Add(StringEntry("Other", "x"));
        annotation->Add(c.entry);
        tree.passB->SetAnnotation(annotation);
        EXPECT_EQ(tree.effect->IsPreZPass(1, 2), c.preZ) << c.entry->name << " " << c.entry->text;
        EXPECT_EQ(tree.passB->FindAnnotation(c.entry->name), 2u);
    }
}

TEST(BaseEffect, MemSizeCountsStatesNamesAnnotationsAndChildren) {
    Tree tree;
    const uint32_t values[] = {1, 2};
    tree.passA->SetRenderStates(0b11, 0, values);
    tree.passA->SetSamplerStates(1, 0, 0, nullptr);
    auto annotation = std::make_shared<Annotation>();
    auto color = std::make_shared<Param>();
    color->Init(ParamKind::Float, 4, 1);
    annotation->Add(color);
    tree.passA->SetAnnotation(annotation);

    const BaseEffect& pass = *tree.passA;
    // The list reaches sampler index 1, so it has two slots of 4 bytes. Names count by capacity,
    // which depends on the string library and need not be 0 for an empty name, so it is read from
    // the object itself. The final 16 is the annotation's float4 value.
    const uint32_t passSize = 84 + States::GetSerializedSize(pass.GetRenderStates()) + 4 * 2 +
                              States::GetSerializedSize(pass.GetSamplerStates(1)) +
                              static_cast<uint32_t>(pass.GetName().capacity()) + 12 + 16;
    EXPECT_EQ(pass.GetMemSize(), passSize);
    EXPECT_EQ(tree.passB->GetMemSize(), 84 + tree.passB->GetName().capacity());
    const uint32_t techniqueSize =
        84 + static_cast<uint32_t>(tree.technique->GetName().capacity()) + 8 * 2 + passSize + tree.passB->GetMemSize();
    EXPECT_EQ(tree.technique->GetMemSize(), techniqueSize);

    tree.effect->AddParam(MakeParam(ParamKind::Float, 4, 4, 1));
    tree.effect->AddParam(MakeParam(ParamKind::Bool, 3, 1, 2));
    tree.effect->SetSourcePath("shader\\water.zfx");
    // The parameter values take 4 * 4 floats of 4 bytes, 64, and three bools of one byte. The
    // techniques' sizes are not part of the effect's sum.
    EXPECT_EQ(tree.effect->GetMemSize(), 184 + 64 + 3 + tree.effect->GetSourcePath().capacity());
}

}  // namespace
}  // namespace zubo::fx
