// Particle model effects over the model factory's models (the fixtures of tests/fixtures/meshes): an
// effect file's particle models, and clones of a skinned host driven by the particles' own clocks.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/i_material.h"
#include "engine/render/i_material_group.h"
#include "engine/utils/frame_time_control.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/effects/particle_model.h"
#include "engine/world/model_objects/scene_sfx_particle_models.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/effects/sfx_kind_registry.h"
#include "engine/world/space/space_node.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/skel_anims_registration.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "tests/engine/world/model_material_support.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/engine/world/sfx_test_support.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/engine/world/sfx/sfx_files_folder.h"

namespace zubo::world::testing {
namespace {

Model* ModelOn(ISpaceNode& node) { return dynamic_cast<Model*>(node.GetObject()); }

// A handle listens on the node it hung its model on: it stops listening there also once the model left that
// node, so that the node's end never reaches a handle that went.
TEST_F(ModelTest, AParticleModelHandleStopsListeningOnItsNodeAfterTheModelLeftIt) {
    Model* model = Create("head.gim");
    ASSERT_NE(model, nullptr);
    SpaceNode* effectNode = SpaceNode::Create("effect");
    ISfxParticleModel* handle = SceneSfxParticleModels::Instance().GetHookModel(*model);
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(handle->AttachTo(*effectNode));
    ISpaceNode* hung = handle->GetNode();
    ASSERT_NE(hung, nullptr);
    EXPECT_EQ(hung->DetachObject(), model);
    EXPECT_EQ(handle->GetNode(), nullptr);
    handle->Forget();
    // The node goes: it tells its listeners, among which the handle must no longer be.
    ASSERT_TRUE(effectNode->RemoveChild(hung));
    hung->Release();
    effectNode->Release();
    model->Release();
}

// "fx/rocks.sfx": one particle model member of body.gim, five particles a second living 4 s, at half
// alpha over their lives.
class EffectFileParticleModelsTest : public ::testing::Test {
protected:
    EffectFileParticleModelsTest() {
        RegisterSfxCreators();
        for (const char* file : {"body.gim", "body.mesh"})
            folder.Copy(std::string(ZUBO_MODEL_FIXTURES) + "/" + file, file);
        folder.Write("fx/rocks.sfx",
                     "<Effect Name=\"root\" FxLifeSpan=\"10\"><ParticleModel Name=\"rocks\" ModelName=\"body.gim\" "
                     "FxLifeSpan=\"10\" ParticlesPerSecond=\"5\" MinSpriteLifespan=\"4\" MaxSpriteLifespan=\"4\" "
                     "EmissionLifeSpan=\"10\"><AlphaFrame><Key Time=\"0\" Value=\"0.5\"/><Key Time=\"1\" "
                     "Value=\"0.5\"/></AlphaFrame></ParticleModel></Effect>");
    }
    ~EffectFileParticleModelsTest() override {
        SfxFactory::Instance().DestroyAll();
        SfxDataMgr::Instance().DeleteAll();
        ModelFactory::Instance().Clear();
        MeshDataMgr::Instance().ClearAll();
    }

    RecordingSfxSettings settings;
    SfxFilesFolder folder;
    PublishedMaterialRenderer published;
};

// The factory makes the file's member as kind 1 with its mesh loaded as the file was read; its models are the factory's
// models of the mesh, placed at their particles, faded through channel 2 of their material sets and hidden without one.
TEST_F(EffectFileParticleModelsTest, AnEffectFilesParticleModelsAreTheFactorysModels) {
    auto* group = dynamic_cast<FxGroup*>(SfxFactory::Instance().CreateSfx("fx/rocks.sfx", false, 0));
    ASSERT_NE(group, nullptr) << ::testing::PrintToString(folder.files.log.Texts());
    ASSERT_EQ(group->GetSubFxCount(), 1u);
    auto* effect = dynamic_cast<ParticleModel*>(group->GetSubFx(0));
    ASSERT_NE(effect, nullptr) << "kind 1 is registered";
    ISpaceNode* node = effect->GetSpaceNode();
    ASSERT_NE(node, nullptr);
    const size_t slots = effect->GetModels().size();
    ASSERT_GT(slots, 0u);
    ASSERT_EQ(static_cast<size_t>(node->GetChildCount()), slots);
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        Model* model = ModelOn(*node->GetChild(i));
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->GetSegmentCount(), 1u);
        EXPECT_NE(std::string(model->GetSegmentFilename(0)).find("body.gim"), std::string::npos);
    }

