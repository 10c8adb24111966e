/*
 * Checks the forces that push particles, first the arithmetic of one ForcePush on its own, then
 * magnets and vortices inside a group built from text. In a group, a force links itself to the
 * emitters it names; an emitter collects the pushes with TakeForcePushes and applies them in
 * StepParticles. The link is known on both sides, so the tests release either end first and look
 * at the other. A force pushes only while it is active, and its curves are read in UpdateFrame.
 */
#include "engine/world/effects/particle_force.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/world/effects/emitter.h"
#include "engine/world/effects/sfx_kind_registry.h"
#include "particle_force_expectations.inc"
#include "tests/engine/world/sfx_test_support.h"

namespace zubo::world {
namespace {

using testing::SfxStage;

TEST(ParticleForcePushTest, PushesAsNumpyComputesThem) {
    // The cases come from the included table. A fresh ForcePush is filled for each one, so no
    // field carries over, and the trace names the case that failed.
    for (const ForceCase& c : kForceCases) {
        SCOPED_TRACE(c.name);
        ForcePush push;
        push.kind = c.kind == 0 ? ForcePush::kMagnet : ForcePush::kVortex;
        push.strength = c.strength;
        push.radial = c.radial;
        push.rangeType = c.rangeType;
        push.range = c.range;
        push.position = {c.force[0], c.force[1], c.force[2]};
        const Vector3 got = push.VelocityChange({c.particle[0], c.particle[1], c.particle[2]});
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], c.change[i], 1e-5f) << i;
    }
}

class ParticleForceTest : public ::testing::Test {
protected:
    // A group of 4 s whose members the text gives; the program's kinds make them, but for the
    // stage's lingering kind.
    SfxBase& Build(const std::string& members) {
        // The program's creators are registered first, so that they cannot put their own kind 6
        // back over the lingering one.
        RegisterSfxCreators();
        RegisterSfxKind(6, [] { return static_cast<SfxBase*>(new testing::LingeringFx); });
        EXPECT_TRUE(stage.Build(("<Effect FxLifeSpan=\"4\">" + members + "</Effect>").c_str()));
        stage.group->RefreshTransforms();
        // The result is dereferenced unchecked, so the members' text must contain one named
        // "force".
        return *stage.group->FindSubFx("force");
    }
    // The name must exist in the group. The cast to a reference throws std::bad_cast when the
    // member is no emitter, which fails the test at once.
    Emitter& EmitterNamed(const char* name) { return dynamic_cast<Emitter&>(*stage.group->FindSubFx(name)); }

    SfxStage stage;
};

// Three candidates for a link: an ordinary emitter, one that TrackActionType 1 keeps in its local
// space, and a member that is no emitter at all.
constexpr const char* kEmitters =
    "<ParticleSystem Name=\"sparks\" FxLifeSpan=\"4\" ParticlesPerSecond=\"10\" MaxSpriteLifespan=\"2\"/>"
    "<ParticleSystem Name=\"local\" FxLifeSpan=\"4\" TrackActionType=\"1\" ParticlesPerSecond=\"10\"/>"
    "<Lingering Name=\"lingering\"/>";

