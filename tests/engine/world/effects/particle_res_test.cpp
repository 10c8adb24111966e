/*
 * Drives ParticleRes, an emitter whose particle slots carry whole effects made from a .sfx file,
 * from its set-up through a particle's birth and death to its release. The fixture fills one
 * description, Make turns it into an object on its own node, and Spawn brings particles to life by
 * hand, so no test waits for emission. Results are read from the carried effects and from a count
 * shared by all ParticleRes objects. Because that count, the factory and the data manager outlive
 * a test, tests release their resources and the destructor empties the two singletons.
 */
#include "engine/world/effects/particle_res.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/effects/sfx_kind_registry.h"
#include "engine/world/space/space_node.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/engine/world/sfx/sfx_files_folder.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

class ParticleResTest : public ::testing::Test {
protected:
    ParticleResTest() {
        RegisterSfxCreators();
        // A fixed seed keeps whatever the group draws at random the same from run to run.
        group->random.SetSeed(3);
        folder.Write("fx/spark.sfx", "<Effect Name=\"root\"><Dummy Name=\"a\"/></Effect>");
        std::strcpy(data.sfxName, "fx/spark.sfx");
        // Rate times longest life gives the slot count the tests rely on: 2 a second x 2 s = 4.
        data.particlesPerSecond = 2.0f;
        data.minSpriteLifespan = data.maxSpriteLifespan = 2.0f;
        data.emissionLifeSpan = 100.0f;
    }
    ~ParticleResTest() override {
        for (SpaceNode* node : nodes)
            node->Release();
        group->Release();
        SfxFactory::Instance().DestroyAll();
        SfxDataMgr::Instance().DeleteAll();
    }
    // An object on a node of its own, initialised from the description.
    ParticleRes* Make(bool* made = nullptr) {
        // The object joins its node before InitFromData, since the carried effects become children
        // of that node. It is returned even when initialisation fails, so the failing cases can
        // release it too. Callers don't release the pointer itself; the destructor releases the
        // nodes.
        ParticleRes* effect = ParticleRes::Create();
        effect->SetGroup(group);
        nodes.push_back(SpaceNode::Create("carrier"));
        nodes.back()->AttachObject(effect);
        const bool ok = effect->InitFromData(&data, 0);
        if (made != nullptr)
            *made = ok;
        return effect;
    }
    // Takes the slot at liveCount and raises the count, with no check against capacity, so a test
    // may spawn no more particles than there are slots. The lifespan is set after InitParticle so
    // that 1 s stands whatever the description gives.
    Emitter::Particle& Spawn(ParticleRes& effect, const Vector3& position, const Vector3& velocity) {
        Emitter::Particle& particle = *effect.particles[static_cast<size_t>(effect.liveCount++)];
        effect.InitParticle(particle, position, velocity, 0.0f);
        particle.lifespan = 1.0f;
        return particle;
    }

    testing::RecordingSfxSettings settings;
    testing::SfxFilesFolder folder;
    // Refers into folder, which must therefore be declared first.
    zubo::testing::RecordingLog& log = folder.files.log;
    FxGroup* group = FxGroup::Create();
    ParticleResData data;
    std::vector<SpaceNode*> nodes;
};

