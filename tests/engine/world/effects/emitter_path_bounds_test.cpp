/*
 * Checks the box computed around an emitter's sampled path, and the records that let effects with
 * the same data id share one such box. Constructing the bounds calls the emitter's spawn function
 * once for each sample, so the emitter has to be fully prepared beforehand. The records build on
 * the first effect of an id, count the users after that and drop the entry when the last one
 * leaves.
 */
#include "engine/world/effects/emitter_path_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "path_bounds_expectations.inc"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/scripted_emitter.h"

namespace zubo::world {
namespace {

using testing::ScriptedEmitter;
using testing::Vec;

// The emitter of a case: its curve gives the case's value at time 0 from two keys.
void Prepare(ScriptedEmitter& emitter, const PathBoundsCase& c, uint32_t dataId) {
    emitter.dataId = dataId;
    emitter.pathSampleRate = c.rate;
    emitter.lifeLimit = c.life;
    emitter.samplingPeriod = c.period;
    emitter.velocityScale = c.velocityScale;
    emitter.velocityOffset = Vec(c.velocityOffset);
    emitter.acceleration = Vec(c.acceleration);
    emitter.accelerationCurve.AddKey(0.0f, c.curveValue);
    // The second key doubles the value, so for a curve value other than zero, reading at a time
    // other than 0 would give another acceleration.
    emitter.accelerationCurve.AddKey(1.0f, c.curveValue * 2.0f);
    emitter.extent = c.extent;
}

TEST(EmitterPathBoundsTest, SampleCountsAreTwiceALAtLeast128AndBounded) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float rate, life;
        int32_t samples;
    };
    // Twice 50 x 2 is 200, while twice 5 x 2 is only 20 and is raised to 128. Twice 32767.9 is
    // 65535.8 and loses its fraction. NaN ends at the lower bound; a product that overflows, or
    // -inf x -1, ends at the upper one.
    const Case cases[] = {{5.0f, 2.0f, 128},    {50.0f, 2.0f, 200},     {0.0f, 0.0f, 128},     {-50.0f, 2.0f, 128},
                          {nan, 1.0f, 128},     {1.0f, nan, 128},       {1e30f, 1e10f, 65536}, {inf, 1.0f, 65536},
                          {-inf, -1.0f, 65536}, {32767.9f, 1.0f, 65535}};
    for (const Case& c : cases)
        EXPECT_EQ(EmitterPathBounds::SampleCount(c.rate, c.life), c.samples) << c.rate << " x " << c.life;
}

TEST(EmitterPathBoundsTest, BoxesEqualNumpysOverTheSameSamples) {
    for (const PathBoundsCase& c : kPathBoundsCases) {
        SCOPED_TRACE(c.name);
        ScriptedEmitter emitter;
        Prepare(emitter, c, 7);
        const EmitterPathBounds bounds(emitter);
        EXPECT_EQ(bounds.GetSampleCount(), c.samples);
        EXPECT_EQ(bounds.GetSamples().size(), static_cast<size_t>(c.samples));
        EXPECT_EQ(emitter.spawnCalls, c.samples);
        EXPECT_EQ(bounds.GetDataId(), 7u);
        // Built directly and not through the records, so no effect counts as a user.
        EXPECT_EQ(bounds.GetUseCount(), 0);
        EXPECT_EQ(bounds.GetBounds().max, Vec(c.max));
        EXPECT_EQ(bounds.GetBounds().min, Vec(c.min));
        EXPECT_EQ(bounds.GetBounds().halfExtents, Vec(c.halfExtents));
        EXPECT_EQ(bounds.GetBounds().valid, 1u);
    }
}

TEST(EmitterPathBoundsTest, EffectsOfOneDataShareARecordUntilTheLastLeaves) {
    EmitterPathBoundsRecords records;
    ScriptedEmitter first, second, other;
    Prepare(first, kPathBoundsCases[0], 11);
    // Takes another case's parameters under the same id, which shows that sharing goes by the id
    // alone.
    Prepare(second, kPathBoundsCases[1], 11);
    Prepare(other, kPathBoundsCases[1], 12);
    EmitterPathBounds& record = records.Add(first);
    EXPECT_EQ(first.pathBounds, &record);
    EXPECT_EQ(&records.Add(second), &record);
    EXPECT_EQ(second.pathBounds, &record);
    EXPECT_EQ(record.GetUseCount(), 2);
    // Built from the first effect's parameters, not again for the second.
    EXPECT_EQ(second.spawnCalls, 0);
    EXPECT_EQ(record.GetSampleCount(), 128);
    // An effect of another id is refused both ways, and the use count must not move.
    EXPECT_FALSE(record.AddUser(other));
    EXPECT_FALSE(record.RemoveUser(other));
    EXPECT_EQ(record.GetUseCount(), 2);
    records.Add(other);
    records.Remove(first);
    EXPECT_EQ(records.Find(11), &record);
    EXPECT_EQ(record.GetUseCount(), 1);
    // The last user takes the record out, so the reference to it must not be used from here on.
    records.Remove(second);
    EXPECT_EQ(records.Find(11), nullptr);
    EXPECT_NE(records.Find(12), nullptr);
}

TEST(EmitterPathBoundsTest, BuildingRecordsTheFirstSamplesOfTheEmitter) {
    ScriptedEmitter emitter;
    Prepare(emitter, kPathBoundsCases[0], 1);
    // Fewer than the samples drawn, so only the first three are kept.
    emitter.recordedCapacity = 3;
    const EmitterPathBounds bounds(emitter);
    ASSERT_EQ(emitter.recordedSamples.size(), 3u);
    EXPECT_EQ(emitter.recordedSamples[2].position, bounds.GetSamples()[2].position);
    // No particle stands behind a sample drawn for the bounds, so its tag is null.
    EXPECT_EQ(emitter.recordedSamples[2].tag, nullptr);
}

}  // namespace
}  // namespace zubo::world
