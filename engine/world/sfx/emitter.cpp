/*
 * Makes a spawn sample from the emitter's spawn function, or from a default sample when none is
 * set.
 */
#include "engine/world/sfx/emitter.h"

namespace zubo::world {

Emitter::SpawnSample Emitter::MakeSpawnSample(float at, const void* tag) {
    SpawnSample sample;
    if (spawnFunction != nullptr)
        spawnFunction(*this, sample.position, sample.velocity, at);
    sample.velocity += velocityOffset;
    sample.tag = tag;
    // The recorded copy already includes the velocity offset and tag. A capacity of 0 records
    // nothing.
    if (static_cast<int64_t>(recordedSamples.size()) < recordedCapacity)
        recordedSamples.push_back(sample);
    return sample;
}

}  // namespace zubo::world
