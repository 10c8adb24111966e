#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/scene/scene.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/space/space_node.h"
#include "engine/world/model_objects/trigger_ex.h"
#include "engine/world/anim/skel_anims_registration.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "tests/engine/world/model_test_support.h"

namespace zubo::world::testing {
namespace {

// An effect that notes what a trigger asks of it.
class RecordingEffect final : public SfxBase {
public:
    explicit RecordingEffect(std::vector<std::string>& journal) : journal(journal) {}
    // As a real effect, playing again from the start.
    void Restart() override {
        journal.push_back("restart");
        state = kActive;
    }
    void Shutdown(bool) override {
        journal.push_back("shutdown");
        state = kShutdown;
    }
    int32_t GetState() const override { return state; }
    void SetState(int32_t value) override {
        journal.push_back("state " + std::to_string(value));
        state = value;
    }
    bool IsLoop() const override { return loop; }
    void SetAlphaPercent(float percent) override {
        alphas.push_back(percent);
        SfxBase::SetAlphaPercent(percent);
    }
    void SetVolume(float volume) override { volumes.push_back(volume); }

    std::vector<std::string>& journal;
    std::vector<float> alphas;
    std::vector<float> volumes;
    int32_t state = kActive;
    bool loop = false;
};

// The effect factory: each effect made is kept for the test to look at.
class RecordingEffectFactory final : public ISfxFactory {
public:
    ISfxBase* CreateSfx(const char* path, uint32_t) override {
        journal.push_back(std::string("create ") + path);
        if (refuse)
            return nullptr;
        made.push_back(new RecordingEffect(journal));
        return made.back();
    }
    // A kept effect of the path, as the effect cache keeps them: handed back by an ending trigger.
    ISfxBase* TakeCachedSfx(const char* path) override {
        journal.push_back(std::string("take ") + path);
        for (auto kept = cached.begin(); kept != cached.end(); ++kept) {
            if (kept->first == path) {
                ISfxBase* effect = kept->second;
                cached.erase(kept);
                return effect;
            }
        }
        return nullptr;
    }
    void CacheSfx(ISfxBase* effect) override {
        journal.push_back("cache");
        if (ISpaceNode* node = effect->GetSpaceNode(); node != nullptr && node->GetParent() != nullptr)
            node->RemoveFromParent();
        cached.emplace_back("fx/hit.sfx", effect);
    }
    bool ResetEffectState() override { return false; }
    uint32_t GetType() override { return kObjectKindEffect; }
    ~RecordingEffectFactory() {
        for (auto& [path, effect] : cached) {
            if (ISpaceNode* node = effect->GetSpaceNode())
                node->Release();
            else
                effect->Release();
        }
    }

    std::vector<std::string> journal;
    std::vector<RecordingEffect*> made;
    std::vector<std::pair<std::string, ISfxBase*>> cached;
    bool refuse = false;
};

// skin_body.gim's model in a scene; socket 0 ("toe") hangs on the foot.
class TriggerExTest : public ModelTest {
protected:
    void SetUp() override {
        RegisterSkelAnimsData();
        RegisterSkeletalMeshData();
        model = dynamic_cast<ModelSkeletal*>(Create("skin_body.gim"));
        ASSERT_NE(model, nullptr);
        ASSERT_TRUE(scene->AddObject(model));
    }
    void TearDown() override {
        scene.reset();
        ModelTest::TearDown();
        MeshDataMgr::Instance().SetSkeletalFactory(nullptr);
    }

