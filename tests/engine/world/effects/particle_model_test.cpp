/*
 * Checks an effect that draws each particle as a model, in two modes. In mesh mode the fixture,
 * registered as model source, makes one StandInParticleModel a slot; in hook mode the effect
 * clones the model of the host whose node it hangs under. Spawn puts particles into slots by hand,
 * Frame sets the group's clock and updates the effect, and Model(i) reads what the effect asked of
 * the model in that slot. The fixture's list keeps each model it made alive after the effect has
 * released it, so a test can still look at it.
 */
#include "engine/world/effects/particle_model.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "engine/world/effects/fx_group.h"
#include "engine/world/space/i_sfx_particle_model.h"
#include "engine/world/space/space_node.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "tests/engine/world/sfx_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

// A model on a node of its own that notes what the effect asks of it.
class StandInParticleModel final : public ISfxParticleModel {
public:
    // Each one creates a node of its own, which AttachTo hangs under the effect's node. The mesh
    // number serves as identity: when it changes on the hook, the effect must make its models
    // again.
    explicit StandInParticleModel(uintptr_t mesh) : mesh(mesh), node(SpaceNode::Create("particle model")) {}

    bool AttachTo(ISpaceNode& parent) override { return !refuseAttach && parent.AddChild(node, false); }
    // Gives up the node but not the object, which the fixture's list owns. Clearing the pointer
    // makes a second call harmless.
    void Release() override {
        released = true;
        if (node != nullptr)
            node->Release();
        node = nullptr;
    }
    // Unlike Release this leaves the node alone: the handle is dropped while the node stays in the
    // tree.
    void Forget() override { forgotten = true; }
    ISpaceNode* GetNode() override { return node; }
    uintptr_t GetMeshIdentity() override { return mesh; }
    ISfxParticleModel* Clone() override;
    void SetVisible(bool on) override { visible = on; }
    bool IsVisible() override { return visible; }
    void ClearDisplayFlag(uint32_t flag) override { clearedFlags |= flag; }
    void SetSegmentParams(uint32_t first, uint32_t second) override {
        calls.push_back("segments " + std::to_string(first) + " " + std::to_string(second));
    }
    void SetLocalTransform(const math3d::Transform& transform) override { placed = transform; }
    void ApplyBillboard() override { ++billboards; }
    void SetChannelTransparentMode(int32_t channel, uint8_t mode) override {
        calls.push_back("mode " + std::to_string(channel) + " " + std::to_string(mode));
    }
    // Shares its field with ApplyShaderComponent, so alpha shows whichever of the two wrote last.
    void SetChannelAlpha(int32_t channel, float value) override { alpha = value; }
    void CopyMaterialChannels(ISfxParticleModel&) override { ++copies; }
    void ApplyShaderComponent(SfxMtlVariables&, float fraction, float value) override {
        shaded = fraction;
        alpha = value;
    }
    bool HasAnimation(int32_t channel) override { return (channels & static_cast<uint32_t>(channel)) != 0; }
    void PlayAnimation(uint32_t index, float blend, uint32_t flags, float start, int32_t mode, float rate,
                       bool looping) override {
        // The floats pass through int, which cuts off the fraction and keeps the expected strings
        // short: a blend of -1.0 reads "-1". The looping flag is written as 0 or 1.
        calls.push_back("play " + std::to_string(index) + " " + std::to_string(static_cast<int>(blend)) + " " +
                        std::to_string(flags) + " " + std::to_string(static_cast<int>(start)) + " " +
                        std::to_string(mode) + " " + std::to_string(static_cast<int>(rate)) + " " +
                        std::to_string(looping));
    }
    void StopAnimation(int32_t channel) override { calls.push_back("stop " + std::to_string(channel)); }
    void ForceUpdate() override { calls.push_back("force"); }
    void SetAnimationTime(int32_t channel, float time) override {
        calls.push_back("time " + std::to_string(channel) + " " + std::to_string(static_cast<int>(time)));
    }
    float GetAnimationLength(int32_t) override { return length; }
    uint32_t GetAnimationIndex(int32_t) override { return animationIndex; }
    float GetAnimationTime(int32_t) override { return animationTime; }

