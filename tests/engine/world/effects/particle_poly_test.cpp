/*
 * Exercises ParticlePoly through its public calls and through its internals: storage sizing,
 * emission, stepping, sorting, looks, vertices, bounds and life cycle. The fixture keeps a
 * description that a test shapes first; Make turns it into a fresh effect of the group, and Spawn
 * places live particles without going through emission. Timed tests set the clock first and then
 * call Update with the matching delta, since the two are separate inputs. Geometry and stepping
 * are compared with tables from the included expectations, while other results are worked out from
 * small round numbers. The threaded tests run the same frames with the update task on and off and
 * compare what is left after the tasks are synchronised.
 */
#include "engine/world/effects/particle_poly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/utils/xml_doc_handle.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/effects/particle_merge_bucket.h"
#include "engine/world/effects/particle_force.h"
#include "engine/world/space/space_node.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "engine/world/sfx/sfx_control_data.h"
#include "engine/world/space/world_options.h"
#include "particle_expectations.inc"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using testing::Rows;
using testing::Vec;

// Compares each component by absolute difference, so the tolerance has to suit the size of the
// numbers. The pointer must lead to at least three floats; nothing here checks its length.
void ExpectClose(const Vector3& got, const float* want, float tolerance = 2e-5f) {
    EXPECT_NEAR(got.x, want[0], tolerance);
    EXPECT_NEAR(got.y, want[1], tolerance);
    EXPECT_NEAR(got.z, want[2], tolerance);
}

// A particle system of a group of its own, initialised from a description the test shapes.
class ParticlePolyTest : public ::testing::Test {
protected:
    ParticlePolyTest() {
        // The fixed seed makes the random draws repeat from run to run, which the statistical
        // checks on emission shapes rely on for a stable result.
        group->random.SetSeed(99);
        data.texture[0] = 't';
        data.particlesPerSecond = 10.0f;
        // Equal bounds give each particle a life of exactly 2 s, so live counts do not depend on
        // the random draws. Tests that need other lives mostly keep the two bounds equal for the
        // same reason.
        data.minSpriteLifespan = 2.0f;
        data.maxSpriteLifespan = 2.0f;
        data.emissionLifeSpan = 100.0f;
    }
    ~ParticlePolyTest() override {
        // The effect goes before the group it was attached to. A test that hands the effect to
        // another owner must set the pointer to null, or it would be released a second time here.
        if (effect != nullptr)
            effect->Release();
        group->Release();
    }
    // May be called several times in a test: the earlier effect is released first, so references
    // obtained from Spawn before the call must not be used after it. When initialisation fails the
    // new effect still stays in the fixture and is released like any other.
    bool Make() {
        if (effect != nullptr)
            effect->Release();
        effect = ParticlePoly::Create();
        effect->SetGroup(group);
        return effect->InitFromData(&data, 0);
    }
    // A live particle at the position.
    Emitter::Particle& Spawn(const Vector3& position, float lifespan) {
        // Takes the first slot behind the live ones and counts it as live. There is no growth and
        // no bounds check, so the effect must have been made with a capacity above the current
        // live count.
        Emitter::Particle& particle = *effect->particles[static_cast<size_t>(effect->liveCount++)];
        // The qualified call runs only the Emitter part of the initialisation, with no velocity
        // and a zero time offset. A test that reads looks or vertices calls ParticlePoly's own
        // InitParticle on the particle afterwards.
        effect->Emitter::InitParticle(particle, position, {}, 0.0f);
        particle.lifespan = lifespan;
        return particle;
    }

    // The log and the settings are declared before the group and the description, so they exist
    // before FxGroup::Create runs and are destroyed only after the destructor has released the
    // effect and the group.
    zubo::testing::EngineWideLog log;
    testing::RecordingSfxSettings settings;
    FxGroup* group = FxGroup::Create();
    ParticlePolyFxData data;
    ParticlePoly* effect = nullptr;
};

TEST_F(ParticlePolyTest, BillboardAxesOfEveryOrientationAsNumpyBuildsThem) {
    ASSERT_TRUE(Make());
    for (const ParticleAxesCase& c : kParticleAxesCases) {
        SCOPED_TRACE(c.dirType);
        // Orientation and directions are written straight into the effect, so a single initialised
        // effect serves all cases; each case must therefore set every field its result depends on.
        effect->dirType = c.dirType;
        effect->particleDir = Vec(c.particleDir);
        effect->planeDir = Vec(c.planeDir);
        const ParticlePoly::BillboardAxes axes = effect->BuildBillboardAxes(Rows(c.camera), Rows(c.world));
        ExpectClose(axes.facing, c.facing);
        ExpectClose(axes.up, c.up);
        ExpectClose(axes.right, c.right);
    }
}

TEST_F(ParticlePolyTest, QuadCornersFollowMotionAndRotationAsNumpyPlacesThem) {
    ASSERT_TRUE(Make());
    for (const ParticleCornerCase& c : kParticleCornerCases) {
        effect->dirType = c.dirType;
        effect->alongMoveDir = c.along;
        effect->textureRotation = c.texture;
        effect->orientationSign = c.sign;
        Emitter::Particle particle;
        particle.position = Vec(c.position);
        particle.previousPosition = Vec(c.previous);
        particle.velocity = Vec(c.velocity);
        particle.lastMoveDirection = Vec(c.last);
        particle.rotationSpeed = c.rotationSpeed;
        particle.accumulatedRotation = c.accumulated;
        particle.initialRotation = c.initial;
        ParticlePoly::Look look;
        look.width = c.w;
        look.height = c.h;
        Vector3 corners[4];
        effect->ComputeQuadCorners(particle, look, effect->BuildBillboardAxes(Rows(c.camera), {}), corners);
        // The expected corners lie in one flat array, x, y, z for each corner: corner 2 starts at
        // index 6. The wider tolerance leaves room for the rounding of the rotations and scaling.
        for (int i = 0; i < 4; ++i)
            ExpectClose(corners[i], &c.corners[3 * i], 1e-4f);
    }
}

