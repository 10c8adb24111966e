// The model effects' models from the model factory (the fixtures of tests/fixtures/meshes), on a child
// node of the effect's node.
#include <gtest/gtest.h>

#include "engine/world/fx_group.h"
#include "engine/world/model_fx.h"
#include "engine/world/scene_sfx_models.h"
#include "engine/world/space_node.h"
#include "engine/world_sfx/model_fx_data.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/engine/world_sfx/recording_sfx_settings.h"

namespace zubo::world::testing {
namespace {

class SceneSfxModelsTest : public ModelTest {
protected:
    void SetUp() override { data.mesh = Load("body.gim"); }
    // The parent goes first, as its child node holds a model made from the mesh. The base class
    // tears down last, once nothing of this test uses the mesh any more.
    void TearDown() override {
        if (parent != nullptr)
            parent->Release();
        // The description's reference goes before the mesh data manager empties.
        if (data.mesh != nullptr)
            data.mesh->Release();
        data.mesh = nullptr;
        ModelTest::TearDown();
    }
    // Null unless the parent has exactly one child and that child carries a Model, so a test also
    // notices a second node.
    Model* ChildModel() const {
        return parent->GetChildCount() == 1 ? dynamic_cast<Model*>(parent->GetChild(0)->GetObject()) : nullptr;
    }

    ModelFxData data;
    // A test that releases the parent itself must set this to null, or TearDown would release it a
    // second time.
    SpaceNode* parent = SpaceNode::Create("effect");
    SceneSfxModels& models = SceneSfxModels::Instance();
};

TEST_F(SceneSfxModelsTest, TheFactorysModelHangsUnderTheEffectAndTakesItsSettings) {
    ModelFxData empty;
    EXPECT_EQ(models.CreateModel(empty), nullptr) << "no mesh data, no model";
    ISfxModel* model = models.CreateModel(data);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->AttachTo(*parent));
    Model* made = ChildModel();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSegmentCount(), 1u);
    ISpaceNode& node = *parent->GetChild(0);

    // Calls on the handle end in two places: billboard type and scale go to the child node, while
    // visibility, render level and alpha go to the model.
    model->SetBillboardType(BILLBOARD_TYPE_UP);
    EXPECT_EQ(node.GetBillboardType(), BILLBOARD_TYPE_UP);
    model->SetScale({2.0f, 2.0f, 2.0f});
    EXPECT_EQ(node.GetScale(), (Vector3{2.0f, 2.0f, 2.0f}));
    model->SetVisible(false);
    EXPECT_FALSE(model->IsVisible());
    EXPECT_FALSE(made->IsVisible());
    model->SetRenderBias(3);
    EXPECT_EQ(made->GetRenderLevel(), 3);
    // Passing false does not clear the mark.
    model->MarkSfxModel(false);
    EXPECT_TRUE(made->IsEffectModel()) << "effect models stay out of merging";
    model->SetChannelAlpha(2, 0.5f);
    EXPECT_FLOAT_EQ(made->GetAlpha(), 0.5f);
    EXPECT_FALSE(model->HasAnimation(1)) << "a plain model has no animation";
    EXPECT_EQ(model->FindAnimation(1, "walk"), -1);
    model->RefreshNode();
    // Stands outside the effect's tree, so releasing the parent would not free it and the test
    // does so itself.
    SpaceNode* target = SpaceNode::Create("target");
    model->CopyWorldBoundsTo(*target);
    const math3d::BoundingBox& copied = target->GetBoundingBox(kWorldSpace);
    const math3d::BoundingBox& own = node.GetBoundingBox(kWorldSpace);
    EXPECT_EQ(copied.min, own.min);
    EXPECT_EQ(copied.max, own.max);
    target->Release();

    // The handle and the model have separate lifetimes. Releasing the handle leaves the model
    // under its node, and releasing the parent then destroys it, which brings the factory's live
    // count to 0.
    model->Release();
    EXPECT_EQ(ChildModel(), made) << "the model stays with its node";
    parent->Release();
    parent = nullptr;
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0);
}

TEST_F(SceneSfxModelsTest, ANodeTornDownFirstLeavesTheHandleHarmless) {
    ISfxModel* model = models.CreateModel(data);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->AttachTo(*parent));
    // The reverse order: the model dies with its node while the handle is still held. From then on
    // the handle reports itself invisible and its setters do nothing harmful, until it is released
    // in turn.
    parent->Release();
    parent = nullptr;
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0);
    EXPECT_FALSE(model->IsVisible());
    model->SetScale({1.0f, 1.0f, 1.0f});
    model->SetChannelAlpha(2, 1.0f);
    model->Release();
}

// A model effect of an effect file's description draws the factory's model, scaled over its life.
TEST_F(SceneSfxModelsTest, AModelEffectShowsTheFactorysModel) {
    RecordingSfxSettings settings;
    FxGroup* group = FxGroup::Create();
    auto* effect = new ModelFx;
    parent->AttachObject(effect);
    effect->SetGroup(group);
    data.fxLifeSpan = 2.0f;
    // The keys run over the life as a fraction from 0 to 1. At time 1 of a life span of 2 the
    // fraction is 0.5, halfway between scale 1 and scale 3, which gives the expected 2.
    data.scale.AddKey(0.0f, 1.0f);
    data.scale.AddKey(1.0f, 3.0f);
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    // The model already exists after InitFromData, before the effect is activated. The effect
    // object sits on the parent itself, the model on a child node.
    Model* made = ChildModel();
    ASSERT_NE(made, nullptr);
    effect->SetActive(true);
    group->SetCurTimeDirectly(1.0f);
    effect->UpdateFrame();
    EXPECT_EQ(made->GetSpaceNode()->GetScale(), (Vector3{2.0f, 2.0f, 2.0f}));
    EXPECT_TRUE(made->IsEffectModel());
    parent->Release();
    parent = nullptr;
    // The group is released after the effect's node, so it is still there while the effect is torn
    // down.
    group->Release();
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0);
}

}  // namespace
}  // namespace zubo::world::testing
