/*
 * Estimates the space an emitter's particles cover and shares the result between effects with the
 * same data id. A record samples the emitter's spawn function over one period, extends a box by
 * each sample's start and its projected end of life, then widens it by the particle extent. The
 * records map builds on the first Add, counts users and erases the entry when the count falls to
 * zero.
 */
#include "engine/world/effects/emitter_path_bounds.h"

#include <algorithm>

#include "engine/world/effects/emitter.h"

namespace zubo::world {

EmitterPathBounds::EmitterPathBounds(Emitter& effect) { Build(effect); }

int32_t EmitterPathBounds::SampleCount(float rate, float life) {
    // Rate 50 and life 3 give 300 samples; rate 10 and life 2 give 40, raised to 128. Testing the
    // upper limit before the cast keeps it in range even for infinity.
    const float product = 2.0f * rate * life;
    // Written so that NaN fails the first test.
    if (!(product >= static_cast<float>(kMinSamples)))
        return kMinSamples;
    if (product >= static_cast<float>(kMaxSamples))
        return kMaxSamples;
    return static_cast<int32_t>(product);
}

void EmitterPathBounds::Build(Emitter& effect) {
    dataId = effect.GetDataId();
    const float life = effect.lifeLimit;
    sampleCount = SampleCount(effect.pathSampleRate, life);
    // Samples fall at 0, step, 2 * step and so on, ending one step short of the period. The count
    // is at least kMinSamples, so the division is never by zero.
    const float step = effect.samplingPeriod / static_cast<float>(sampleCount);
    samples.reserve(static_cast<size_t>(sampleCount));
    float at = 0.0f;
    for (int32_t i = 0; i < sampleCount; ++i) {
        const Emitter::SpawnSample spawned = effect.MakeSpawnSample(at, nullptr);
        samples.push_back({spawned.velocity, spawned.position});
        at += step;
    }
    // Acceleration is taken at the curve's start and held for the whole life: -10 over 2 seconds
    // gives a drop of -20.
    const Vector3 gravity = effect.acceleration * effect.accelerationCurve.Evaluate(0.0f);
    const Vector3 drop = gravity * life * life * 0.5f;
    for (const Sample& sample : samples) {
        Extend(sample.position);
        Extend(sample.position + sample.velocity * life + drop);
    }
    const float extent = effect.GetParticleExtent();
    bounds = math3d::BoundingBox::FromCenter(bounds.GetCenter(), bounds.halfExtents + Vector3{extent, extent, extent});
}

void EmitterPathBounds::Extend(const Vector3& point) {
    // The first point replaces the default box, so the origin is not included unless a point
    // reaches it.
    if (bounds.valid == 0) {
        bounds.max = bounds.min = point;
        bounds.valid = 1;
    } else {
        for (int i = 0; i < 3; ++i) {
            bounds.max[i] = std::max(bounds.max[i], point[i]);
            bounds.min[i] = std::min(bounds.min[i], point[i]);
        }
    }
    bounds.halfExtents = (bounds.max - bounds.min) * 0.5f;
}

bool EmitterPathBounds::AddUser(const Emitter& effect) {
    if (effect.GetDataId() != dataId)
        return false;
    ++useCount;
    return true;
}

bool EmitterPathBounds::RemoveUser(const Emitter& effect) {
    if (effect.GetDataId() != dataId)
        return false;
    --useCount;
    return true;
}

EmitterPathBounds& EmitterPathBoundsRecords::Add(Emitter& effect) {
    // Indexing inserts an empty slot for a new id, which the null test then fills. The record
    // lives on the heap, so pointers to it survive rehashing of the map.
    std::unique_ptr<EmitterPathBounds>& record = records[effect.GetDataId()];
    if (record == nullptr)
        record = std::make_unique<EmitterPathBounds>(effect);
    record->AddUser(effect);
    effect.SetPathBounds(record.get());
    return *record;
}

// Call it once for each Add. Erasing destroys the record, and with it every pointer that Add or
// Find gave out; an unknown id does nothing.
void EmitterPathBoundsRecords::Remove(Emitter& effect) {
    auto found = records.find(effect.GetDataId());
    if (found == records.end())
        return;
    found->second->RemoveUser(effect);
    if (found->second->GetUseCount() <= 0)
        records.erase(found);
}

const EmitterPathBounds* EmitterPathBoundsRecords::Find(uint32_t id) const {
    auto found = records.find(id);
    return found != records.end() ? found->second.get() : nullptr;
}

}  // namespace zubo::world