TEST_F(ParticlePolyTest, StepsDampAccelerateAndBounceAsNumpyDoes) {
    ASSERT_TRUE(Make());
    for (const ParticleStepCase& c : kParticleStepCases) {
        // Resetting the count makes Spawn reuse slot 0, so each case steps exactly one particle
        // and nothing left by the case before is stepped with it.
        effect->liveCount = 0;
        effect->accelForward = Vec(c.accel);
        // The track is emptied before the new key goes in; otherwise the keys of earlier cases
        // would stay at time 0 beside the new one.
        effect->gravity = {};
        effect->gravity.AddKey(0.0f, c.gravity);
        effect->friction = c.friction;
        effect->collisionPlane = c.plane;
        effect->collisionPlaneOffset = c.planeOffset;
        effect->rebondAttenuation = c.attenuation;
        // A life of 1000 s keeps the particle from dying during the steps, which would move it out
        // of the live range.
        Emitter::Particle& particle = Spawn(Vec(c.position), 1000.0f);
        particle.velocity = Vec(c.velocity);
        for (int i = 0; i < c.steps; ++i)
            effect->StepParticles(c.dt);
        ExpectClose(particle.position, c.endPosition, 1e-4f);
        ExpectClose(particle.velocity, c.endVelocity, 1e-4f);
        // The instance record is a copy of the particle's state, so stepping has to write the new
        // position to it as well.
        EXPECT_EQ(particle.instance->position.x, particle.position.x);
    }
}

