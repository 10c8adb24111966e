#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

class Emitter;

// The box every particle of an emitter can reach in its life: the spawn function sampled over the
// sampling period, each sample projected along its ballistic path, grown by the particle extent.
// Built once per effect data and shared by every effect of that data; never changes after.
class EmitterPathBounds {
public:
    struct Sample {
        Vector3 velocity;
        Vector3 position;
    };
    static constexpr int32_t kMinSamples = 128;
    // Far above what shipped effects ask for (2·A·L of a few thousand); keeps a bad description
    // from taking unbounded memory and time.
    static constexpr int32_t kMaxSamples = 65536;

    explicit EmitterPathBounds(Emitter& effect);

    // The count goes up or down by one when the effect is of the record's data; false otherwise.
    bool AddUser(const Emitter& effect);
    bool RemoveUser(const Emitter& effect);

    // trunc(2·A·L), at least kMinSamples; NaN and negative products give kMinSamples.
    static int32_t SampleCount(float rate, float life);

    int32_t GetUseCount() const { return useCount; }
    const std::vector<Sample>& GetSamples() const { return samples; }
    const math3d::BoundingBox& GetBounds() const { return bounds; }
    uint32_t GetDataId() const { return dataId; }
    int32_t GetSampleCount() const { return sampleCount; }

private:
    void Build(Emitter& effect);
    void Extend(const Vector3& point);

    int32_t useCount = 0;
    std::vector<Sample> samples;
    math3d::BoundingBox bounds;
    uint32_t dataId = 0;
    int32_t sampleCount = 0;
};

// The effect manager's records, one per effect data id: the first effect of a data builds it, the
// last one leaving destroys it. Only effects whose path bounds the manager keeps come here.
class EmitterPathBoundsRecords {
public:
    // Builds the record of the effect's data when there is none, counts the effect and hands the
    // record to it.
    EmitterPathBounds& Add(Emitter& effect);
    // Uncounts the effect; the record goes when no effect uses it.
    void Remove(Emitter& effect);
    // Null when no effect of that data is counted.
    const EmitterPathBounds* Find(uint32_t dataId) const;

private:
    std::unordered_map<uint32_t, std::unique_ptr<EmitterPathBounds>> records;
};

}  // namespace zubo::world
