/*
 * Builds real particle systems from XML and checks where new particles start: on the ground below
 * them, or spread over a ring or a box. Build makes a stage from the given attributes and returns
 * the emitter inside it, so that reference lasts only until the next Build. The ground test calls
 * InitParticle against a fake ground that records its rays. The shape test calls the spawn
 * function directly, writes the samples to a text file and lets a Python script judge them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/world/effects/emitter.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/sfx_kind_registry.h"
#include "engine/world/anim/i_world_ray_query.h"
#include "tests/engine/world/sfx_test_support.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

using testing::SfxStage;

// A ground at a fixed height below every point, counting the rays cast.
class FlatGround final : public IWorldRayQuery {
public:
    bool RayQuery(const Vector3& from, const Vector3& to, uint32_t, uint16_t, uint16_t, int32_t filter,
                  Vector3& hit) override {
        // Recorded before the outcome is decided, so rays that miss are counted too.
        rays.push_back({from, to});
        EXPECT_EQ(filter, 0);
        // A miss leaves the hit point untouched.
        if (!hits)
            return false;
        // Uses the x and z of the ray's start, which is exact only for the vertical rays cast
        // here.
        hit = {from.x, height, from.z};
        return true;
    }
    struct Ray {
        Vector3 from;
        Vector3 to;
    };
    std::vector<Ray> rays;
    float height = -3.0f;
    bool hits = true;
};

class EmitterShapesTest : public ::testing::Test {
protected:
    // A group of one particle system on a stage of its own; the stage built before goes first.
    Emitter& Build(const std::string& attributes) {
        // The assignment alone would construct the new stage while the old one still exists,
        // because the old one is destroyed last.
        stage.reset();
        stage = std::make_unique<SfxStage>();
        RegisterSfxCreators();
        // The attributes may close the element's tag to give it children.
        const std::string member =
            "<ParticleSystem Name=\"sparks\" FxLifeSpan=\"4\" ParticlesPerSecond=\"10\" "
            "MaxSpriteLifespan=\"2\" " +
            attributes + "></ParticleSystem>";
        EXPECT_TRUE(stage->Build(("<Effect FxLifeSpan=\"4\">" + member + "</Effect>").c_str()));
        // Set after the build, which creates the group and its stream. The fixed seed gives the
        // same samples in each run, so the statistical verdict does not change by chance.
        stage->group->random.SetSeed(4242);
        // Casting to a reference throws if the member is of another kind.
        return dynamic_cast<Emitter&>(*stage->group->FindSubFx("sparks"));
    }

    std::unique_ptr<SfxStage> stage;
};

TEST_F(EmitterShapesTest, EmitAtGroundTakesTheGroundOnlyWhereTheSceneHasOne) {
    Emitter& emitter = Build("EmitAtGround=\"true\"");
    Emitter::Particle& particle = *emitter.particles[0];
    emitter.InitParticle(particle, {1.0f, 5.0f, 2.0f}, {}, 0.0f);
    EXPECT_EQ(particle.position, (Vector3{1.0f, 5.0f, 2.0f})) << "no ground query: the position stays";

    FlatGround ground;
    stage->scene.ground = &ground;
    emitter.InitParticle(particle, {1.0f, 5.0f, 2.0f}, {}, 0.0f);
    EXPECT_EQ(particle.position, (Vector3{1.0f, -3.0f, 2.0f}));
    ASSERT_EQ(ground.rays.size(), 1u);
    // The ray runs from 2000 above the position to 2000 below it: 5 + 2000 = 2005 and 5 - 2000 =
    // -1995.
    EXPECT_EQ(ground.rays[0].from, (Vector3{1.0f, 2005.0f, 2.0f}));
    EXPECT_EQ(ground.rays[0].to, (Vector3{1.0f, -1995.0f, 2.0f}));
    ground.hits = false;
    emitter.InitParticle(particle, {1.0f, 5.0f, 2.0f}, {}, 0.0f);
    EXPECT_EQ(particle.position, (Vector3{1.0f, 5.0f, 2.0f})) << "no hit: the position stays";

    // Destroys the first stage, so the emitter and particle above must not be used any more, and
    // the new scene has to be given the ground again.
    Emitter& plain = Build("");
    stage->scene.ground = &ground;
    ground.hits = true;
    plain.InitParticle(*plain.particles[0], {1.0f, 5.0f, 2.0f}, {}, 0.0f);
    EXPECT_EQ(plain.particles[0]->position.y, 5.0f);
    // The two rays are the hit and the miss cast by the first emitter.
    EXPECT_EQ(ground.rays.size(), 2u) << "without EmitAtGround nothing is cast";
}

// Samples of the spawn function, written as "name low high values..." lines for scipy to judge.
TEST_F(EmitterShapesTest, RingRadiiAndBoxExtentsSpreadUniformlyAsScipyJudgesThem) {
    constexpr int kSamples = 3000;
    struct Measure {
        const char* name;
        float low;
        float high;
        float (*value)(const Vector3& position);
    };
    // One build and what is measured on it. With the radius key at 2, the shell runs from 2 to 2 +
    // 1 = 3 and the inside ring from 0.5 to 2. The box reaches 2 to each side in x, 3 in y and 0.5
    // in z.
    struct Shape {
        const char* attributes;
        std::vector<Measure> measures;
    };
    auto radial = [](const Vector3& p) { return p.Length(); };
    // The axis leans, so that the ring's plane is not a coordinate plane.
    const Shape shapes[] = {
        {"EmissionType=\"2\" RefThickerLen=\"1\" Inside=\"false\" PlaneDir=\"1,2,0\"",
         {{"ring_shell", 2.0f, 3.0f, radial}}},
        {"EmissionType=\"2\" RefThickerLen=\"0.5\" Inside=\"true\" PlaneDir=\"1,2,0\"",
         {{"ring_inside", 0.5f, 2.0f, radial}}},
        {"EmissionType=\"8\" RefThickerLen=\"0.5\" EmissionHight=\"3\"",
         {{"box_x", -2.0f, 2.0f, [](const Vector3& p) { return p.x; }},
          {"box_y", -3.0f, 3.0f, [](const Vector3& p) { return p.y; }},
          {"box_z", -0.5f, 0.5f, [](const Vector3& p) { return p.z; }}}},
    };
    const std::string path = zubo::testing::TempPath("emission_shapes.txt");
    std::ofstream out(path);
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.attributes);
        // The text ends without its closing bracket, because Build appends one before the end tag.
        Emitter& emitter = Build(std::string(shape.attributes) +
                                 "><EmissionRadiusFrame><Key Time=\"0\" Value=\"2\"/></EmissionRadiusFrame");
        std::vector<std::string> lines;
        // Each line starts with the name and bounds; the samples are appended to it below.
        for (const Measure& measure : shape.measures)
            lines.push_back(std::string(measure.name) + " " + std::to_string(measure.low) + " " +
                            std::to_string(measure.high));
        for (int i = 0; i < kSamples; ++i) {
            Vector3 position;
            Vector3 velocity;
            emitter.spawnFunction(emitter, position, velocity, 0.0f);
            // A single measure marks a ring here, so any other shape with just one measure would
            // be held to the plane check as well.
            if (shape.measures.size() == 1) {
                ASSERT_NEAR(position.Dot(emitter.planeDir), 0.0f, 1e-4f) << "a ring lies across its axis";
            }
            for (size_t m = 0; m < shape.measures.size(); ++m)
                lines[m] += " " + std::to_string(shape.measures[m].value(position));
        }
        for (const std::string& line : lines)
            out << line << "\n";
    }
    // Closing flushes the buffer; otherwise the script could read a file with its tail missing.
    out.close();
    const std::string command =
        std::string(ZUBO_PYTHON3) + " " + ZUBO_EFFECTS_TESTS "/check_emission_shapes.py " + path;
    // A result other than 0 means the script failed or could not be run.
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace zubo::world