TEST_F(ParticlePolyTest, StorageSizedByTheRateAndLivesAndBounded) {
    struct Case {
        bool even;
        float rate, life, emission, period;
        int32_t capacity;
    };
    // Even emission needs rate x min(life, emission): 10 x 2 = 20, or 10 x 0.5 = 5 when emission
    // ends first. Bursts need room for one more period: (2 / 1 + 1) x 10 = 30, and (1 / 0.4 + 1) x
    // 7 = 24.5, rounded up to 25. Huge products and a zero period end at the bound of 65536, and a
    // negative rate gives no storage.
    const Case cases[] = {
        {true, 10.0f, 2.0f, 100.0f, 1.0f, 20},  {true, 10.0f, 2.0f, 0.5f, 1.0f, 5},
        {false, 10.0f, 2.0f, 100.0f, 1.0f, 30}, {false, 7.0f, 1.0f, 100.0f, 0.4f, 25},
        {true, 1e9f, 1e9f, 1e9f, 1.0f, 65536},  {false, 10.0f, 2.0f, 100.0f, 0.0f, 65536},
        {true, -5.0f, 2.0f, 100.0f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        data.emitEven = c.even;
        data.particlesPerSecond = c.rate;
        data.maxSpriteLifespan = c.life;
        data.emissionLifeSpan = c.emission;
        data.emitUnevenTime = c.period;
        ParticlePoly* made = ParticlePoly::Create();
        ASSERT_TRUE(made->InitFromData(&data, 0));
        EXPECT_EQ(made->capacity, c.capacity) << c.rate << " " << c.life << " " << c.period;
        ASSERT_EQ(made->instances.size(), static_cast<size_t>(made->capacity));
        // The stride samples the largest storage at 66 places instead of visiting all 65536
        // records. Small capacities are checked at index 0 only, and a capacity of 0 skips the
        // loop.
        for (int32_t i = 0; i < made->capacity; i += 997) {
            // A lifeFraction of 100 marks a record that belongs to no living particle; living ones
            // run from 0 to 1. Fresh storage must carry the mark before anything is born.
            EXPECT_EQ(made->instances[static_cast<size_t>(i)].lifeFraction, 100.0f);
            // Particle i starts out bound to record i. The binding is an address into the
            // instances array, so that array must not be reallocated while the particles point
            // into it.
            EXPECT_EQ(made->particles[static_cast<size_t>(i)]->instance, &made->instances[static_cast<size_t>(i)]);
        }
        made->Release();
    }
    static_assert(sizeof(Emitter::InstanceRecord) == 48);
}

TEST_F(ParticlePolyTest, AShapeTrackWithoutPointsAndAnEmptyTextureAreLogged) {
    // Missing shape points make initialisation fail, whereas an empty texture name is only logged
    // and the effect is still usable. The second half sets the emission type back so that only the
    // texture is wrong.
    data.emissionType = Emitter::kShapeEmission;
    EXPECT_FALSE(Make());
    EXPECT_TRUE(log.Contains("invalid track shape info"));
    data.emissionType = 0;
    data.texture[0] = '\0';
    EXPECT_TRUE(Make());
    EXPECT_TRUE(log.Contains("Particle's texture is empty!"));
}

TEST_F(ParticlePolyTest, DeadParticlesSwapWithTheLastAndMarkTheirRecords) {
    ASSERT_TRUE(Make());
    Emitter::Particle& first = Spawn({1.0f, 0.0f, 0.0f}, 0.05f);
    Spawn({2.0f, 0.0f, 0.0f}, 1.0f);
    Spawn({3.0f, 0.0f, 0.0f}, 0.02f);
    // The step outlasts the first life (0.05) and the third (0.02) but not the second (1.0). The
    // case is chosen because removal swaps in the last particle: a forward walk that did not look
    // again at the slot it had just filled would leave the third particle alive.
    effect->StepParticles(0.1f);
    ASSERT_EQ(effect->liveCount, 1);
    EXPECT_EQ(effect->particles[0]->position.x, 2.0f);
    // The survivor has aged 0.1 s of its 1 s life, and it has to be stepped once even though it
    // changed slots during the same call.
    EXPECT_FLOAT_EQ(effect->particles[0]->lifeFraction, 0.1f);
    // The reference still names the dead particle after the swap, because the pool exchanges
    // pointers and leaves the particle objects where they are.
    EXPECT_EQ(first.instance->lifeFraction, 100.0f);
    EXPECT_EQ(effect->particles[0]->instance->age, effect->particles[0]->age);
    // No time passes: nothing changes.
    effect->StepParticles(0.0f);
    EXPECT_FLOAT_EQ(effect->particles[0]->age, 0.1f);
}

TEST_F(ParticlePolyTest, SortOrdersByDistanceAgeAndDepth) {
    ASSERT_TRUE(Make());
    const float xs[] = {1.0f, -4.0f, 2.5f};
    const float ages[] = {0.3f, 0.1f, 0.2f};
    // Type 1 puts the farthest first: squared distances from the camera are 162.5 for x = 2.5, 122
    // for 1 and 52 for -4. Type 2 puts the youngest first and type 3 the oldest. Type 4 puts the
    // greatest depth along the view first, 12.5, 11 and 6, and type 0 keeps the order of spawning.
    struct Case {
        int32_t type;
        float order[3];
    };
    // Camera at (0, 0, -10) looking along +z; the particles lie at z = x.
    const Case cases[] = {{1, {2.5f, 1.0f, -4.0f}},
                          {2, {-4.0f, 2.5f, 1.0f}},
                          {3, {1.0f, 2.5f, -4.0f}},
                          {4, {2.5f, 1.0f, -4.0f}},
                          {0, {1.0f, -4.0f, 2.5f}}};
    for (const Case& c : cases) {
        // Earlier sorts have permuted the pool, so the slots may hold other particle objects than
        // at the start. Spawn initialises whichever object it finds, and the age is set again, so
        // the cases stay independent.
        effect->liveCount = 0;
        for (int i = 0; i < 3; ++i)
            Spawn({xs[i], 0.0f, xs[i]}, 1.0f).age = ages[i];
        effect->sortType = c.type;
        effect->SortParticles({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f});
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(effect->particles[static_cast<size_t>(i)]->position.x, c.order[i]) << c.type << " " << i;
    }
}

TEST_F(ParticlePolyTest, BurstsComeEveryPeriodAndEvenRatesCarryTheirFraction) {
    data.emitEven = false;
    data.particlesPerSecond = 10.0f;
    data.emitUnevenTime = 1.0f;
    data.maxSpriteLifespan = data.minSpriteLifespan = 5.0f;
    ASSERT_TRUE(Make());
    effect->SetState(ISfxBase::kActive);
    const float times[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f};
    // Ten particles come at 0, 1 and 2 s and none at the half seconds. The lives of 5 s outlast
    // the run, so the counts only rise.
    const int32_t live[] = {10, 10, 20, 20, 30};
    for (int i = 0; i < 5; ++i) {
        effect->SetCurTimeDirectly(times[i]);
        effect->Update(i == 0 ? 0.0f : 0.5f);
        EXPECT_EQ(effect->liveCount, live[i]) << times[i];
    }
    data.emitEven = true;
    data.particlesPerSecond = 3.0f;
    data.emitAtBegin = true;
    ASSERT_TRUE(Make());
    effect->SetState(ISfxBase::kActive);
    // At 3 per second a frame of 0.1 s is worth 0.3 of a particle, which alone would give none;
    // emitAtBegin is what brings the first one forward. The total after ten frames is still 10 x
    // 0.3 = 3, so the early birth adds no extra particle to the second.
    effect->SetCurTimeDirectly(0.1f);
    effect->Update(0.1f);
    EXPECT_EQ(effect->liveCount, 1) << "the first frame births at least one";
    for (int i = 2; i <= 10; ++i) {
        effect->SetCurTimeDirectly(0.1f * static_cast<float>(i));
        effect->Update(0.1f);
    }
    EXPECT_EQ(effect->liveCount, 3) << "0.3 a frame carried over ten frames";
}

TEST_F(ParticlePolyTest, TheGroupThinsRequestsByTheParticleRatio) {
    // Each frame below asks for 100 x 0.1 = 10 particles. The first request passes whole, and the
    // second is halved because the group has then kept 10 of 10, more than the share of 0.5.
    settings.particleRatio = 0.5f;
    data.particlesPerSecond = 100.0f;
    ASSERT_TRUE(Make());
    effect->SetState(ISfxBase::kActive);
    effect->SetCurTimeDirectly(0.1f);
    effect->Update(0.1f);
    EXPECT_EQ(effect->liveCount, 10) << "the group's first request is kept";
    effect->SetCurTimeDirectly(0.2f);
    effect->Update(0.1f);
    EXPECT_EQ(effect->liveCount, 15);
    // The group remembers what was asked and what was kept, so these two calls depend on the
    // frames before them and on their own order. Here 15 / 20 = 0.75 exceeds 0.5 and 5 are kept;
    // that makes 20 of 30, about 0.67, which is below 0.75, so the next 10 all pass.
    EXPECT_EQ(group->ThinParticleRequest(10, 0.5f), 5) << "kept 15 of 20, above the share: cut again";
    EXPECT_EQ(group->ThinParticleRequest(10, 0.75f), 10) << "kept 20 of 30, below the share: kept";
}

TEST_F(ParticlePolyTest, LooksFollowColourTypesScaleStylesAndBakedTables) {
    data.particleColor.AddKey(0.0f, 0x80FF0000u);
    data.particleColor.AddKey(1.0f, 0x800000FFu);
    data.color.AddKey(0.0f, 0xFF808080u);
    data.spriteScale.AddKey(0.0f, 1.0f);
    data.hwRatio.AddKey(0.0f, 2.0f);
    data.minRadius = data.maxRadius = 3.0f;
    ASSERT_TRUE(Make());
    Emitter::Particle& particle = Spawn({}, 1.0f);
    // Spawn ran only the Emitter part, so ParticlePoly's own initialisation is run before any look
    // is taken from the particle.
    effect->InitParticle(particle, {}, {}, 0.0f);
    particle.lifeFraction = 0.0f;
    // By type: 0 takes the effect's colour track, 1 the particle's, 2 their product, 3 their
    // average and 4 the colour passed in. For the product, alpha is FF x 80 / FF = 80 and red is
    // 80 x FF / FF = 80. For the average, alpha and red are (FF + 80) / 2 = BF, while green and
    // blue are (80 + 00) / 2 = 40.
    const uint32_t colours[] = {0xFF808080u, 0x80FF0000u, 0x80800000u, 0xBFBF4040u, 0x12345678u};
    for (int32_t type = 0; type <= 4; ++type) {
        effect->colorType = type;
        EXPECT_EQ(effect->GetLook(particle, 0x12345678u).color, colours[type]) << type;
    }
    const ParticlePoly::Look look = effect->GetLook(particle, 0);
    EXPECT_FLOAT_EQ(look.width, 3.0f);
    EXPECT_FLOAT_EQ(look.height, 6.0f) << "a height ratio of 2 makes it twice as high as wide";
    EXPECT_FLOAT_EQ(effect->GetMaxParticleRadius(), 6.0f);

    data.trackCacheType = 3;
    data.maxSpriteLifespan = data.minSpriteLifespan = 0.01f;
    ASSERT_TRUE(Make());
    // Even a life of 0.01 s gets two samples. They lie at life fractions 0 and 0.5, not 0 and 1:
    // the second colour is halfway from red to blue, 255 / 2 truncated to 7F in both channels.
    EXPECT_EQ(effect->GetBakedSampleCount(), 2u);
    EXPECT_EQ(effect->GetBakedColors(), (std::vector<uint32_t>{0x80FF0000u, 0x807F007Fu}));
    data.maxSpriteLifespan = data.minSpriteLifespan = 1.0f;
    data.trackCacheType = 1;
    ASSERT_TRUE(Make());
    ASSERT_EQ(effect->GetBakedSampleCount(), 30u);
    // The particle spawned earlier belonged to the effect that Make has released, so the baked
    // table is tested with a new one.
    Emitter::Particle& baked = Spawn({}, 1.0f);
    effect->InitParticle(baked, {}, {}, 0.0f);
    effect->colorType = 1;
    baked.lifeFraction = 0.5f;
    // trunc((0.5 - 0.48 / 30) x 30) = 14.
    EXPECT_EQ(effect->GetLook(baked, 0).color, effect->GetBakedColors()[14]);
}

TEST_F(ParticlePolyTest, PlainVerticesAreWrittenByteByByte) {
    data.particleColor.AddKey(0.0f, 0xFF102030u);
    data.spriteScale.AddKey(0.0f, 1.0f);
    data.scaleStyle = 1;
    data.spriteHeight.AddKey(0.0f, 1.0f);
    data.minRadius = data.maxRadius = 1.0f;
    data.alongMoveDir = false;
    ASSERT_TRUE(Make());
    Emitter::Particle& particle = Spawn({1.0f, 2.0f, 3.0f}, 1.0f);
    effect->InitParticle(particle, {1.0f, 2.0f, 3.0f}, {}, 0.0f);
    // Six floats, a 32-bit colour and two floats make 24 + 4 + 8 = 36 bytes, which leaves no room
    // for padding. The byte offsets read below depend on this size.
    static_assert(sizeof(ParticlePoly::PlainVertex) == 36);
    ParticlePoly::PlainVertex vertices[4];
    EXPECT_EQ(effect->FillPlain(vertices, 5, ParticlePoly::BillboardAxes{}), 0xFF102030u);
    // With radius 1 about (1, 2, 3) the corners are at x = 0 or 2 and y = 1 or 3. They run from
    // the upper left to the upper right, lower right and lower left; u grows with x, and v grows
    // as y falls, so v = 0 belongs to y = 3.
    const float expected[4][9] = {{0, 3, 3, 0, 0, -1, 0, 0, 0},
                                  {2, 3, 3, 0, 0, -1, 1, 0, 0},
                                  {2, 1, 3, 0, 0, -1, 1, 1, 0},
                                  {0, 1, 3, 0, 0, -1, 0, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        // Copying the vertex into raw bytes checks where each value really lies in memory, which
        // comparing the members by name would not show.
        unsigned char bytes[36];
        std::memcpy(bytes, &vertices[i], sizeof bytes);
        float floats[6];
        std::memcpy(floats, bytes, sizeof floats);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(floats[k], expected[i][k]) << i << " " << k;
        uint32_t color = 0;
        std::memcpy(&color, bytes + 24, 4);
        EXPECT_EQ(color, 0xFF102030u);
        float uv[2];
        std::memcpy(uv, bytes + 28, sizeof uv);
        EXPECT_EQ(uv[0], expected[i][6]);
        EXPECT_EQ(uv[1], expected[i][7]);
    }
}

// Eight effects of the description, updated over the frames on the worker threads or on the main
// thread; disturb(frame, index, effect) runs right after each update. Their live counts and states.
template <typename Disturb>
std::vector<std::pair<int32_t, int32_t>> RunEffects(FxGroup* group, const ParticlePolyFxData& data, uint32_t flags,
                                                    bool threaded, int frames, Disturb disturb) {
    // The switch is global to the process, so its value is kept and put back after the run;
    // otherwise later tests would inherit the mode of this one.
    bool& option = GetWorldSwitches().multiThreadParticle;
    const bool before = option;
    option = threaded;
    std::vector<ParticlePoly*> effects;
    for (int i = 0; i < 8; ++i) {
        effects.push_back(ParticlePoly::Create());
        effects.back()->SetGroup(group);
        EXPECT_TRUE(effects.back()->InitFromData(&data, flags));
        // The update task is set up during InitFromData, so the switch must have its value before
        // that call. Checking it here keeps a threaded run from quietly comparing the main thread
        // with itself.
        EXPECT_EQ(effects.back()->HasUpdateTask(), threaded);
    }
    for (int frame = 1; frame <= frames; ++frame) {
        group->SetCurTimeDirectly(0.05f * static_cast<float>(frame));
        for (size_t i = 0; i < effects.size(); ++i) {
            // In a threaded run this may return while the update is still under way, so the
            // disturbance after it meets a running task. That overlap is the point of the hook.
            effects[i]->Update();
            disturb(frame, i, *effects[i]);
        }
    }
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (ParticlePoly* effect : effects) {
        // The task may still be writing the particles and the state, so both are read only after
        // the synchronisation.
        effect->SyncUpdateTask();
        seen.emplace_back(effect->liveCount, effect->GetState());
        effect->Release();
    }
    option = before;
    return seen;
}

// Each effect's update runs on the worker threads, all of them at once; the counts are those of the
// main thread's updates.
TEST_F(ParticlePolyTest, UpdatesOnWorkerThreadsBirthAsTheMainThreadDoes) {
    data.fxLifeSpan = 100.0f;
    // Twenty frames of 0.05 s make 1 s, and lives of 2 s mean nothing dies. The final check for
    // more than 100 live particles guards against two runs that agree merely because both stayed
    // empty.
    data.particlesPerSecond = 200.0f;
    data.particleSortType = 1;
    data.gravity.AddKey(0.0f, -9.8f);
    auto none = [](int, size_t, ParticlePoly&) {};
    const auto main = RunEffects(group, data, 0, false, 20, none);
    EXPECT_EQ(RunEffects(group, data, 0, true, 20, none), main);
    EXPECT_GT(main.front().first, 100);
}

// A magnet's pull reaches particles updated on the worker threads as those updated on the main thread: the
// pushes are taken before the hand-over. Still point emission, so the places do not depend on the streams.
TEST_F(ParticlePolyTest, UpdatesOnWorkerThreadsArePulledAsTheMainThreadsAre) {
    data.fxLifeSpan = 100.0f;
    data.particlesPerSecond = 100.0f;
    data.emissionType = 1;
    ParticleForceMagnetData described;
    described.fxLifeSpan = 100.0f;
    described.strength.AddKey(0.0f, 0.5f);
    SpaceNode* pole = SpaceNode::Create("pole");
    auto* magnet = new ParticleForceMagnet;
    ASSERT_TRUE(magnet->InitFromData(&described, 0));
    pole->AttachObject(magnet);
    pole->SetPosition({5.0f, 0.0f, 0.0f});
    // The magnet is set to one time and updated once before any effect is linked. It is not
    // updated again, so both runs meet the same pull.
    magnet->SetCurTimeDirectly(1.0f);
    magnet->SetActive(true);
    magnet->UpdateFrame();
    std::vector<float> reach;
    for (bool threaded : {false, true}) {
        bool& option = GetWorldSwitches().multiThreadParticle;
        const bool before = option;
        option = threaded;
        std::vector<ParticlePoly*> effects;
        for (int i = 0; i < 4; ++i) {
            effects.push_back(ParticlePoly::Create());
            effects.back()->SetGroup(group);
            ASSERT_TRUE(effects.back()->InitFromData(&data, 0));
            ASSERT_TRUE(magnet->Link(*effects.back()));
        }
        for (int frame = 1; frame <= 20; ++frame) {
            group->SetCurTimeDirectly(0.05f * static_cast<float>(frame));
            for (ParticlePoly* effect : effects)
                effect->Update();
        }
        float x = 0.0f;
        for (ParticlePoly* effect : effects) {
            effect->SyncUpdateTask();
            // The sums are later compared for exact equality. That works because no particle dies
            // within the 1 s of the run, so no swap alters the order in which the floats are
            // added.
            for (int32_t i = 0; i < effect->liveCount; ++i)
                x += effect->particles[static_cast<size_t>(i)]->position.x;
            // Releasing an effect must also take it off the magnet's list, or the magnet would
            // keep an emitter that no longer exists; the linked count of 0 at the end checks this.
            effect->Release();
        }
        option = before;
        reach.push_back(x);
    }
    EXPECT_GT(reach[0], 10.0f) << "pulled towards the magnet";
    EXPECT_EQ(reach[1], reach[0]);
    EXPECT_EQ(magnet->GetLinkedCount(), 0u) << "the released emitters left the force";
    pole->Release();
}

// The magnet's strength changes each frame and the magnet goes while the effects' updates run on the
// worker threads: the updates read only the pushes taken before the hand-over.
TEST_F(ParticlePolyTest, UpdatesOnWorkerThreadsWhileAForceChangesAndGoes) {
    data.fxLifeSpan = 100.0f;
    data.particlesPerSecond = 100.0f;
    ParticleForceMagnetData described;
    described.fxLifeSpan = 100.0f;
    described.strength.AddKey(0.0f, 0.5f);
    described.strength.AddKey(1.0f, 2.0f);
    SpaceNode* pole = SpaceNode::Create("pole");
    auto* magnet = new ParticleForceMagnet;
    ASSERT_TRUE(magnet->InitFromData(&described, 0));
    pole->AttachObject(magnet);
    magnet->SetActive(true);
    bool& option = GetWorldSwitches().multiThreadParticle;
    const bool before = option;
    option = true;
    std::vector<ParticlePoly*> effects;
    for (int i = 0; i < 4; ++i) {
        effects.push_back(ParticlePoly::Create());
        effects.back()->SetGroup(group);
        ASSERT_TRUE(effects.back()->InitFromData(&data, 0));
        ASSERT_TRUE(magnet->Link(*effects.back()));
    }
    for (int frame = 1; frame <= 20; ++frame) {
        group->SetCurTimeDirectly(0.05f * static_cast<float>(frame));
        if (magnet != nullptr) {
            // The time moves before UpdateFrame so that the strength, rising from 0.5 at 0 s to 2
            // at 1 s, differs from frame to frame while the effects run.
            magnet->SetCurTimeDirectly(0.05f * static_cast<float>(frame));
            magnet->UpdateFrame();
        }
        for (ParticlePoly* effect : effects)
            effect->Update();
        if (frame == 10) {
            // Detaching first leaves the magnet to the test, which releases it itself, so the
            // release of the pole at the end no longer concerns it. This happens straight after
            // the updates of frame 10, when their tasks may still be running.
            pole->DetachObject();
            magnet->Release();
            magnet = nullptr;
        }
    }
    for (ParticlePoly* effect : effects) {
        effect->SyncUpdateTask();
        EXPECT_GT(effect->liveCount, 0);
        // Ten more frames have been updated since the magnet went, and each takes its pushes
        // afresh, so nothing of the magnet may remain in the list.
        EXPECT_TRUE(effect->GetForcePushes().empty()) << "the gone magnet pushes no more";
        effect->Release();
    }
    option = before;
    pole->Release();
}

// The main thread shuts endless effects down and restarts them while their updates run on the
// worker threads: the updates read the frame's time and endlessness as taken before the hand-over.
TEST_F(ParticlePolyTest, UpdatesOnWorkerThreadsWhileTheMainThreadShutsThemDownOrRestartsThem) {
    data.fxLifeSpan = 100.0f;
    data.emissionLifeSpan = 0.2f;
    data.particlesPerSecond = 200.0f;
    data.minSpriteLifespan = data.maxSpriteLifespan = 0.3f;
    data.inheritEndLessPlay = true;
    // Of the eight effects the even ones are switched off at frame 10 (0.5 s) and the odd ones
    // restarted at frame 20 (1 s). Both calls change the state an update works with, so a task
    // that read it live could give counts that differ from the main thread's.
    auto disturb = [](int frame, size_t index, ParticlePoly& effect) {
        if (frame == 10 && index % 2 == 0)
            effect.SetActive(false);
        if (frame == 20 && index % 2 == 1)
            effect.Restart();
    };
    const auto main = RunEffects(group, data, SfxBase::kFlagEndless, false, 40, disturb);
    EXPECT_EQ(RunEffects(group, data, SfxBase::kFlagEndless, true, 40, disturb), main);
}

TEST_F(ParticlePolyTest, TheNodeTakesTheBucketsBoxOrAnEmptyOneAndTheParticlesBounds) {
    data.spriteScale.AddKey(0.0f, 1.0f);
    data.minRadius = data.maxRadius = 2.0f;
    ASSERT_TRUE(Make());
    SpaceNode* node = SpaceNode::Create("particles");
    node->AttachObject(effect);
    ParticleMergeBucket bucket;
    // The bucket has no bounds yet, which covers the empty box. The node does not follow the
    // bucket by itself: after SetBounds the call has to be made again before the node shows the
    // new box.
    effect->ResetNodeBounds(&bucket);
    EXPECT_EQ(effect->GetMergeBucket(), &bucket);
    // The second argument holds half extents: the box reaches z = 3 + 6 = 9.
    bucket.SetBounds(math3d::BoundingBox::FromCenter({1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}));
    effect->ResetNodeBounds(&bucket);
    EXPECT_EQ(node->GetBoundingBox(kLocalSpace).max.z, 9.0f);
    Spawn({1.0f, 0.0f, 0.0f}, 1.0f);
    Spawn({-1.0f, 4.0f, 2.0f}, 1.0f);
    // The positions span x from -1 to 1, y from 0 to 4 and z from 0 to 2, and this box replaces
    // the one taken from the bucket.
    effect->UpdateBoundingBox();
    // Half extents grow by 1.415 x the largest particle radius (2).
    const math3d::BoundingBox& box = node->GetBoundingBox(kWorldSpace);
    EXPECT_FLOAT_EQ(box.max.x, 1.0f + 2.83f);
    EXPECT_FLOAT_EQ(box.min.y, 0.0f - 2.83f);
    EXPECT_FLOAT_EQ(box.max.z, 2.0f + 2.83f);
    effect->ResetNodeBounds(nullptr);
    EXPECT_EQ(effect->GetMergeBucket(), nullptr);
    node->Release();
    // Releasing the node has released the attached effect too, so the fixture's pointer is cleared
    // to keep the destructor from releasing it again.
    effect = nullptr;
}

// Every shape's starts over many draws: where they lie and where they fly, with radius 2, height 3
// and thickness 0.5 about the plane direction (0, 1, 0).
TEST_F(ParticlePolyTest, EmissionShapesPlaceAndAimTheirParticles) {
    data.emissionRadius.AddKey(0.0f, 2.0f);
    data.emissionHight = 3.0f;
    data.refThickerLen = 0.5f;
    data.minSpriteVelocity.AddKey(0.0f, 1.0f);
    data.maxSpriteVelocity.AddKey(0.0f, 1.0f);
    data.shapePoints = {{0.5f, -0.25f}, {1.0f, 1.0f}};
    for (bool inside : {false, true}) {
        data.inside = inside;
        for (int32_t type = 0; type <= 10; ++type) {
            SCOPED_TRACE(::testing::Message() << "type " << type << (inside ? " inside" : " shell"));
            data.emissionType = type;
            ASSERT_TRUE(Make());
            // The spawn function is called directly, without an Update, so the speed range is set
            // by hand. With both ends at 1 the length of a velocity can be compared with 1.
            effect->minSpeed = effect->maxSpeed = 1.0f;
            for (int i = 0; i < 200; ++i) {
                Vector3 position;
                Vector3 velocity;
                ASSERT_NE(effect->spawnFunction, nullptr);
                effect->spawnFunction(*effect, position, velocity, 0.0f);
                // Distance from the y axis, which is the plane direction here; it is the radius
                // that matters for shapes standing on the plane. Starts fall between 0.5 and 2
                // when inside, and between 2 and 2 + 0.5 on the shell.
                const float across = std::sqrt(position.x * position.x + position.z * position.z);
                const float low = inside ? 0.5f : 2.0f;
                const float high = inside ? 2.0f : 2.5f;
                const float eps = 1e-4f;
                switch (type) {
                    case 0:
                    case 10:
                        EXPECT_NEAR(velocity.Length(), 1.0f, eps);
                        EXPECT_GE(position.Length(), low - eps);
                        EXPECT_LE(position.Length(), high + eps);
                        if (type == 10) {
                            EXPECT_GE(velocity.y, -eps) << "a hemisphere about the plane direction";
                        }
                        break;
                    case 1:
                    case 7:
                        EXPECT_EQ(position.Length(), 0.0f);
                        EXPECT_NEAR(velocity.Length(), 1.0f, eps);
                        break;
                    // Both shapes fly along the plane direction from a ring about it. Type 2 stays
                    // flat on the plane, while type 4 also spreads its starts up to the height of
                    // 3.
                    case 2:
                    case 4:
                        EXPECT_NEAR(velocity.y, 1.0f, eps);
                        EXPECT_GE(across, low - eps);
                        EXPECT_LE(across, high + eps);
                        EXPECT_GE(position.y, -eps);
                        EXPECT_LE(position.y, type == 2 ? eps : 3.0f + eps);
                        break;
                    // Starts rise from the plane up to the height, but the flight is level, with
                    // no part along the plane direction.
                    case 5:
                        EXPECT_GE(position.y, -eps);
                        EXPECT_LE(position.y, 3.0f + eps);
                        EXPECT_NEAR(velocity.y, 0.0f, eps);
                        break;
                    // A box of half sizes 2, 3 and 0.5 from the radius, height and thickness, with
                    // every particle flying straight against the plane direction.
                    case 8:
                        EXPECT_LE(std::fabs(position.x), 2.0f);
                        EXPECT_LE(std::fabs(position.y), 3.0f);
                        EXPECT_LE(std::fabs(position.z), 0.5f);
                        EXPECT_EQ(velocity.y, -1.0f);
                        break;
                    case 9:
                        // The points are scaled by the radius of 2: (0.5, -0.25) gives x = 1 and z
                        // = -0.5, and (1, 1) gives 2 and 2. The exact comparison is possible
                        // because no jitter is set in this test.
                        EXPECT_TRUE((position.x == 1.0f && position.z == -0.5f) ||
                                    (position.x == 2.0f && position.z == 2.0f));
                        EXPECT_LE(std::fabs(position.y), 3.0f);
                        break;
                    default:
                        // Covers types 3 and 6. A start exactly at the origin gives no direction
                        // outwards, so there the length is compared with itself and the check
                        // passes whatever it is.
                        EXPECT_NEAR(velocity.Length(), position.IsZero() ? velocity.Length() : 1.0f, eps);
                        break;
                }
            }
        }
    }
}

// The track shape starts a particle anywhere in its point's cell: x and z spread uniformly over the point
// plus or minus their jitter, times the radius; a uniform spread of half width j has the variance j * j / 3.
TEST_F(ParticlePolyTest, TheTrackShapeSpreadsItsPointsByTheirJitter) {
    data.emissionRadius.AddKey(0.0f, 2.0f);
    data.emissionHight = 3.0f;
    data.minSpriteVelocity.AddKey(0.0f, 1.0f);
    data.maxSpriteVelocity.AddKey(0.0f, 1.0f);
    data.emissionType = 9;
    data.shapePoints = {{0.5f, -0.25f}};
    data.shapeJitter = {0.25f, 0.5f};
    ASSERT_TRUE(Make());
    constexpr int kDraws = 4000;
    double sum[2] = {0.0, 0.0}, squares[2] = {0.0, 0.0};
    float low[2] = {1e9f, 1e9f}, high[2] = {-1e9f, -1e9f};
    for (int i = 0; i < kDraws; ++i) {
        Vector3 position;
        Vector3 velocity;
        effect->spawnFunction(*effect, position, velocity, 0.0f);
        // Undoes the placement: dividing by the radius of 2 and subtracting the point (0.5, -0.25)
        // leaves the bare offset. A start at x = 1.4 gives 0.7 - 0.5 = 0.2, inside the jitter of
        // 0.25.
        const float offsets[2] = {position.x / 2.0f - 0.5f, position.z / 2.0f + 0.25f};
        for (int c = 0; c < 2; ++c) {
            sum[c] += offsets[c];
            squares[c] += offsets[c] * offsets[c];
            low[c] = std::min(low[c], offsets[c]);
            high[c] = std::max(high[c], offsets[c]);
        }
        EXPECT_LE(std::fabs(position.y), 3.0f);
    }
    const float jitter[2] = {0.25f, 0.5f};
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c == 0 ? "x" : "z");
        EXPECT_GE(low[c], -jitter[c] - 1e-5f);
        EXPECT_LE(high[c], jitter[c] + 1e-5f);
        // The outer 5 percent of the half width is 2.5 percent of the whole spread, so 4000
        // uniform draws would practically have to land there. A spread that is too narrow fails
        // here, while the two checks above catch one that is too wide.
        EXPECT_LT(low[c], -0.95f * jitter[c]);
        EXPECT_GT(high[c], 0.95f * jitter[c]);
        const double mean = sum[c] / kDraws;
        EXPECT_NEAR(mean, 0.0, 0.05 * jitter[c]);
        // The mean of the squares less the square of the mean is the variance. For jitters of 0.25
        // and 0.5 about 0.0208 and 0.0833 are expected, and the margin of 10 percent is several
        // times the scatter of 4000 draws.
        EXPECT_NEAR(squares[c] / kDraws - mean * mean, jitter[c] * jitter[c] / 3.0, 0.1 * jitter[c] * jitter[c] / 3.0);
    }
}