    uintptr_t mesh;
    SpaceNode* node;
    bool refuseAttach = false;
    bool refuseClone = false;
    int cloneAttempts = 0;
    bool released = false;
    bool forgotten = false;
    bool visible = true;
    uint32_t clearedFlags = 0;
    math3d::Transform placed;
    int billboards = 0;
    // Negative until the effect writes it, so a value from 0 up proves that a write took place.
    float alpha = -1.0f;
    float shaded = -1.0f;
    int copies = 0;
    uint32_t channels = 0;
    float length = 300.0f;
    uint32_t animationIndex = 0;
    float animationTime = 0.0f;
    std::vector<std::string> calls;
    // The fixture's list, not owned here. It must be set before Clone is called, since the clone
    // is stored there.
    std::vector<std::unique_ptr<StandInParticleModel>>* made = nullptr;
};

// Counts the attempt before it may refuse, so failed tries are seen too. The clone takes over the
// mesh, the channels and the list, but none of the recorded calls or flags.
ISfxParticleModel* StandInParticleModel::Clone() {
    ++cloneAttempts;
    if (refuseClone)
        return nullptr;
    made->push_back(std::make_unique<StandInParticleModel>(mesh));
    made->back()->channels = channels;
    made->back()->made = made;
    return made->back().get();
}

// The fixture is the model source and holds a small tree: the root, the effect's node under it,
// and a host node that hook tests move the effect to.
class ParticleModelTest : public ::testing::Test, public ISfxParticleModelSource {
protected:
    ParticleModelTest() : previous(SetSfxParticleModelSource(this)) {
        group->random.SetSeed(11);
        // Three particles a second, each living 1 s, need 3 x 1 = 3 slots, the number of models
        // that the tests expect.
        data.particlesPerSecond = 3.0f;
        data.minSpriteLifespan = data.maxSpriteLifespan = 1.0f;
        data.emissionLifeSpan = 100.0f;
        data.alpha.AddKey(0.0f, 1.0f);
        node->AttachObject(effect);
        root->AddChild(node, false);
        effect->SetGroup(group);
    }
    // The nodes and the group go while the list of models still exists, since members are
    // destroyed after this body. Calls to the models during the release therefore still reach live
    // objects.
    ~ParticleModelTest() override {
        hostNode->Release();
        node->Release();
        root->Release();
        group->Release();
        SetSfxParticleModelSource(previous);
    }

    ISfxParticleModel* CreateModel(const ParticleModelFxData&) override {
        // A negative limit refuses nothing. A limit of 1 lets the first model through and refuses
        // the second. The count is of the whole list, so models from earlier initialisations and
        // clones count too.
        if (refuseAfter >= 0 && static_cast<int>(made.size()) >= refuseAfter)
            return nullptr;
        made.push_back(std::make_unique<StandInParticleModel>(1));
        made.back()->channels = channels;
        made.back()->made = &made;
        return made.back().get();
    }
    // Null until HangOnHost has made the hook.
    ISfxParticleModel* GetHookModel(ISfxHostModel&) override { return hook.get(); }

    Emitter::Particle& Spawn(const Vector3& position, const Vector3& velocity) {
        // Takes the next free slot and raises the live count, so the effect must be initialised
        // and have a slot left. The long life is set after InitParticle, so that the particle
        // outlasts the test unless the test shortens it.
        Emitter::Particle& particle = *effect->particles[static_cast<size_t>(effect->liveCount++)];
        effect->InitParticle(particle, position, velocity, 0.0f);
        particle.lifespan = 1000.0f;
        return particle;
    }
    // One frame, the emitter winding down so that it births nothing of its own.
    // The group's clock at the time; the effect's previous time stays 0, so dt is the time.
    void Frame(float time) {
        effect->SetState(ISfxBase::kShuttingDown);
        group->SetCurTimeDirectly(time);
        effect->UpdateFrame();
    }
    // The unchecked cast holds because both ways of making a model here, CreateModel and Clone,
    // return a StandInParticleModel. The index must be below the number of models.
    StandInParticleModel& Model(size_t i) { return static_cast<StandInParticleModel&>(*effect->GetModels()[i]); }
    // The effect hangs on a host model's node: hook mode finds it.
    void HangOnHost() {
        hostNode->AttachObject(new testing::RecordingHostModel);
        // The node leaves the root before it is hung under the host's node.
        root->RemoveChild(node);
        hostNode->AddChild(node, false);
        // Mesh 7 tells clones of the hook from the models that CreateModel makes with mesh 1.
        hook = std::make_unique<StandInParticleModel>(7);
        // The node made by the constructor is replaced by the host's, so that GetNode answers with
        // the node the effect really hangs under. That node remains the fixture's to release.
        SpaceNode::Destroy(hook->node);
        hook->node = hostNode;
        hook->made = &made;
    }

