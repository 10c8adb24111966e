/*
 * Checks the ready-made particle effects against a table of their expected settings, then runs one
 * of them through its life. The table test creates each preset by its row's factory, compares
 * every value through the getters and makes sure that all presets share one cached texture. The
 * other tests look at exact rates and blending, and step the director's scheduler by hand to see
 * an explosion burst, die out and leave its parent. Expected positions are given in terms of the
 * window's size, because the presets place themselves by it.
 */
#include "engine/mirel2d/mirel/nodes/particle_presets.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace mirel2d {
namespace {

using zubo::testing::DrawingScope;
using zubo::testing::UiWindow;

constexpr float W = UiWindow::kWidth;
constexpr float H = UiWindow::kHeight;

// The presets' table, in the window of UiWindow.
struct PresetRow {
    // Rows are filled by position, so the order of the fields has to match the order of the values
    // in the table. Two neighbouring floats that swap places would still compile.
    const char* name;
    // Each preset has its own class; the factory returns it as the common base so that one loop
    // can handle them all. It is called only inside the test, once the fixture has set up the
    // window.
    std::function<ParticleSystemQuad*()> create;
    int32_t count;
    float duration;
    Vec2 gravity;
    float speed, speedVar, radial, radialVar, tangential, tangentialVar, angle, angleVar;
    Vec2 position, posVar;
    float life, lifeVar, startSize, startSizeVar;
    Color4F startColor, startColorVar, endColor, endColorVar;
    // Particles per second. Usually this is count divided by life, as for galaxy with 200 / 4 =
    // 50, so that the supply lasts just as the oldest particles die. Explosion divides by its
    // duration instead, 700 / 0.1 = 7000, to send everything out at once. Rain and snow have fixed
    // low rates of 20 and 10.
    float rate;
    bool additive;
};

// Positions follow the window. Rain, for example, starts at the middle of the top edge with a
// spread of W / 2 to either side, which covers the full width, and snow does the same 10 units
// above the edge.
const PresetRow kRows[] = {
    {"explosion",
     [] { return ParticleExplosion::create(); },
     700,
     0.1f,
     {0, 0},
     70,
     40,
     0,
     0,
     0,
     0,
     90,
     360,
     {W / 2, H / 2},
     {0, 0},
     5,
     2,
     15,
     10,
     {0.7f, 0.1f, 0.2f, 1},
     {0.5f, 0.5f, 0.5f, 0},
     {0.5f, 0.5f, 0.5f, 0},
     {0.5f, 0.5f, 0.5f, 0},
     700 / 0.1f,
     false},
    {"fire",
     [] { return ParticleFire::create(); },
     250,
     -1,
     {0, 0},
     60,
     20,
     0,
     0,
     0,
     0,
     90,
     10,
     {W / 2, 60},
     {40, 20},
     3,
     0.25f,
     54,
     10,
     {0.76f, 0.25f, 0.12f, 1},
     {0, 0, 0, 0},
     {0, 0, 0, 1},
     {0, 0, 0, 0},
     250 / 3.0f,
     true},
    {"fireworks",
     [] { return ParticleFireworks::create(); },
     1500,
     -1,
     {0, -90},
     180,
     50,
     0,
     0,
     0,
     0,
     90,
     20,
     {W / 2, H / 2},
     {0, 0},
     3.5f,
     1,
     8,
     2,
     {0.5f, 0.5f, 0.5f, 1},
     {0.5f, 0.5f, 0.5f, 0.1f},
     {0.1f, 0.1f, 0.1f, 0.2f},
     {0.1f, 0.1f, 0.1f, 0.2f},
     1500 / 3.5f,
     false},
    {"flower",
     [] { return ParticleFlower::create(); },
     250,
     -1,
     {0, 0},
     80,
     10,
     -60,
     0,
     15,
     0,
     90,
     360,
     {W / 2, H / 2},
     {0, 0},
     4,
     1,
     30,
     10,
     {0.5f, 0.5f, 0.5f, 1},
     {0.5f, 0.5f, 0.5f, 0.5f},
     {0, 0, 0, 1},
     {0, 0, 0, 0},
     250 * 0.25f,
     true},
    {"galaxy",
     [] { return ParticleGalaxy::create(); },
     200,
     -1,
     {0, 0},
     60,
     10,
     -80,
     0,
     80,
     0,
     90,
     360,
     {W / 2, H / 2},
     {0, 0},
     4,
     1,
     37,
     10,
     {0.12f, 0.25f, 0.76f, 1},
     {0, 0, 0, 0},
     {0, 0, 0, 1},
     {0, 0, 0, 0},
     200 * 0.25f,
     true},
    {"meteor",
     [] { return ParticleMeteor::create(); },
     150,
     -1,
     {-200, 200},
     15,
     5,
     0,
     0,
     0,
     0,
     90,
     360,
     {W / 2, H / 2},
     {0, 0},
     2,
     1,
     60,
     10,
     {0.2f, 0.4f, 0.7f, 1},
     {0, 0, 0.2f, 0.1f},
     {0, 0, 0, 1},
     {0, 0, 0, 0},
     150 * 0.5f,
     true},
    {"rain",
     [] { return ParticleRain::create(); },
     1000,
     -1,
     {10, -10},
     130,
     30,
     0,
     1,
     0,
     1,
     -90,
     5,
     {W / 2, H},
     {W / 2, 0},
     4.5f,
     0,
     4,
     2,
     {0.7f, 0.8f, 1, 1},
     {0, 0, 0, 0},
     {0.7f, 0.8f, 1, 0.5f},
     {0, 0, 0, 0},
     20,
     false},
    {"smoke",
     [] { return ParticleSmoke::create(); },
     200,
     -1,
     {0, 0},
     25,
     10,
     0,
     0,
     0,
     0,
     90,
     5,
     {W / 2, 0},
     {20, 0},
     4,
     1,
     60,
     10,
     {0.8f, 0.8f, 0.8f, 1},
     {0.02f, 0.02f, 0.02f, 0},
     {0, 0, 0, 1},
     {0, 0, 0, 0},
     200 * 0.25f,
     false},
    {"snow",
     [] { return ParticleSnow::create(); },
     700,
     -1,
     {0, -1},
     5,
     1,
     0,
     1,
     0,
     1,
     -90,
     5,
     {W / 2, H + 10},
     {W / 2, 0},
     45,
     15,
     10,
     5,
     {1, 1, 1, 1},
     {0, 0, 0, 0},
     {1, 1, 1, 0},
     {0, 0, 0, 0},
     10,
     false},
    {"spiral",
     [] { return ParticleSpiral::create(); },
     500,
     -1,
     {0, 0},
     150,
     0,
     -380,
     0,
     45,
     0,
     90,
     0,
     {W / 2, H / 2},
     {0, 0},
     12,
     0,
     20,
     0,
     {0.5f, 0.5f, 0.5f, 1},
     {0.5f, 0.5f, 0.5f, 0},
     {0.5f, 0.5f, 0.5f, 1},
     {0.5f, 0.5f, 0.5f, 0},
     500 / 12.0f,
     false},
    {"sun",
     [] { return ParticleSun::create(); },
     350,
     -1,
     {0, 0},
     20,
     5,
     0,
     0,
     0,
     0,
     90,
     360,
     {W / 2, H / 2},
     {0, 0},
     1,
     0.5f,
     30,
     10,
     {0.76f, 0.25f, 0.12f, 1},
     {0, 0, 0, 0},
     {0, 0, 0, 1},
     {0, 0, 0, 0},
     350,
     true},
};

class MirelParticlePresetTest : public ::testing::Test {
protected:
    DrawingScope scope;
    UiWindow window;
};

// The first preset's texture becomes the reference for all later ones. Most values are compared
// exactly, so a row has to give the very float the preset sets.
TEST_F(MirelParticlePresetTest, EachPresetHasItsParameters) {
    Texture2D* spot = nullptr;
    for (const PresetRow& row : kRows) {
        SCOPED_TRACE(row.name);
        ParticleSystemQuad* s = row.create();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getTotalParticles(), row.count);
        EXPECT_EQ(s->getDuration(), row.duration);
        EXPECT_EQ(s->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
        EXPECT_EQ(s->getGravity(), row.gravity);
        EXPECT_EQ(s->getSpeed(), row.speed);
        EXPECT_EQ(s->getSpeedVar(), row.speedVar);
        EXPECT_EQ(s->getRadialAccel(), row.radial);
        EXPECT_EQ(s->getRadialAccelVar(), row.radialVar);
        EXPECT_EQ(s->getTangentialAccel(), row.tangential);
        EXPECT_EQ(s->getTangentialAccelVar(), row.tangentialVar);
        EXPECT_EQ(s->getAngle(), row.angle);
        EXPECT_EQ(s->getAngleVar(), row.angleVar);
        EXPECT_EQ(s->getPosition(), row.position);
        EXPECT_EQ(s->getPosVar(), row.posVar);
        EXPECT_EQ(s->getLife(), row.life);
        EXPECT_EQ(s->getLifeVar(), row.lifeVar);
        EXPECT_EQ(s->getStartSize(), row.startSize);
        EXPECT_EQ(s->getStartSizeVar(), row.startSizeVar);
        // The same for every preset and therefore not in the table. An end size of -1 keeps a
        // particle at its start size.
        EXPECT_EQ(s->getEndSize(), -1.0f);
        EXPECT_EQ(s->getStartColor(), row.startColor);
        EXPECT_EQ(s->getStartColorVar(), row.startColorVar);
        EXPECT_EQ(s->getEndColor(), row.endColor);
        EXPECT_EQ(s->getEndColorVar(), row.endColorVar);
        // Compared with a tolerance, since the rate comes from a division and the table may write
        // it as a product, such as 250 * 0.25f for a life of 4.
        EXPECT_FLOAT_EQ(s->getEmissionRate(), row.rate);
        EXPECT_EQ(s->isBlendAdditive(), row.additive);
        // Has to stop the test on null: otherwise a null texture in the first row would leave spot
        // unset and move the reference on to a later preset.
        ASSERT_NE(s->getTexture(), nullptr);
        if (spot == nullptr) {
            spot = s->getTexture();
        }
        EXPECT_EQ(s->getTexture(), spot) << "one shared spot";
    }
    // The shared texture is the one the director's cache holds under this key, not a private copy
    // of the first preset.
    EXPECT_EQ(Director::getInstance()->getTextureCache()->getTextureForKey("/__firePngData"), spot);
    EXPECT_EQ(spot->getPixelsWide(), 32);
    EXPECT_EQ(spot->getPixelsHigh(), 32);
}

TEST_F(MirelParticlePresetTest, FireIsAdditiveAtAThirdOfItsCount) {
    ParticleFire* fire = ParticleFire::create();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->getTotalParticles(), 250);
    // Exact on purpose, unlike in the table test: the rate must be the float quotient itself.
    EXPECT_EQ(fire->getEmissionRate(), 250.0f / 3.0f);
    EXPECT_EQ(fire->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_EQ(ParticleMeteor::create()->getTotalParticles(), 150);
}

// With 100 particles and a duration of 0.1 s the rate is 1000 per second, so each step of 0.01 s
// sends out about 10.
TEST_F(MirelParticlePresetTest, AnExplosionBurstsOnceAndLeavesItsParent) {
    ParticleExplosion* explosion = ParticleExplosion::createWithTotalParticles(100);
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->getEmissionRate(), 1000.0f);
    explosion->setAutoRemoveOnFinish(true);
    Node* parent = Node::create();
    parent->addChild(explosion);
    // Makes the explosion run. Only then does the scheduler's update reach it.
    parent->onEnter();
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    for (int32_t i = 0; i < 10; ++i) {
        scheduler->update(0.01f);
    }
    // Ten steps bring the elapsed time to the duration but not beyond it, so the system is still
    // active; the eleventh step ends it.
    EXPECT_TRUE(explosion->isActive());
    scheduler->update(0.01f);
    EXPECT_FALSE(explosion->isActive());
    const int32_t emitted = explosion->getParticleCount();
    // Leaves room for a few particles lost to float rounding in the steps. The upper bound is the
    // total, which emission can't pass.
    EXPECT_GE(emitted, 95);
    EXPECT_LE(emitted, 100);
    scheduler->update(0.01f);
    // Once inactive, the system only ages what it has, so the count can stay or fall but not rise.
    EXPECT_LE(explosion->getParticleCount(), emitted);
    // The table gives explosion particles a life of 5 with a variance of 2, so at most 7 s. Eighty
    // steps of 0.1 s make 8 s, enough for the last one to die and trigger the automatic removal;
    // the loop ends as soon as that happens.
    for (int32_t i = 0; i < 80 && parent->getChildrenCount() > 0; ++i) {
        scheduler->update(0.1f);
    }
    EXPECT_EQ(parent->getChildrenCount(), 0);
    parent->onExit();
}

}  // namespace
}  // namespace mirel2d
