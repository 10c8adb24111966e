/*
 * Replays emitters from a fixed random seed and compares each surviving particle with tabled
 * values, then pins single rules of emission, lifetime and removal on small systems. In the seeded
 * run Configure copies a case's settings into a ProbedSystem, whose override records the drawn
 * positions while update steps the emitter. The later tests load property lists through a search
 * path that their fixture adds, and check the fields, textures and refusals that result. Random
 * numbers are reseeded after the set-up and before the first step of each case, so the cases do
 * not depend on their order.
 */
#include "engine/mirel2d/mirel/nodes/particle_system.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/mirel2d/mirel/base/random.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/engine/mirel2d/mirel/nodes/particle_fixtures.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace mirel2d {
namespace {

// Everything is a float, the count and the flags too: the seeded test casts total and yFlipped to
// int32_t, and Configure takes any rotationIsDir other than 0 as true.
struct ParticleConfig {
    float total, rate, duration, life, lifeVar;
    float source[2], posVar[2];
    float startColor[4], startColorVar[4], endColor[4], endColorVar[4];
    float startSize, startSizeVar, endSize, endSizeVar;
    float startSpin, startSpinVar, endSpin, endSpinVar;
    float angle, angleVar;
    float gravity[2];
    float speed, speedVar, radialAccel, radialAccelVar, tangentialAccel, tangentialAccelVar;
    float rotationIsDir;
    float startRadius, startRadiusVar, endRadius, endRadiusVar, rotatePerSecond, rotatePerSecondVar;
    float yFlipped;
};

// pos, drawn position, colour, size, rotation, time to live.
using ParticleRow = std::array<float, 11>;

// The mode and the position type are raw numbers that Configure casts to the system's enums, so
// renumbering those enums changes what a case means.
struct ParticleCase {
    const char* name;
    int32_t mode;
    int32_t positionType;
    ParticleConfig config;
    // Particles alive after the last step, in the order of the system's array. Row i is compared
    // with particle i, so another way of closing the gap of a dead particle fails the test even if
    // the same ones survive.
    std::vector<ParticleRow> live;
};

#include "particle_expectations.inc"

using particletest::kParticleLists;
using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;

// Sees the y flip the files set and the positions the quads would get.
class ProbedSystem : public ParticleSystem {
public:
    // The count is the capacity. EXPECT_TRUE does not stop the test, so a system whose
    // initialisation failed is still returned. The autorelease pool takes over the first
    // reference, and callers must not release it.
    static ProbedSystem* make(int32_t count) {
        auto* system = new ProbedSystem();
        EXPECT_TRUE(system->initWithParticleCount(count));
        system->autorelease();
        return system;
    }
    // Configure works on the base class and does not carry the flip over, so the seeded test calls
    // this after it.
    void setYFlipped(int32_t value) { yCoordFlipped = value; }
    // Replaces the base method without calling it, so no quad is filled. Entries pile up in call
    // order until the test clears them.
    void writeParticleQuad(Particle* particle, const Vec2& newPosition) override {
        written.push_back({particle->timeToLive, newPosition});
    }
    struct Written {
        float timeToLive;
        Vec2 position;
    };
    std::vector<Written> written;
};

Color4F Color(const float* c) {
    Color4F color;
    color.r = c[0];
    color.g = c[1];
    color.b = c[2];
    color.a = c[3];
    return color;
}

// Gravity and radius settings are both applied whatever the mode, so the setters have to accept
// values of the mode that is not chosen. The count is missing here because it is already needed
// when the system is made.
void Configure(ParticleSystem* s, const ParticleCase& c) {
    const ParticleConfig& k = c.config;
    s->setEmitterMode(static_cast<ParticleSystem::Mode>(c.mode));
    s->setPositionType(static_cast<ParticleSystem::PositionType>(c.positionType));
    s->setEmissionRate(k.rate);
    s->setDuration(k.duration);
    s->setLife(k.life);
    s->setLifeVar(k.lifeVar);
    s->setSourcePosition(Vec2(k.source[0], k.source[1]));
    s->setPosVar(Vec2(k.posVar[0], k.posVar[1]));
    s->setStartColor(Color(k.startColor));
    s->setStartColorVar(Color(k.startColorVar));
    s->setEndColor(Color(k.endColor));
    s->setEndColorVar(Color(k.endColorVar));
    s->setStartSize(k.startSize);
    s->setStartSizeVar(k.startSizeVar);
    s->setEndSize(k.endSize);
    s->setEndSizeVar(k.endSizeVar);
    s->setStartSpin(k.startSpin);
    s->setStartSpinVar(k.startSpinVar);
    s->setEndSpin(k.endSpin);
    s->setEndSpinVar(k.endSpinVar);
    s->setAngle(k.angle);
    s->setAngleVar(k.angleVar);
    s->setGravity(Vec2(k.gravity[0], k.gravity[1]));
    s->setSpeed(k.speed);
    s->setSpeedVar(k.speedVar);
    s->setRadialAccel(k.radialAccel);
    s->setRadialAccelVar(k.radialAccelVar);
    s->setTangentialAccel(k.tangentialAccel);
    s->setTangentialAccelVar(k.tangentialAccelVar);
    s->setRotationIsDir(k.rotationIsDir != 0.0f);
    s->setStartRadius(k.startRadius);
    s->setStartRadiusVar(k.startRadiusVar);
    s->setEndRadius(k.endRadius);
    s->setEndRadiusVar(k.endRadiusVar);
    s->setRotatePerSecond(k.rotatePerSecond);
    s->setRotatePerSecondVar(k.rotatePerSecondVar);
}

// Float rounding of cos and sin may differ from numpy's by an ulp, which the steps carry on.
void ExpectClose(float actual, float expected, const char* what, size_t index) {
    // The tolerance is absolute up to a magnitude of 1 and relative above it: an expected 0.5
    // allows 0.0002, an expected 300 allows 0.06.
    EXPECT_NEAR(actual, expected, 2e-4f * std::max(1.0f, std::fabs(expected))) << what << " of particle " << index;
}

class MirelParticleSystemTest : public ::testing::Test {
protected:
    // GoogleTest calls this before it destroys the fixture, so scope still exists here.
    void TearDown() override { particletest::ForgetParticleState(); }
    DrawingScope scope;
};

TEST_F(MirelParticleSystemTest, SeededRunsEqualTheNumpyTranscription) {
    for (const ParticleCase* c : kParticleCases) {
        SCOPED_TRACE(c->name);
        ProbedSystem* system = ProbedSystem::make(static_cast<int32_t>(c->config.total));
        Configure(system, *c);
        system->setYFlipped(static_cast<int32_t>(c->config.yFlipped));
        system->setPosition(kParticleStart[0], kParticleStart[1]);
        // The expected rows for position type 0 belong to a scaled system; the other types run
        // without this call.
        if (c->positionType == 0) {
            system->setScale(kParticleFreeScale);
        }
        // The rows hold only for this sequence of random numbers. One more draw in the particle
        // set-up, or two draws swapped, shifts the values that follow.
        srand(kParticleSeed);
        for (int32_t step = 0; step < kParticleSteps; ++step) {
            // The move comes before the update of the same step, so that step already runs at the
            // new position.
            if (step == kParticleMoveStep) {
                system->setPosition(kParticleMoved[0], kParticleMoved[1]);
            }
            // Cleared before each update, so after the loop only the positions of the last step
            // are left.
            system->written.clear();
            system->update(kParticleDt);
        }
        ASSERT_EQ(static_cast<size_t>(system->getParticleCount()), c->live.size());
        // One recorded quad for each live particle, which also makes the shared index i below
        // valid for both lists. A mismatch ends the whole test, including the cases still to come.
        ASSERT_EQ(system->written.size(), c->live.size());
        for (size_t i = 0; i < c->live.size(); ++i) {
            const Particle& p = system->getParticles()[i];
            const ParticleRow& e = c->live[i];
            ExpectClose(p.pos.x, e[0], "x", i);
            ExpectClose(p.pos.y, e[1], "y", i);
            ExpectClose(system->written[i].position.x, e[2], "drawn x", i);
            ExpectClose(system->written[i].position.y, e[3], "drawn y", i);
            ExpectClose(p.color.r, e[4], "red", i);
            ExpectClose(p.color.g, e[5], "green", i);
            ExpectClose(p.color.b, e[6], "blue", i);
            ExpectClose(p.color.a, e[7], "alpha", i);
            ExpectClose(p.size, e[8], "size", i);
            ExpectClose(p.rotation, e[9], "rotation", i);
            ExpectClose(p.timeToLive, e[10], "time to live", i);
        }
    }
}

// At 10 per second a particle is due every 0.1 s: 0.35 s pays for three and leaves 0.05 s in the
// counter for the next update. A life of 5 s keeps all three alive for the count.
TEST_F(MirelParticleSystemTest, RateTenForAThirdOfASecondAddsThreeAndKeepsTheRest) {
    ProbedSystem* system = ProbedSystem::make(50);
    system->setLife(5.0f);
    system->setEmissionRate(10.0f);
    system->setDuration(-1.0f);
    system->update(0.35f);
    EXPECT_EQ(system->getParticleCount(), 3);
    EXPECT_NEAR(system->getEmitCounter(), 0.05f, 1e-6f);
}

// The life is never set. At 10 per second 0.15 s is enough for one particle, and it is gone before
// the same update ends, without reaching writeParticleQuad.
TEST_F(MirelParticleSystemTest, AParticleWithoutLifeIsRemovedUnseen) {
    ProbedSystem* system = ProbedSystem::make(5);
    system->setEmissionRate(10.0f);
    system->update(0.15f);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_TRUE(system->written.empty());
}

// An end value of -1 means "same as the start", and its variance must then be ignored: the 50 and
// the 9 set here would otherwise give a size or radius that changes over time.
TEST_F(MirelParticleSystemTest, EndSizeAndEndRadiusMinusOneKeepTheStartValues) {
    struct Case {
        ParticleSystem::Mode mode;
        float variance;
    };
    for (const Case& c : {Case{ParticleSystem::Mode::GRAVITY, 3.0f}, Case{ParticleSystem::Mode::RADIUS, 3.0f}}) {
        ProbedSystem* system = ProbedSystem::make(4);
        system->setEmitterMode(c.mode);
        system->setLife(10.0f);
        system->setEmissionRate(100.0f);
        system->setStartSize(12.0f);
        system->setStartSizeVar(c.variance);
        system->setEndSize(-1.0f);
        system->setEndSizeVar(50.0f);
        system->setStartRadius(30.0f);
        system->setEndRadius(-1.0f);
        system->setEndRadiusVar(9.0f);
        system->setRotatePerSecond(45.0f);
        system->update(0.05f);
        ASSERT_GT(system->getParticleCount(), 0);
        // A copy, because update changes the array in place and a reference would compare the
        // particle with itself. The start size varies by 3 around 12, so this particle is the
        // measure and not the 12.
        const Particle first = system->getParticles()[0];
        // Twenty steps of 0.1 s make 2 s, well below the life of 10 s, so slot 0 still holds the
        // same particle.
        for (int32_t i = 0; i < 20; ++i) {
            system->update(0.1f);
        }
        const Particle& later = system->getParticles()[0];
        // Exact equality works because a change of exactly 0 is added in each step.
        EXPECT_EQ(later.size, first.size);
        EXPECT_EQ(later.deltaSize, 0.0f);
        if (c.mode == ParticleSystem::Mode::RADIUS) {
            EXPECT_EQ(later.radius, first.radius);
            EXPECT_EQ(later.deltaRadius, 0.0f);
        }
    }
}

// A duration of -1 never ends: 100 updates of 0.2 s leave the system active after 20 s.
TEST_F(MirelParticleSystemTest, DurationStopsAfterTheUpdateThatPassesIt) {
    ProbedSystem* forever = ProbedSystem::make(10);
    forever->setEmissionRate(1.0f);
    forever->setLife(1.0f);
    forever->setDuration(-1.0f);
    for (int32_t i = 0; i < 100; ++i) {
        forever->update(0.2f);
    }
    EXPECT_TRUE(forever->isActive());

    ProbedSystem* half = ProbedSystem::make(10);
    half->setEmissionRate(1.0f);
    half->setLife(1.0f);
    half->setDuration(0.5f);
    // Quarters are exact in binary, so two of them reach precisely 0.5. Reaching the duration is
    // not yet passing it; the 0.01 that follows is.
    half->update(0.25f);
    half->update(0.25f);
    EXPECT_TRUE(half->isActive());
    half->update(0.01f);
    EXPECT_FALSE(half->isActive());
    // About 0.51 s have run, but stopping sets the elapsed time to the duration and empties the
    // emission counter.
    EXPECT_EQ(half->getElapsed(), 0.5f);
    EXPECT_EQ(half->getEmitCounter(), 0.0f);
}

// Removal waits until emission has stopped and the last particle is dead. The particle ages in the
// update that emits it, so its 0.3 s shrink to 0.15, then 0.05, then below zero in the third
// update.
TEST_F(MirelParticleSystemTest, AutoRemovalLeavesTheParentInTheDyingUpdate) {
    Node* parent = Node::create();
    ProbedSystem* system = ProbedSystem::make(3);
    parent->addChild(system);
    system->setAutoRemoveOnFinish(true);
    system->setLife(0.3f);
    system->setEmissionRate(10.0f);
    system->setDuration(0.1f);
    system->update(0.15f);
    EXPECT_EQ(system->getParticleCount(), 1);
    EXPECT_FALSE(system->isActive());
    system->update(0.1f);
    EXPECT_EQ(system->getParent(), parent);
    system->update(0.1f);
    // Reading the system after its parent let go of it relies on the reference that make gave to
    // the autorelease pool.
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0);
}