TEST_F(ParticleForceTest, ALinkJoinsNamedEmittersOutsideTheirLocalSpaceOnly) {
    auto& magnet = dynamic_cast<ParticleForceMagnet&>(
        Build(std::string(kEmitters) +
              "<PForceMagnet Name=\"force\" FxLifeSpan=\"4\" AffectEmitters=\"sparks,local,,lingering,missing,sparks\" "
              "PosOffset=\"1,2,3\"><StrengthFrame><Key Time=\"0\" Value=\"2\"/><Key Time=\"1\" Value=\"6\"/>"
              "</StrengthFrame></PForceMagnet>"));
    EXPECT_EQ(magnet.GetSfxType(), 22);
    // The list keeps the names as written, duplicates and unknown ones included, and drops just
    // the empty entry between the two commas. Sorting out what can be linked happens later: five
    // names end in one link.
    EXPECT_EQ(magnet.GetEmitterNames(),
              (std::vector<std::string>{"sparks", "local", "lingering", "missing", "sparks"}));
    EXPECT_EQ(magnet.GetLinkedCount(), 1u) << "a name that comes twice links once";
    EXPECT_EQ(EmitterNamed("sparks").GetForceCount(), 1u);
    EXPECT_EQ(EmitterNamed("local").GetForceCount(), 0u) << "an emitter in its local space never gets the force";

    Emitter& sparks = EmitterNamed("sparks");
    ForcePush push;
    EXPECT_FALSE(magnet.MakePush(sparks, push)) << "before its start the force pushes nothing";
    magnet.SetActive(true);
    // 1 s of a 4 s life is the fraction 0.25, so the strength is 2 + 0.25 x 4 = 3.
    stage.group->SetCurTimeDirectly(1.0f);
    magnet.UpdateFrame();
    EXPECT_FLOAT_EQ(magnet.GetStrength(), 3.0f) << "the curve at a quarter of the life";
    ASSERT_TRUE(magnet.MakePush(sparks, push));
    EXPECT_EQ(push.position, (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(push.kind, ForcePush::kMagnet);
    // Refused although the force is active, because this emitter was not linked.
    EXPECT_FALSE(magnet.MakePush(EmitterNamed("local"), push));

    // The emitter's step adds the push once, whatever the step's length.
    ASSERT_GT(sparks.capacity, 0);
    Emitter::Particle& particle = *sparks.particles[0];
    // The qualified call runs Emitter's own version whatever class the emitter has. The particle
    // rests at z = 7, straight above the magnet at (1, 2, 3), so the pull has a z part and nothing
    // else.
    sparks.Emitter::InitParticle(particle, {1.0f, 2.0f, 7.0f}, {}, 0.0f);
    // Long enough that the two steps of 0.5 s cannot end the particle.
    particle.lifespan = 10.0f;
    sparks.liveCount = 1;
    // The pushes have to be collected before the step that applies them. The change is the full
    // strength, -3 in z, and not the -1.5 that scaling by the half second would give.
    sparks.TakeForcePushes();
    sparks.StepParticles(0.5f);
    EXPECT_NEAR(particle.velocity.z, -3.0f, 1e-5f);
    EXPECT_NEAR(particle.velocity.x, 0.0f, 1e-6f);

    magnet.Shutdown(true);
    EXPECT_FALSE(magnet.MakePush(sparks, push)) << "a shut-down force pushes nothing, linked or not";
    // Collected again so that the pushes of the earlier step are replaced; with none left, the
    // next step must not change the velocity.
    sparks.TakeForcePushes();
    const Vector3 before = particle.velocity;
    sparks.StepParticles(0.5f);
    EXPECT_EQ(particle.velocity, before);
}

TEST_F(ParticleForceTest, AVortexReadsBothCurvesAndLeavesItsEmittersWhenItGoes) {
    auto& vortex = dynamic_cast<ParticleForceVortex&>(
        Build(std::string(kEmitters) +
              "<PForceVortex Name=\"force\" FxLifeSpan=\"4\" AffectEmitters=\"sparks\" AffectRangeType=\"2\" "
              "AffectRange=\"50\"><VortexForce><Key Time=\"0\" Value=\"1\"/><Key Time=\"1\" Value=\"5\"/></VortexForce>"
              "<RadialForce><Key Time=\"0\" Value=\"-2\"/></RadialForce></PForceVortex>"));
    EXPECT_EQ(vortex.GetSfxType(), 23);
    vortex.SetActive(true);
    // 2 s of 4 s is the fraction 0.5, so the vortex force is 1 + 0.5 x 4 = 3. The radial curve has
    // a single key and gives -2 at any time.
    stage.group->SetCurTimeDirectly(2.0f);
    vortex.UpdateFrame();
    EXPECT_FLOAT_EQ(vortex.GetVortex(), 3.0f);
    EXPECT_FLOAT_EQ(vortex.GetRadial(), -2.0f);
    ForcePush push;
    ASSERT_TRUE(vortex.MakePush(EmitterNamed("sparks"), push));
    EXPECT_EQ(push.kind, ForcePush::kVortex);
    EXPECT_EQ(push.rangeType, 2u);
    EXPECT_EQ(push.range, 50.0f);
    EXPECT_GT(vortex.GetMemSize(), 0u);

    // The force takes itself out of the emitter's list, or the emitter would go on asking a force
    // that has gone.
    vortex.ReleaseResources();
    EXPECT_EQ(EmitterNamed("sparks").GetForceCount(), 0u);
}

TEST_F(ParticleForceTest, AnEmitterThatGoesFirstLeavesNoPointerInTheForce) {
    auto& magnet = dynamic_cast<ParticleForceMagnet&>(
        Build(std::string(kEmitters) + "<PForceMagnet Name=\"force\" AffectEmitters=\"sparks\"/>"));
    ASSERT_EQ(magnet.GetLinkedCount(), 1u);
    // The opposite order to the vortex test: here the emitter goes first and the force has to drop
    // its link.
    EmitterNamed("sparks").ReleaseResources();
    EXPECT_EQ(magnet.GetLinkedCount(), 0u);
}

}  // namespace
}  // namespace zubo::world