    zubo::testing::EngineWideLog log;
    testing::RecordingSfxSettings settings;
    ISfxParticleModelSource* previous;
    FxGroup* group = FxGroup::Create();
    // Nodes place their children once they hang under a root.
    SpaceNode* root = SpaceNode::Create("root");
    SpaceNode* node = SpaceNode::Create("effect");
    SpaceNode* hostNode = SpaceNode::Create("host");
    ParticleModel* effect = new ParticleModel;
    ParticleModelFxData data;
    // Held through unique_ptr, so the models keep their addresses when the list grows; the effect
    // and the tests hold plain pointers to them.
    std::vector<std::unique_ptr<StandInParticleModel>> made;
    std::unique_ptr<StandInParticleModel> hook;
    int refuseAfter = -1;
    uint32_t channels = 0;
};

TEST_F(ParticleModelTest, MeshModeMakesOneModelASlotUnderTheNode) {
    // Set before InitFromData, because CreateModel copies the channels into each model as it makes
    // it.
    channels = 1 | 4;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    ASSERT_EQ(effect->GetModels().size(), 3u);
    EXPECT_EQ(node->GetChildCount(), 3);
    EXPECT_EQ(effect->GetAnimationChannels(), 1u | 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Model(i).clearedFlags, 2u);
        EXPECT_EQ(Model(i).calls, (std::vector<std::string>{"mode 2 2"}));
    }
    // Re-initialised, the models are only forgotten: the node keeps them.
    effect->ReleaseResources();
    EXPECT_TRUE(effect->GetModels().empty());
    // ReleaseResources must call Forget and not Release here.
    EXPECT_FALSE(made[0]->released);
    EXPECT_TRUE(made[0]->forgotten) << "the handles go";
}

// The segment setting reaches the models of the live particles only.
TEST_F(ParticleModelTest, TheSegmentSettingReachesTheLiveParticlesModels) {
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    ASSERT_EQ(effect->GetModels().size(), 3u);
    Spawn({}, {});
    Spawn({}, {});
    effect->SetSegmentParams(7, 9);
    for (size_t i = 0; i < 3; ++i) {
        const std::vector<std::string>& calls = Model(i).calls;
        // Counted instead of compared with the whole list, because each model has already noted
        // the mode set when it was made. Slots 0 and 1 are live and get the call once, slot 2 not
        // at all.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "segments 7 9"), i < 2 ? 1 : 0) << i;
    }
}

TEST_F(ParticleModelTest, FailuresToMakeOrAttachAreLogged) {
    // The first of three models is made and the second refused, so the effect has to undo a
    // partial result: it ends with no models and the node with no children.
    refuseAfter = 1;
    EXPECT_FALSE(effect->InitFromData(&data, 0));
    EXPECT_TRUE(log.Contains("particle(model)-fx's model create error!"));
    EXPECT_TRUE(effect->GetModels().empty());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->released) << "the one made before the failure goes with it";
    EXPECT_EQ(node->GetChildCount(), 0);

    // This effect has no node. The source would refuse as well, with one model made and a limit of
    // 1, yet the message expected is the one about attaching.
    auto* loose = new ParticleModel;
    loose->SetGroup(group);
    EXPECT_FALSE(loose->InitFromData(&data, 0));
    EXPECT_TRUE(log.Contains("ParticleModel::CreateModel failed: can not attach model to sfx!"));
    // Released directly, as there is no node that holds it.
    loose->Release();

    data.particlesPerSecond = 0.0f;
    refuseAfter = -1;
    // The effect lets go of its models before the list that owns them is cleared.
    effect->ReleaseResources();
    made.clear();
    ASSERT_TRUE(effect->InitFromData(&data, 0)) << "no slots: nothing to make";
    EXPECT_TRUE(effect->GetModels().empty());
    // An update without any slot has to pass without touching a model.
    Frame(0.1f);
}