TEST_F(MirelParticleSystemTest, AFailedInitialisationDestroysTheSystemOnce) {
    // Has to exist before the failing call, or the message would not be captured.
    CapturedMirelLog log;
    EXPECT_EQ(ParticleSystem::createWithTotalParticles(-1), nullptr);
    EXPECT_TRUE(log.Contains("Particle system: not enough memory"));
}

class MirelParticleListTest : public MirelParticleSystemTest {
protected:
    // Lets the tests name their lists relative to this folder.
    void SetUp() override { FileUtils::getInstance()->addSearchPath(kParticleLists); }
};

TEST_F(MirelParticleListTest, TheListsFieldsReachTheSystem) {
    ParticleSystem* system = ParticleSystem::create("effects/a.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 20);
    EXPECT_EQ(system->getConfigName(), "test");
    // The position in a list moves the node itself; the source position stays at zero.
    EXPECT_EQ(system->getPosition(), Vec2(40.0f, 30.0f));
    EXPECT_EQ(system->getSourcePosition(), Vec2::ZERO);
    EXPECT_EQ(system->getPosVar(), Vec2(2.0f, 3.0f));
    EXPECT_EQ(system->getGravity(), Vec2(0.0f, -10.0f));
    EXPECT_EQ(system->getEmissionRate(), 10.0f);
    EXPECT_EQ(system->getYCoordFlipped(), 1);
    // The full path is kept, although create was given a relative one.
    EXPECT_EQ(system->getPlistFile(), kParticleLists + "effects/a.plist");
    // One and one-minus-source-alpha over a texture without premultiplied alpha.
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

// A picture is looked up beside its list, so lists under effects/ lead to effects/fire.png and not
// to a file directly under the search path.
TEST_F(MirelParticleListTest, TextureNamesTakeTheListsFolder) {
    for (const char* list : {"effects/a.plist", "effects/a_old.plist", "effects/a_own.plist"}) {
        SCOPED_TRACE(list);
        ParticleSystem* system = ParticleSystem::create(list);
        ASSERT_NE(system, nullptr);
        ASSERT_NE(system->getTexture(), nullptr);
        EXPECT_EQ(system->getTexture()->getTextureFileName(), kParticleLists + "effects/fire.png");
    }
}

// A missing variance is no reason to refuse the list.
TEST_F(MirelParticleListTest, RadiusModeWithoutEndRadiusVarianceReadsZero) {
    ParticleSystem* system = ParticleSystem::create("radius.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    EXPECT_EQ(system->getStartRadius(), 40.0f);
    EXPECT_EQ(system->getStartRadiusVar(), 4.0f);
    EXPECT_EQ(system->getEndRadius(), 5.0f);
    EXPECT_EQ(system->getEndRadiusVar(), 0.0f);
    EXPECT_EQ(system->getRotatePerSecond(), 30.0f);
}

TEST_F(MirelParticleListTest, SourceAlphaAndOneAreAdditive) {
    ParticleSystem* system = ParticleSystem::create("additive.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_TRUE(system->isBlendAdditive());
}

// Both compressed forms must give the same 6 x 5 picture; unequal sides would also reveal a
// swapped width and height.
TEST_F(MirelParticleListTest, EmbeddedPicturesDecodeFromGzipAndZlib) {
    for (const char* list : {"embedded_gzip.plist", "embedded_zlib.plist"}) {
        SCOPED_TRACE(list);
        ParticleSystem* system = ParticleSystem::create(list);
        ASSERT_NE(system, nullptr);
        ASSERT_NE(system->getTexture(), nullptr);
        EXPECT_EQ(system->getTexture()->getPixelsWide(), 6);
        EXPECT_EQ(system->getTexture()->getPixelsHigh(), 5);
    }
}

// The counts 0 and 100001 lie just outside the accepted range of 1 to 100000. One log collects the
// messages of all six lists, and only two of these are checked by their text.
TEST_F(MirelParticleListTest, BadListsAreRefused) {
    CapturedMirelLog log;
    for (const char* list :
         {"emitter2.plist", "embedded_bad.plist", "max_0.plist", "max_-3.plist", "max_100001.plist", "missing.plist"}) {
        SCOPED_TRACE(list);
        EXPECT_EQ(ParticleSystem::create(list), nullptr);
    }
    EXPECT_TRUE(log.Contains("unknown emitterType 2"));
    EXPECT_TRUE(log.Contains("maxParticles -3 is outside 1 to 100000"));
}

}  // namespace
}  // namespace mirel2d