TEST_F(ParticleResTest, TheCarriedFileMustBeNamedAndEndInSfx) {
    struct Case {
        const char* name;
        bool made;
        const char* message;
    };
    // This file exists, so the upper-case case can only pass if the postfix check ignores letter
    // case.
    folder.Write("fx/upper.SFX", "<Effect Name=\"root\"><Dummy Name=\"a\"/></Effect>");
    // The third name contains .sfx but does not end in it. The last passes the name check and
    // fails later, because no such file was written.
    const Case cases[] = {{"", false, "Paraticle's res name is empty!"},
                          {"fx/spark", false, "a .sfx postfix required!"},
                          {"fx/spark.sfx.xml", false, "a .sfx postfix required!"},
                          {"fx/upper.SFX", true, nullptr},
                          {"fx/none.sfx", false, "ParticleRes Created failed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, or a message left by an earlier one could satisfy the check.
        log.Clear();
        std::strcpy(data.sfxName, c.name);
        bool made = false;
        ParticleRes* effect = Make(&made);
        EXPECT_EQ(made, c.made);
        if (c.message != nullptr) {
            EXPECT_TRUE(log.Contains(c.message));
        }
        effect->ReleaseResources();
    }
    EXPECT_EQ(ParticleRes::GetEffectCount(), 0);
}

TEST_F(ParticleResTest, EverySlotCarriesAHiddenShutEffectOnTheNode) {
    ParticleRes* effect = Make();
    ASSERT_EQ(effect->capacity, 4);
    ASSERT_EQ(effect->GetCarried().size(), 4u);
    EXPECT_EQ(nodes.back()->GetChildCount(), 4);
    EXPECT_EQ(ParticleRes::GetEffectCount(), 4);
    for (const ParticleRes::Carried& slot : effect->GetCarried()) {
        ASSERT_NE(slot.effect, nullptr);
        EXPECT_FALSE(slot.effect->IsVisible());
        // The effects are made at initialisation and wait shut down, so a birth only has to show
        // one.
        EXPECT_EQ(slot.effect->GetState(), ISfxBase::kShutdown);
    }
    effect->ReleaseResources();
    EXPECT_EQ(ParticleRes::GetEffectCount(), 0);
    EXPECT_EQ(nodes.back()->GetChildCount(), 0);
    // A repeated release must not lower the shared count again.
    effect->ReleaseResources();
    EXPECT_EQ(ParticleRes::GetEffectCount(), 0) << "never below nothing";
}

TEST_F(ParticleResTest, ABornParticleShowsItsEffectWhereItIsAndItsDeathHidesIt) {
    data.minScale = data.maxScale = 2.0f;
    ParticleRes* effect = Make();
    Emitter::Particle& particle = Spawn(*effect, {1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f});
    const ParticleRes::Carried& slot = effect->GetCarried()[0];
    ASSERT_NE(slot.effect, nullptr);
    EXPECT_TRUE(slot.effect->IsVisible());
    EXPECT_EQ(slot.effect->GetState(), ISfxBase::kActive);
    EXPECT_EQ(slot.effect->GetSpaceNode()->GetWorldPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(slot.effect->GetSpaceNode()->GetWorldScale().y, 2.0f);
    particle.position = {4.0f, 5.0f, 6.0f};
    effect->SetState(ISfxBase::kActive);
    effect->UpdateFrame();
    EXPECT_EQ(slot.effect->GetSpaceNode()->GetWorldPosition().z, 6.0f) << "the effect follows its particle";
    // Called directly, so the particle's 1 s lifespan plays no part.
    effect->OnParticleDead(particle);
    EXPECT_FALSE(slot.effect->IsVisible());
    EXPECT_EQ(slot.effect->GetState(), ISfxBase::kShutdown);

    // Along the motion: the effect's forward axis is the particle's velocity.
    data.alongMoveDir = true;
    ParticleRes* along = Make();
    Spawn(*along, {}, {0.0f, 3.0f, 0.0f});
    // Row 2 is the forward axis. The velocity (0, 3, 0) has length 3 and normalises to (0, 1, 0),
    // hence the expected y of 1.
    const math3d::Matrix3& rotation = along->GetCarried()[0].effect->GetSpaceNode()->GetWorldRotation();
    EXPECT_NEAR(rotation.GetRow(2).y, 1.0f, 1e-5f);
    effect->ReleaseResources();
    along->ReleaseResources();
}

TEST_F(ParticleResTest, ShutdownAndRestartHideTheEffectsButShuttingDownLetsThemPlay) {
    ParticleRes* effect = Make();
    Spawn(*effect, {}, {});
    SfxBase* carried = effect->GetCarried()[0].effect;
    effect->SetState(ISfxBase::kShuttingDown);
    effect->Shutdown(false);
    EXPECT_EQ(effect->GetState(), ISfxBase::kShuttingDown) << "a second stop of a shutting-down emitter does nothing";
    EXPECT_TRUE(carried->IsVisible());
    effect->Shutdown(true);
    EXPECT_FALSE(carried->IsVisible()) << "the emitter's direct shutdown closes it";
    // These two land in slots 0 and 1 only because the direct shutdown emptied the emitter. Had
    // the first particle still counted, index 2 would be living and the null check below would
    // fail.
    Spawn(*effect, {}, {});
    Spawn(*effect, {}, {});
    EXPECT_TRUE(effect->GetCarried()[1].effect->IsVisible());
    EXPECT_EQ(effect->GetParticleRes(1), effect->GetCarried()[1].effect);
    EXPECT_EQ(effect->GetParticleRes(2), nullptr) << "past the living particles";
    effect->Restart();
    EXPECT_EQ(effect->liveCount, 0);
    EXPECT_FALSE(effect->GetCarried()[1].effect->IsVisible());
    // No particle lives after the restart, yet the alpha still reaches the hidden effect in slot
    // 0.
    effect->SetAlphaPercent(0.25f);
    EXPECT_EQ(carried->GetAlphaPercent(), 0.25f);
    effect->ReleaseResources();
}

// Two objects of 600 slots: the second stops at the limit, and the warning with one cost line an
// object comes once.
TEST_F(ParticleResTest, TheLimitStopsMakingEffectsAndIsReportedOnce) {
    // 300 a second x 2 s = 600 slots an object. The first takes 600 of the 1000 allowed and leaves
    // 400 for the second.
    data.particlesPerSecond = 300.0f;
    ParticleRes* first = Make();
    EXPECT_FALSE(ParticleRes::IsOverLimit());
    bool made = false;
    ParticleRes* second = Make(&made);
    // Running into the limit is not a failure: the object is made with its later slots empty.
    EXPECT_TRUE(made);
    EXPECT_EQ(ParticleRes::GetEffectCount(), ParticleRes::kEffectLimit);
    EXPECT_EQ(log.Count("Particle sfx reach limit: current 1000, max 1000"), 1u);
    EXPECT_TRUE(log.Contains("fx/spark.sfx, cost 400 sfx"));
    EXPECT_TRUE(log.Contains("fx/spark.sfx, cost 600 sfx"));
    EXPECT_EQ(second->GetCarried()[400].effect, nullptr) << "slots beyond the limit carry none";
    Spawn(*second, {}, {});
    log.Clear();
    // True at exactly 1000, and asking again does not repeat the report.
    EXPECT_TRUE(ParticleRes::IsOverLimit());
    EXPECT_FALSE(log.Contains("reach limit"));
    second->ReleaseResources();
    // The second gives back the 400 effects it made, not its 600 slots: 1000 - 400 = 600.
    EXPECT_EQ(ParticleRes::GetEffectCount(), 600);
    first->ReleaseResources();
    EXPECT_EQ(ParticleRes::GetEffectCount(), 0);
}

TEST_F(ParticleResTest, AFileThatCarriesItselfIsRefused) {
    folder.Write("fx/self.sfx",
                 "<Effect Name=\"root\"><ParticleRes Name=\"p\" SfxName=\"fx/self.sfx\" ParticlesPerSecond=\"1\"/>"
                 "</Effect>");
    folder.Write("fx/ping.sfx",
                 "<Effect Name=\"root\"><ParticleRes Name=\"p\" SfxName=\"fx/pong.sfx\" ParticlesPerSecond=\"1\"/>"
                 "</Effect>");
    // Closes a loop of two files, naming the first in other letter case, so the refusal must not
    // depend on the exact spelling of the path.
    folder.Write("fx/pong.sfx",
                 "<Effect Name=\"root\"><ParticleRes Name=\"p\" SfxName=\"FX/Ping.sfx\" ParticlesPerSecond=\"1\"/>"
                 "</Effect>");
    folder.Write("fx/outer.sfx",
                 "<Effect Name=\"root\"><ParticleRes Name=\"p\" SfxName=\"fx/spark.sfx\" ParticlesPerSecond=\"1\" "
                 "EmissionLifeSpan=\"10\" FxLifeSpan=\"10\"/>"
                 "</Effect>");
    for (const char* name : {"fx/self.sfx", "fx/ping.sfx"}) {
        SCOPED_TRACE(name);
        log.Clear();
        // The whole outer effect is refused, not just the particle element inside it.
        EXPECT_EQ(SfxFactory::Instance().CreateSfx(name, false, 0), nullptr);
        EXPECT_TRUE(log.Contains("carries its own file"));
    }
    EXPECT_EQ(ParticleRes::GetEffectCount(), 0);
    // Not released here; the destructor's DestroyAll clears it.
    SfxBase* outer = SfxFactory::Instance().CreateSfx("fx/outer.sfx", false, 0);
    ASSERT_NE(outer, nullptr) << "an effect that carries another file is made";
    EXPECT_EQ(ParticleRes::GetEffectCount(), 1);
}

}  // namespace
}  // namespace zubo::world