TEST_F(ParticlePolyTest, SleepAndActivePhasesAlternate) {
    data.particlesPerSecond = 10.0f;
    data.maxSpriteLifespan = data.minSpriteLifespan = 100.0f;
    // Equal bounds fix the phases at half a second each, whatever is drawn, and lives of 100 s
    // make a change in the count mean a birth.
    data.emitSleepMin = data.emitSleepMax = 0.5f;
    data.emitActiveMin = data.emitActiveMax = 0.5f;
    data.emitAtBegin = true;
    ASSERT_TRUE(Make());
    effect->SetState(ISfxBase::kActive);
    std::vector<int32_t> live;
    for (int frame = 1; frame <= 20; ++frame) {
        effect->SetCurTimeDirectly(0.1f * static_cast<float>(frame));
        effect->Update(0.1f);
        live.push_back(effect->liveCount);
    }
    // Active for 0.5 s (a sixth frame ends it), silent for 0.5 s, active again.
    EXPECT_EQ(live[4], 5);
    // Index k holds frame k + 1, so frames 7 and 10 are compared. Frame 6 is left out because it
    // may still belong to the active phase.
    EXPECT_EQ(live[9], live[6]) << "no births while silent";
    EXPECT_GT(live[15], live[9]);
}

TEST_F(ParticlePolyTest, AdditiveModesSortAtDistanceZero) {
    ASSERT_TRUE(Make());
    for (int32_t mode = 0; mode <= 8; ++mode) {
        effect->blendMode = mode;
        // The point lies 100 units away, so a distance of 0 can only come from the blend mode. The
        // other modes are run through without a claim about their distance.
        const bool additive = mode == 2 || mode == 4 || mode == 5 || mode == 8;
        if (additive) {
            EXPECT_EQ(effect->GetSortDistance({100.0f, 0.0f, 0.0f}), 0.0f) << mode;
        }
    }
}