// A description asking for 65536 particles a second makes at most the limit of models, and no more
// particles than it has models for, nor keeps the storage of those it refused.
TEST_F(ParticleModelTest, TheSlotsAreBoundedByTheModelLimit) {
    // 65536 a second times a life of 1 s asks for 65536 slots, of which 1000 are granted.
    data.particlesPerSecond = 65536.0f;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    EXPECT_EQ(effect->GetModels().size(), static_cast<size_t>(ParticleModel::kModelLimit));
    // Capacity, particles and models must agree: a particle in a slot beyond the last model would
    // have nothing to draw it.
    EXPECT_EQ(effect->capacity, ParticleModel::kModelLimit);
    EXPECT_EQ(effect->particles.size(), static_cast<size_t>(ParticleModel::kModelLimit));
    EXPECT_EQ(effect->particles.capacity(), static_cast<size_t>(ParticleModel::kModelLimit))
        << "the storage of the slots asked for is given back";
    EXPECT_TRUE(log.Contains("Particle models too many: 65536 slots asked, 1000 made"));
}

// Live particles' models are placed and faded over the alpha curve's key range; the rest are hidden.
TEST_F(ParticleModelTest, ModelsFollowTheirParticlesAndFadeOverTheKeyRange) {
    // Drops the fixture's key at 0, which would stretch the range to 0 .. 0.6 and shift the
    // expected values.
    data.alpha = {};
    data.alpha.AddKey(0.2f, 0.0f);
    data.alpha.AddKey(0.6f, 1.0f);
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    // A factor on top of the curve, the 0.5 in both expected values.
    effect->SetAlphaPercent(0.5f);
    node->SetPosition({10.0f, 0.0f, 0.0f});
    Emitter::Particle& first = Spawn({11.0f, 2.0f, 3.0f}, {});
    first.lifespan = 2.0f;
    // The frame adds 0.1 s, which brings the ages to 1.0 of 2 s and 0.95 of 1 s. The first reads
    // the curve at 0.4, halfway between the keys, for 0.5; the second at 0.58 for 0.95.
    first.age = 0.9f;
    Emitter::Particle& second = Spawn({10.0f, 0.0f, 0.0f}, {});
    second.lifespan = 1.0f;
    second.age = 0.85f;
    Frame(0.1f);
    // Age 1.0 of 2 s: half the range, 0.2 + 0.5 x 0.4; age 0.95 of 1 s near the last key.
    EXPECT_FLOAT_EQ(Model(0).alpha, 0.5f * 0.5f);
    EXPECT_NEAR(Model(1).alpha, 0.5f * 0.95f, 1e-5f);
    // The particle is at x = 11 and the node at x = 10, so the model's local position has x = 1.
    EXPECT_EQ(Model(0).placed.translation, (Vector3{1.0f, 2.0f, 3.0f})) << "placed under the effect's node";
    EXPECT_TRUE(Model(0).visible);
    EXPECT_FALSE(Model(2).visible) << "no particle, no model";
}

TEST_F(ParticleModelTest, AlongTheMotionTheModelFacesItsVelocity) {
    data.alongMoveDir = true;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    Emitter::Particle& moving = Spawn({}, {0.0f, 0.0f, 5.0f});
    // Born fast enough to get a direction, then slowed almost to rest, so that the next frame has
    // no usable direction to turn it to.
    Spawn({}, {3.0f, 0.0f, 0.0f}).velocity = {0.00001f, 0.0f, 0.0f};
    // A copy and not a reference, since the slot itself is compared with it after the frame.
    const math3d::Matrix3 birth = effect->GetSlot(*effect->particles[1]).rotation;
    // Turned after birth from z to y, so the rotation has to follow the present velocity and not
    // the one at birth. Row 2 is the axis that faces along the motion.
    moving.velocity = {0.0f, 4.0f, 0.0f};
    Frame(0.1f);
    EXPECT_NEAR(effect->GetSlot(moving).rotation.GetRow(2).y, 1.0f, 1e-5f);
    EXPECT_NEAR(Model(0).placed.rotation.GetRow(2).y, 1.0f, 1e-5f);
    EXPECT_EQ(effect->GetSlot(*effect->particles[1]).rotation.GetRow(2), birth.GetRow(2))
        << "too slow to turn: the birth rotation stays";
}