    group->SetActive(true);
    for (int frame = 0; frame < 6; ++frame) {
        group->Update();
        effect->Update();
    }
    ASSERT_GT(effect->liveCount, 0);
    ASSERT_LT(static_cast<size_t>(effect->liveCount), slots);
    const auto live = static_cast<size_t>(effect->liveCount);
    for (size_t i = 0; i < slots; ++i) {
        Model* model = ModelOn(*effect->GetModels()[i]->GetNode());
        ASSERT_NE(model, nullptr);
        SCOPED_TRACE(i);
        EXPECT_EQ(model->IsVisible(), i < live);
        if (i >= live)
            continue;
        const Vector3 at = model->GetSpaceNode()->GetWorldPosition();
        const Vector3 particle = effect->particles[i]->position;
        EXPECT_NEAR(at.x, particle.x, 1e-4f);
        EXPECT_NEAR(at.y, particle.y, 1e-4f);
        EXPECT_NEAR(at.z, particle.z, 1e-4f);
        render::IMaterialGroup* materials = model->GetMeshRenderer().GetMaterialGroup();
        ASSERT_NE(materials, nullptr);
        EXPECT_FLOAT_EQ(materials->GetController(2)->GetAlpha(), 0.5f);
        EXPECT_EQ(materials->GetController(2)->GetTransparentMode(), 2);
        render::IMaterial* drawn = materials->GetMaterial(0);
        EXPECT_EQ(drawn->GetTransparentMode(), 2) << "the channel's mode reaches the material drawn";
        EXPECT_NEAR(drawn->GetAlpha(), 128, 1);
    }

    // The node owns the models: releasing it takes them along, and the effect only forgets its handles.
    group->GetSpaceNode()->Release();
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0);
}

// skin_body.gim (tests/fixtures/meshes/skinned_model_fixtures.py) plays "Walk"; the effect hangs on it.
class HookParticleModelsTest : public ModelTest {
protected:
    void SetUp() override {
        RegisterSkelAnimsData();
        RegisterSkeletalMeshData();
        FrameTimeControl::Instance().SetFixedFrameTime(10.0f);
        host = dynamic_cast<ModelSkeletal*>(Create("skin_body.gim"));
        ASSERT_NE(host, nullptr);
        ASSERT_NE(root->AddChild(host, false), nullptr);
        host->GetSpaceNode()->AddChild(node, false);
        node->AttachObject(effect);
        effect->SetGroup(group);
        group->random.SetSeed(5);
        data.hookAsParticle = true;
        data.particleAnimate = true;
        data.particlesPerSecond = 3.0f;
        data.minSpriteLifespan = data.maxSpriteLifespan = 1.0f;
        data.emissionLifeSpan = 100.0f;
        data.alpha.AddKey(0.0f, 1.0f);
    }
    void TearDown() override {
        root->Release();
        group->Release();
        ModelTest::TearDown();
        MeshDataMgr::Instance().SetSkeletalFactory(nullptr);
        FrameTimeControl::Instance().SetFixedFrameTime(0.0f);
    }
    void Frame(float time) {
        effect->SetState(ISfxBase::kShuttingDown);
        group->SetCurTimeDirectly(time);
        effect->UpdateFrame();
    }
    static uint16_t Walk(ModelSkeletal& model) { return model.GetAnimation()->FindAnimation("Walk"); }

    RecordingSfxSettings settings;
    PublishedMaterialRenderer published;
    FxGroup* group = FxGroup::Create();
    SpaceNode* root = SpaceNode::Create("root");
    SpaceNode* node = SpaceNode::Create("effect");
    ParticleModel* effect = new ParticleModel;
    ParticleModelFxData data;
    ModelSkeletal* host = nullptr;
};