    TriggerEx* Make(uint32_t flags, int16_t socket) {
        return TriggerEx::Create(*model, factory, "fx/hit.sfx", flags, socket);
    }

    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
    ModelSkeletal* model = nullptr;
    RecordingEffectFactory factory;
};

// By socket the effect hangs on the socket with the trigger's bind flags and plays at the model's
// volume; by the model's node and unattached at a socket it goes into the model's scene, placed at the
// node or the socket.
TEST_F(TriggerExTest, SpawnsBySocketByTheNodeAndUnattached) {
    model->SetVolume(0.25f);
    TriggerEx* bySocket = Make(TriggerEx::kSpawn, 0);
    ASSERT_TRUE(bySocket->Spawn());
    ISpaceNode* onSocket = bySocket->GetEffect()->GetSpaceNode();
    ASSERT_NE(onSocket, nullptr);
    EXPECT_EQ(onSocket->GetParent(), model->GetSpaceNode());
    EXPECT_EQ(onSocket->GetInheritFlag(), bySocket->GetBindFlags());
    EXPECT_EQ(factory.made[0]->alphas, (std::vector<float>{1.0f}));
    EXPECT_EQ(factory.made[0]->volumes, (std::vector<float>{0.25f})) << "the model's volume";

    model->GetSpaceNode()->SetPosition(Vector3(4.0f, 5.0f, 6.0f));
    TriggerEx* byNode = Make(TriggerEx::kSpawn, TriggerEx::kModelNode);
    ASSERT_TRUE(byNode->Spawn());
    ISpaceNode* free = byNode->GetEffect()->GetSpaceNode();
    ASSERT_NE(free, nullptr);
    EXPECT_NE(free->GetParent(), model->GetSpaceNode());
    EXPECT_EQ(free->GetScene(), model->GetSpaceNode()->GetScene());
    EXPECT_EQ(free->GetPosition().x, 4.0f);

    TriggerEx* atSocket = Make(TriggerEx::kSpawn | TriggerEx::kDoNotAttach, 1);
    ASSERT_TRUE(atSocket->Spawn());
    Matrix socket;
    ASSERT_TRUE(model->GetSocketMatrix(1, socket, AnimationComponent::kSpaceWorld));
    EXPECT_NEAR(atSocket->GetEffect()->GetSpaceNode()->GetPosition().x, socket.m[3][0], 1e-5f);
    EXPECT_NE(atSocket->GetEffect()->GetSpaceNode()->GetParent(), model->GetSpaceNode());

    // Spawning again restarts the same effect.
    ASSERT_TRUE(bySocket->Spawn());
    EXPECT_EQ(factory.made.size(), 3u);
    for (TriggerEx* trigger : {bySocket, byNode, atSocket})
        trigger->Release();
    EXPECT_EQ(model->GetSpaceNode()->GetChildCount(), 0);
}

// The model's first-person switch reaches the effects on its sockets once it changes, not those it
// places in the scene.
TEST_F(TriggerExTest, TheFirstPersonSwitchReachesTheEffectsOnTheSockets) {
    TriggerEx* bySocket = Make(TriggerEx::kSpawn, 0);
    TriggerEx* byNode = Make(TriggerEx::kSpawn, TriggerEx::kModelNode);
    ASSERT_TRUE(bySocket->Spawn());
    ASSERT_TRUE(byNode->Spawn());
    auto* onSocket = dynamic_cast<SfxBase*>(bySocket->GetEffect());
    auto* free = dynamic_cast<SfxBase*>(byNode->GetEffect());
    ASSERT_NE(onSocket, nullptr);
    ASSERT_NE(free, nullptr);
    onSocket->SetFirstPerson(false);
    free->SetFirstPerson(false);
    model->SetFirstPerson(true);
    EXPECT_TRUE(model->IsFirstPerson());
    EXPECT_TRUE(onSocket->IsFirstPerson());
    EXPECT_FALSE(free->IsFirstPerson());
    // Set again without a change, nothing is passed on.
    onSocket->SetFirstPerson(false);
    model->SetFirstPerson(true);
    EXPECT_FALSE(onSocket->IsFirstPerson());
    model->SetFirstPerson(false);
    EXPECT_FALSE(onSocket->IsFirstPerson());
    for (TriggerEx* trigger : {bySocket, byNode})
        trigger->Release();
}

// A trigger that goes hands its effect to the effect cache, and the next trigger of the file takes it from
// there instead of making one.
TEST_F(TriggerExTest, AnEndingTriggersEffectIsCachedAndTheNextOneTakesIt) {
    TriggerEx* first = Make(TriggerEx::kSpawn, 0);
    ASSERT_TRUE(first->Spawn());
    ISfxBase* effect = first->GetEffect();
    first->Release();
    ASSERT_EQ(factory.cached.size(), 1u);
    EXPECT_EQ(factory.cached[0].second, effect);
    EXPECT_EQ(model->GetSpaceNode()->GetChildCount(), 0) << "the cached effect left the model";
    TriggerEx* second = Make(TriggerEx::kSpawn, 0);
    ASSERT_TRUE(second->Spawn());
    EXPECT_EQ(second->GetEffect(), effect);
    EXPECT_EQ(factory.made.size(), 1u) << "made once";
    EXPECT_TRUE(factory.cached.empty());
    EXPECT_EQ(effect->GetSpaceNode()->GetParent(), model->GetSpaceNode());
    second->Release();
}

// Nothing spawns for a sound, without the spawn flag or from a refused effect.
TEST_F(TriggerExTest, SoundsAndRefusalsSpawnNothing) {
    for (uint32_t flags : {TriggerEx::kSound | TriggerEx::kSpawn, TriggerEx::kPlayOnce}) {
        TriggerEx* trigger = Make(flags, 0);
        EXPECT_FALSE(trigger->Spawn());
        EXPECT_EQ(trigger->GetEffect(), nullptr);
        trigger->Release();
    }
    factory.refuse = true;
    TriggerEx* refused = Make(TriggerEx::kSpawn, 0);
    EXPECT_FALSE(refused->Spawn());
    refused->Release();
    EXPECT_TRUE(factory.made.empty());
}

// The fade: alpha 1 on the first step, 0 on the eighth, shut down on the ninth, which ends it.
TEST_F(TriggerExTest, FadingOutTakesEightStepsAndShutsDownOnTheNinth) {
    TriggerEx* trigger = Make(TriggerEx::kSpawn | TriggerEx::kFadeOutStop, 0);
    ASSERT_TRUE(trigger->Spawn());
    RecordingEffect* effect = factory.made[0];
    EXPECT_TRUE(trigger->Fade());
    trigger->Stop();
    EXPECT_EQ(trigger->GetFadeStep(), 0);
    effect->alphas.clear();
    for (int step = 1; step <= 8; ++step)
        EXPECT_TRUE(trigger->Fade()) << step;
    ASSERT_EQ(effect->alphas.size(), 8u);
    EXPECT_FLOAT_EQ(effect->alphas.front(), 1.0f);
    EXPECT_FLOAT_EQ(effect->alphas[3], 1.0f - 3.0f / 7.0f);
    EXPECT_FLOAT_EQ(effect->alphas.back(), 0.0f);
    EXPECT_FALSE(trigger->Fade());
    EXPECT_EQ(effect->journal.back(), "shutdown");
    EXPECT_FALSE(trigger->Fade());
    trigger->Release();
}

// Stopping: a smooth stop lets an effect end by itself, but a looping one is shut down with the
// warning; an automatic stop leaves it alone and a plain one shuts it down.
TEST_F(TriggerExTest, StoppingFollowsTheFlags) {
    struct Case {
        uint32_t flags;
        bool loop;
        const char* last;
    };
    for (const Case& c :
         {Case{TriggerEx::kSmoothStop, false, "state 2"}, Case{TriggerEx::kSmoothStop, true, "shutdown"},
          Case{TriggerEx::kAutoStop, false, "restart"}, Case{0, false, "shutdown"}}) {
        factory.journal.clear();
        TriggerEx* trigger = Make(TriggerEx::kSpawn | c.flags, 0);
        ASSERT_TRUE(trigger->Spawn());
        static_cast<RecordingEffect*>(trigger->GetEffect())->loop = c.loop;
        trigger->Stop();
        EXPECT_EQ(factory.journal.back(), c.last) << c.flags << " " << c.loop;
        trigger->Release();
    }
    EXPECT_TRUE(files.log.Contains("Can not use TRIGGER_SMOOTH_STOP for sfx trigger which is looping!"));
}

// Counted: the last release destroys the trigger and its effect; a node that lets the effect go
// makes the trigger forget it.
TEST_F(TriggerExTest, ReleasesAndDetaches) {
    const size_t before = TriggerEx::GetPooledCount();
    TriggerEx* trigger = Make(TriggerEx::kSpawn, 0);
    ASSERT_TRUE(trigger->Spawn());
    trigger->AddRef();
    trigger->Release();
    EXPECT_EQ(TriggerEx::GetPooledCount(), before + 1);
    trigger->GetEffect()->GetSpaceNode()->DetachObject();
    EXPECT_EQ(trigger->GetEffect(), nullptr);
    factory.made[0]->Release();
    trigger->Release();
    EXPECT_EQ(TriggerEx::GetPooledCount(), before);
    EXPECT_FALSE(files.log.Contains("TriggerEx::Release: Invalid reference count, fatal internal error!"));
}

}  // namespace
}  // namespace zubo::world::testing