TEST_F(ParticleModelTest, ThePoseFollowsTheParticlesOwnClock) {
    channels = 1 | 2;
    data.particleAnimate = true;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    Spawn({}, {});
    // Removes what was noted at creation and birth, leaving the calls of the next frame.
    Model(0).calls.clear();
    Frame(0.1f);
    // The age of 0.1 s becomes a start time of 100 ms. The order counts: play, stop, forced
    // update, and then the time of each channel.
    EXPECT_EQ(Model(0).calls,
              (std::vector<std::string>{"play 0 -1 16 100 0 1 1", "stop 1", "force", "time 1 100", "time 2 100"}));
    Model(0).calls.clear();
    // The previous time stays 0, so this frame adds 0.5 s to the age of 0.1 s.
    Frame(0.5f);
    // 600 ms: channel 2 stops at its 300 ms length.
    EXPECT_EQ(Model(0).calls.back(), "time 2 300");
    data.particleAnimate = false;
    // The effect drops its pointers first; clearing the list destroys the models behind them.
    effect->ReleaseResources();
    made.clear();
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    Spawn({}, {});
    // 0.2 s pass and the pose still stands at 0, because without particleAnimate the age no longer
    // moves it.
    Frame(0.2f);
    EXPECT_EQ(Model(0).calls.back(), "time 2 0") << "the time taken at birth stays";
}

TEST_F(ParticleModelTest, HookModeClonesTheHostAndRebuildsOrReleasesWithIt) {
    data.hookAsParticle = true;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    // Initialisation succeeds without a host, and the search is left to the updates.
    Frame(0.1f);
    EXPECT_TRUE(effect->GetModels().empty()) << "no host yet: nothing drawn, the next update looks again";
    HangOnHost();
    // The slot is expected to hold 5, the low 16 bits of 0x10005; the higher bit must not reach
    // the particle's index.
    hook->animationIndex = 0x10005;
    hook->animationTime = 250.0f;
    Frame(0.1f);
    ASSERT_EQ(effect->GetModels().size(), 3u);
    EXPECT_EQ(effect->GetHookModel(), hook.get());
    EXPECT_EQ(Model(0).mesh, 7u);
    Emitter::Particle& particle = Spawn({}, {});
    EXPECT_EQ(effect->GetSlot(particle).animationIndex, 5u);
    EXPECT_EQ(effect->GetSlot(particle).animationTime, 250.0f);
    // The materials are copied in the first frame after the birth. The next frame must leave the
    // count at 1.
    Frame(0.1f);
    EXPECT_EQ(Model(0).copies, 1) << "a new particle's model takes the hook's materials once";
    Frame(0.1f);
    EXPECT_EQ(Model(0).copies, 1);

    // Another mesh on the hook: every particle model is made again.
    StandInParticleModel* before = &Model(0);
    hook->mesh = 8;
    Frame(0.1f);
    EXPECT_TRUE(before->released);
    ASSERT_EQ(effect->GetModels().size(), 3u);
    EXPECT_EQ(Model(0).mesh, 8u);

    // The hook's node loses a child: the models go with the hook.
    StandInParticleModel* last = &Model(2);
    SpaceNode* child = SpaceNode::Create("other");
    // The child has nothing to do with the effect; its removal from the host's node is enough to
    // make the effect let go of the hook.
    hostNode->AddChild(child, false);
    hostNode->RemoveChild(child);
    child->Release();
    EXPECT_TRUE(last->released);
    EXPECT_TRUE(effect->GetModels().empty());
    EXPECT_EQ(effect->GetHookModel(), nullptr);
    EXPECT_TRUE(hook->forgotten) << "the hook's handle goes, not its model";
    EXPECT_FALSE(hook->released);
    // Undoes the link made by HangOnHost before the destructor releases the two nodes one after
    // the other.
    hostNode->RemoveChild(node);
}