// The clones take the host's meshes and its material channels; each plays the host's clip from the
// time the host was at when its particle was born, on the particle's own clock.
TEST_F(HookParticleModelsTest, ClonesOfTheHostPlayItsClipOnTheirParticlesClocks) {
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    const uint16_t walk = Walk(*host);
    ASSERT_TRUE(host->GetAnimation()->PlayAnimation(walk, 0.0f, 0, 0.0f, 4, 1.0f, 1));
    host->GetAnimation()->SetAnimTime(150.0f, AnimationComponent::kNone, AnimationComponent::kKindSkeletal);
    host->GetMeshRenderer().GetMaterialGroup()->GetController(1)->SetAlpha(0.25f);
    Frame(0.0f);
    ASSERT_EQ(effect->GetModels().size(), 3u);
    EXPECT_EQ(effect->GetAnimationChannels(), ParticleModel::kChannel1) << "a skinned model animates channel 1";
    auto* clone = dynamic_cast<ModelSkeletal*>(ModelOn(*effect->GetModels()[0]->GetNode()));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, host);
    EXPECT_STREQ(clone->GetSegmentFilename(0), host->GetSegmentFilename(0));
    EXPECT_EQ(effect->GetModels()[0]->GetMeshIdentity(), effect->GetHookModel()->GetMeshIdentity());

    Emitter::Particle& particle = *effect->particles[static_cast<size_t>(effect->liveCount++)];
    effect->InitParticle(particle, {}, {}, 0.0f);
    particle.lifespan = 10.0f;
    EXPECT_EQ(effect->GetSlot(particle).animationIndex, walk);
    EXPECT_FLOAT_EQ(effect->GetSlot(particle).animationTime, 150.0f);
    Frame(0.2f);
    EXPECT_EQ(clone->GetAnimation()->GetCurrentAnimation(), walk);
    EXPECT_FLOAT_EQ(clone->GetAnimation()->GetAnimator().GetMainClipTime(), 350.0f);
    EXPECT_FLOAT_EQ(clone->GetMeshRenderer().GetMaterialGroup()->GetController(1)->GetAlpha(), 0.25f)
        << "a new particle's model takes the host's channels";
    EXPECT_TRUE(clone->IsVisible());

    // The host's node loses a child: the clones go with their nodes, the host stays.
    const int32_t made = ModelFactory::Instance().GetLiveCount();
    SpaceNode* other = SpaceNode::Create("other");
    host->GetSpaceNode()->AddChild(other, false);
    host->GetSpaceNode()->RemoveChild(other);
    other->Release();
    EXPECT_TRUE(effect->GetModels().empty());
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), made - 3);
    EXPECT_EQ(node->GetChildCount(), 0);
}

// Each clone takes the host's normal-update setting (off here: a fresh model's is on) and has display
// flag 2 cleared; the host keeps its own flags.
TEST_F(HookParticleModelsTest, ClonesTakeTheHostsNormalUpdateAndClearDisplayFlagTwo) {
    EXPECT_EQ(host->GetDisplayFlags(), Model::kDefaultDisplayFlags);
    Model* blank = ModelFactory::Instance().CreateEmptyModel();
    EXPECT_TRUE(blank->GetNormalUpdate()) << "what a copy would have";
    blank->Release();
    host->SetEnableNormalUpdate(false);
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    Frame(0.0f);
    ASSERT_EQ(effect->GetModels().size(), 3u);
    for (ISfxParticleModel* handle : effect->GetModels()) {
        Model* clone = ModelOn(*handle->GetNode());
        ASSERT_NE(clone, nullptr);
        EXPECT_FALSE(clone->GetNormalUpdate());
        EXPECT_EQ(clone->GetDisplayFlags() & 2u, 0u);
    }
    EXPECT_EQ(host->GetDisplayFlags(), Model::kDefaultDisplayFlags);
}

TEST_F(HookParticleModelsTest, NoMeshDataOrNoModelHostMakesNoModel) {
    ParticleModelFxData empty;
    EXPECT_EQ(SceneSfxParticleModels::Instance().CreateModel(empty), nullptr);
    testing::RecordingHostModel notAModel;
    EXPECT_EQ(SceneSfxParticleModels::Instance().GetHookModel(notAModel), nullptr);
}

}  // namespace
}  // namespace zubo::world::testing
