#pragma once

#include "engine/world/interface/i_world_units.h"

namespace zubo::world {

// The effects' shared drawing resources over the world's life: the particle effect and its sampler
// blocks made at the start, every variant, soft technique and gradient given back at the shut-down.
// Main thread.
class ParticleRenderService final : public IWorldUnit {
public:
    static ParticleRenderService& Instance();

    bool Start() override;
    void Shutdown() override;

private:
    ParticleRenderService() = default;
};

}  // namespace zubo::world