// A host that cannot be copied is tried again each frame and logged once, until a copy succeeds.
TEST_F(ParticleModelTest, AHookThatCannotBeCopiedIsLoggedOnceAndTriedEachFrame) {
    data.hookAsParticle = true;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    HangOnHost();
    // Can be set only now, since HangOnHost makes the hook. No frame has run yet, so the first
    // attempt already fails.
    hook->refuseClone = true;
    for (int frame = 0; frame < 3; ++frame)
        Frame(0.1f);
    // Three attempts in three frames, although there are three slots: the first refusal ends the
    // try for that frame.
    EXPECT_EQ(hook->cloneAttempts, 3);
    EXPECT_EQ(log.Count("particle(model)-fx's model create error!"), 1u);
    EXPECT_TRUE(effect->GetModels().empty());
    hook->refuseClone = false;
    Frame(0.1f);
    EXPECT_EQ(effect->GetModels().size(), 3u);
    // A copy that fails after one succeeded is news again.
    hook->refuseClone = true;
    // A new mesh forces a rebuild, which fails this time. The success in between has armed the
    // message again, so the count goes from 1 to 2.
    hook->mesh = 8;
    Frame(0.1f);
    EXPECT_EQ(log.Count("particle(model)-fx's model create error!"), 2u);
    hostNode->RemoveChild(node);
}

// The hook and its particle models go when the host model leaves its node, and, once made again, when
// the group's node leaves its parent (the host is then no longer the hook).
TEST_F(ParticleModelTest, TheHookModelsGoWhenTheHostLeavesItsNodeOrTheGroupItsParent) {
    data.hookAsParticle = true;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    HangOnHost();
    Frame(0.1f);
    ASSERT_EQ(effect->GetModels().size(), 3u);
    StandInParticleModel* first = &Model(0);
    // The detached host is kept, so that the same object can be attached again below.
    ISpaceObject* host = hostNode->DetachObject();
    EXPECT_TRUE(first->released);
    EXPECT_TRUE(effect->GetModels().empty());
    EXPECT_EQ(effect->GetHookModel(), nullptr);
    hostNode->AttachObject(host);
    Frame(0.2f);
    ASSERT_EQ(effect->GetModels().size(), 3u) << "the next update finds the host again";
    // Fetched anew, because the models were made again and the earlier pointer refers to a
    // released one.
    first = &Model(0);

    SpaceNode* groupNode = SpaceNode::Create("group");
    groupNode->AttachObject(group);
    group->AddChild(-1, node, effect);
    // Gives the group's node a parent, so that there is one for it to leave.
    SpaceNode* holder = SpaceNode::Create("holder");
    holder->AddChild(groupNode, false);
    holder->RemoveChild(groupNode);
    EXPECT_TRUE(first->released);
    EXPECT_EQ(effect->GetHookModel(), nullptr);
    hostNode->RemoveChild(node);
    holder->Release();
    // The group is taken off its node first, as the fixture's destructor releases the group
    // itself.
    groupNode->DetachObject();
    groupNode->Release();
}

// A group leaving its node tells its members: the hook's copies go with it.
TEST_F(ParticleModelTest, TheHookModelsGoWhenTheGroupLeavesItsNode) {
    data.hookAsParticle = true;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    HangOnHost();
    SpaceNode* groupNode = SpaceNode::Create("group");
    // Here the group sits on its node before the first frame, so the hook is found while the
    // effect is already a member.
    groupNode->AttachObject(group);
    group->AddChild(-1, node, effect);
    Frame(0.1f);
    ASSERT_EQ(effect->GetModels().size(), 3u);
    StandInParticleModel* first = &Model(0);
    // The call under test is the detaching itself. It hands the group back, and the fixture's
    // destructor releases it.
    EXPECT_EQ(groupNode->DetachObject(), group);
    EXPECT_TRUE(first->released);
    EXPECT_TRUE(effect->GetModels().empty());
    EXPECT_EQ(effect->GetHookModel(), nullptr);
    hostNode->RemoveChild(node);
    groupNode->Release();
}

}  // namespace
}  // namespace zubo::world