TEST_F(ParticlePolyTest, ShutdownsAndExpiryFollowTheLivingParticles) {
    struct Case {
        const char* name;
        float earlierTime;
        bool directly;
        int32_t state;
        int32_t live;
    };
    const Case cases[] = {
        {"graceful: the particles finish their lives", 0.5f, false, ISfxBase::kShuttingDown, 10},
        {"without EarlierTime: shut down at once", 0.0f, false, ISfxBase::kShutdown, 10},
        {"directly: every particle gone", 0.5f, true, ISfxBase::kShutdown, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.emitEven = false;
        data.particlesPerSecond = 10.0f;
        data.maxSpriteLifespan = data.minSpriteLifespan = 2.0f;
        data.earlierTime = c.earlierTime;
        data.fxLifeSpan = 1.0f;
        ASSERT_TRUE(Make());
        EXPECT_EQ(effect->IsGracefulStop(), c.earlierTime != 0.0f);
        effect->SetState(ISfxBase::kActive);
        effect->SetCurTimeDirectly(0.0f);
        effect->Update(0.0f);
        ASSERT_EQ(effect->liveCount, 10);
        effect->SetCurTimeDirectly(0.5f);
        // A direct shutdown clears the particles even though its EarlierTime of 0.5 would allow a
        // graceful stop. Without EarlierTime the state ends at once, yet the ten particles stay in
        // the count.
        effect->Shutdown(c.directly);
        EXPECT_EQ(effect->GetState(), c.state);
        EXPECT_EQ(effect->liveCount, c.live);
        if (c.directly) {
            EXPECT_EQ(effect->instances[0].lifeFraction, 100.0f);
        }
        if (c.state != ISfxBase::kShuttingDown)
            continue;
        // No births while shutting down, though a burst is due; the last death ends the effect.
        effect->SetCurTimeDirectly(1.0f);
        effect->Update(0.5f);
        EXPECT_EQ(effect->liveCount, 10);
        EXPECT_EQ(effect->GetState(), ISfxBase::kShuttingDown);
        EXPECT_FALSE(effect->IsExpired()) << "past its life span with particles alive";
        effect->SetCurTimeDirectly(2.5f);
        // Particles age by the deltas passed to Update, not by the clock: 0.5 + 1.5 = 2 s while
        // the clock stands at 2.5. Reaching the life of 2 s exactly is enough to die.
        effect->Update(1.5f);
        EXPECT_EQ(effect->liveCount, 0);
        EXPECT_EQ(effect->GetState(), ISfxBase::kShutdown);
        EXPECT_TRUE(effect->IsExpired());
    }
}

TEST_F(ParticlePolyTest, RestartSetStateAndSetCurTimeMoveTheEmissionClocks) {
    data.emitEven = false;
    data.particlesPerSecond = 10.0f;
    data.maxSpriteLifespan = data.minSpriteLifespan = 5.0f;
    data.fxLifeSpan = 10.0f;
    data.earlierTime = 0.1f;
    ASSERT_TRUE(Make());
    effect->SetState(ISfxBase::kActive);
    effect->Update(0.0f);
    EXPECT_EQ(effect->liveCount, 10);
    // The next burst is due a period after the time set.
    effect->SetCurTime(3.0f);
    EXPECT_EQ(effect->GetState(), ISfxBase::kActive);
    // A zero delta is enough for a burst, because the due time is compared with the clock. The
    // jump of 3 s brings a single burst of ten, not one for every period passed over.
    effect->Update(0.0f);
    EXPECT_EQ(effect->liveCount, 20);
    effect->SetCurTimeDirectly(3.5f);
    effect->Update(0.5f);
    EXPECT_EQ(effect->liveCount, 20);

    effect->Restart();
    EXPECT_EQ(effect->liveCount, 0);
    EXPECT_EQ(effect->GetState(), ISfxBase::kInactive);
    // The whole storage is checked, not just the slots that were live, since a renderer reading
    // the records cannot tell them apart by the live count.
    for (const Emitter::InstanceRecord& record : effect->instances) {
        EXPECT_EQ(record.lifeFraction, 100.0f);
        EXPECT_EQ(record.age, 100.0f);
    }
    effect->SetState(ISfxBase::kActive);
    effect->Update(0.0f);
    EXPECT_EQ(effect->liveCount, 10) << "a restarted emitter bursts at once";

    // Shutting down through the state ends the emission at the time it was set.
    effect->SetCurTimeDirectly(1.0f);
    effect->SetState(ISfxBase::kShuttingDown);
    effect->SetCurTimeDirectly(1.0f);
    effect->Update(1.0f);
    EXPECT_EQ(effect->GetState(), ISfxBase::kShuttingDown);
    effect->SetCurTimeDirectly(6.0f);
    // The ten particles have aged 1 s and now pass their life of 5 s; the death of the last one
    // turns shutting down into shutdown.
    effect->Update(5.0f);
    EXPECT_EQ(effect->GetState(), ISfxBase::kShutdown);
}

TEST_F(ParticlePolyTest, AZeroAxisIsUpAndPreEmissionRunsOnTheFirstActiveFrame) {
    // A zero vector has no direction and cannot be normalised, so initialisation puts the up axis
    // in its place.
    data.planeDir = {};
    data.accelForward = {};
    data.particlesPerSecond = 10.0f;
    data.maxSpriteLifespan = data.minSpriteLifespan = 100.0f;
    data.preEmitTime = 0.5f;
    ASSERT_TRUE(Make());
    EXPECT_EQ(effect->planeDir, (Vector3{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(effect->accelForward, (Vector3{0.0f, 1.0f, 0.0f}));
    effect->SetCurTimeDirectly(0.1f);
    effect->Update(0.1f);
    EXPECT_EQ(effect->liveCount, 0) << "an inactive emitter pre-emits nothing";
    effect->SetState(ISfxBase::kActive);
    effect->Update(0.1f);
    // Half a second in steps of 0.1 s, and the frame itself: a particle a step.
    EXPECT_GE(effect->liveCount, 6);
    EXPECT_LE(effect->liveCount, 7);
    const int32_t after = effect->liveCount;
    effect->SetCurTimeDirectly(0.2f);
    effect->Update(0.1f);
    EXPECT_EQ(effect->liveCount, after + 1) << "pre-emission runs once";
    // Pre-emission is bounded at 3 s, which limits the number of 0.1 s steps that the first active
    // frame has to run at once.
    data.preEmitTime = 10.0f;
    ASSERT_TRUE(Make());
    EXPECT_EQ(effect->preEmitTime, 3.0f);
}

TEST_F(ParticlePolyTest, CountsRatesSpeedAndTheDebugElement) {
    data.particlesPerSecond = 10.0f;
    data.maxSpriteLifespan = data.minSpriteLifespan = 100.0f;
    ASSERT_TRUE(Make());
    EXPECT_EQ(effect->GetParticleMax(), effect->capacity);
    // The percentage scales the rate: ten frames of 0.1 s at 10 x 0.5 per second give 5 births,
    // and lives of 100 s keep them all.
    effect->SetSpritePercent(0.5f);
    EXPECT_EQ(effect->GetSpritePercent(), 0.5f);
    effect->SetState(ISfxBase::kActive);
    for (int frame = 1; frame <= 10; ++frame) {
        effect->SetCurTimeDirectly(0.1f * static_cast<float>(frame));
        effect->Update(0.1f);
    }
    EXPECT_EQ(effect->liveCount, 5) << "half the rate";
    EXPECT_EQ(effect->GetParticleCount(), 5);
    EXPECT_EQ(effect->GetParticleRes(0), nullptr);

    utils::XmlDocHandle doc;
    // The length passed counts the seven characters of the text without the closing zero. DumpInfo
    // then adds its Fx element below this root.
    ASSERT_TRUE(doc.LoadBuffer("<Dump/>", 7));
    effect->DumpInfo(*doc.Get());
    const XmlView element{doc.Get()->GetNode("Fx")};
    ASSERT_NE(element, nullptr);
    // The count starts at -1 and the default is -1 as well, so a missing attribute cannot pass for
    // a real count.
    int32_t count = -1;
    element->GetAttrInt("", "particle_count", &count, -1);
    EXPECT_EQ(count, 5);

    // The emitter's speed counts only for an emitter in its node's world placement.
    for (int32_t space : {0, 1}) {
        data.trackActionType = space;
        ASSERT_TRUE(Make());
        effect->SetEmitterSpeed({2.0f, 0.0f, -4.0f});
        // The slot is used without raising the live count; Make has already filled the pool, so
        // the object exists.
        Emitter::Particle& particle = *effect->particles[0];
        effect->Emitter::InitParticle(particle, {1.0f, 1.0f, 1.0f}, {}, 0.5f);
        // The last argument of 0.5 is the time the emitter has moved: x = 1 + 2 x 0.5 = 2 and z =
        // 1 - 4 x 0.5 = -1. In the other space the start stays where it was given.
        EXPECT_EQ(particle.position, space == 0 ? (Vector3{2.0f, 1.0f, -1.0f}) : (Vector3{1.0f, 1.0f, 1.0f})) << space;
    }
}

}  // namespace
}  // namespace zubo::world
