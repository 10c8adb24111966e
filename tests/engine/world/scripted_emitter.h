/*
 * Gives tests an emitter whose particles start from simple functions of time, so expected values
 * can be worked out by hand. The spawn function computes them, and InitParticle only records what
 * it is handed, leaving the particle itself untouched.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/effects/emitter.h"

namespace zubo::world::testing {

// An emitter whose spawn function is scripted ((1.5t, 0.25 - 2t, 3) moving at (1 - t, 2, 0.5t) times
// velocityScale), with a pool of its own and a record of every particle initialisation.
class ScriptedEmitter : public Emitter {
public:
    struct Init {
        const Particle* particle;
        Vector3 position;
        Vector3 velocity;
        float timeOffset;
    };

    explicit ScriptedEmitter(int32_t poolSize = 0) : storage(static_cast<size_t>(poolSize)) {
        // The inherited list points into storage, so storage must keep its size from here on: a
        // reallocation would leave those pointers dangling.
        for (Particle& particle : storage)
            particles.push_back(&particle);
        capacity = poolSize;
        spawnFunction = &Script;
    }

    static void Script(Emitter& emitter, Vector3& position, Vector3& velocity, float at) {
        // The constructor installs this function on a ScriptedEmitter, which the cast relies on.
        // With at 0.5 and velocityScale 2 the position is (0.75, -0.75, 3) and the velocity (1, 4,
        // 0.5).
        auto& self = static_cast<ScriptedEmitter&>(emitter);
        ++self.spawnCalls;
        position = {1.5f * at, 0.25f - 2.0f * at, 3.0f};
        velocity = Vector3{1.0f - at, 2.0f, 0.5f * at} * self.velocityScale;
    }

    uint32_t GetDataId() const override { return dataId; }
    float GetParticleExtent() const override { return extent; }
    void SetPathBounds(EmitterPathBounds* bounds) override { pathBounds = bounds; }
    ISkeletalBones* GetBoundModel() override { return boundModel; }
    void InitParticle(Particle& particle, const Vector3& position, const Vector3& velocity, float timeOffset) override {
        inits.push_back({&particle, position, velocity, timeOffset});
    }

    std::vector<Particle> storage;
    float velocityScale = 1.0f;
    float extent = 0.0f;
    int spawnCalls = 0;
    EmitterPathBounds* pathBounds = nullptr;
    ISkeletalBones* boundModel = nullptr;
    std::vector<Init> inits;
};

}  // namespace zubo::world::testing
