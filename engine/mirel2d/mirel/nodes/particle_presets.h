/*
 * Gives the built-in particle effects one class template, where the preset kind picks the
 * parameters at compile time and the aliases name the resulting types.
 */
#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/nodes/particle_system_quad.h"

namespace mirel2d {

// The values are used as indexes into the preset table, so the order here and the order of the
// rows must change together, with SUN kept last for the table's size check.
enum class ParticlePresetKind : int32_t {
    EXPLOSION,
    FIRE,
    FIREWORKS,
    FLOWER,
    GALAXY,
    METEOR,
    RAIN,
    SMOKE,
    SNOW,
    SPIRAL,
    SUN,
};

// A quad particle system with a fixed gravity-mode parameter set and the shared built-in spot
// texture (cached under "/__firePngData").
template <ParticlePresetKind Kind>
class ParticlePreset : public ParticleSystemQuad {
public:
    static ParticlePreset* create();
    // Replaces only the preset's default count; an emission rate derived from the total changes in
    // proportion.
    static ParticlePreset* createWithTotalParticles(int32_t count);

    bool init() override;
    bool initWithParticleCount(int32_t count) override;

protected:
    ParticlePreset() = default;
};

using ParticleExplosion = ParticlePreset<ParticlePresetKind::EXPLOSION>;
using ParticleFire = ParticlePreset<ParticlePresetKind::FIRE>;
using ParticleFireworks = ParticlePreset<ParticlePresetKind::FIREWORKS>;
using ParticleFlower = ParticlePreset<ParticlePresetKind::FLOWER>;
using ParticleGalaxy = ParticlePreset<ParticlePresetKind::GALAXY>;
using ParticleMeteor = ParticlePreset<ParticlePresetKind::METEOR>;
using ParticleRain = ParticlePreset<ParticlePresetKind::RAIN>;
using ParticleSmoke = ParticlePreset<ParticlePresetKind::SMOKE>;
using ParticleSnow = ParticlePreset<ParticlePresetKind::SNOW>;
using ParticleSpiral = ParticlePreset<ParticlePresetKind::SPIRAL>;
using ParticleSun = ParticlePreset<ParticlePresetKind::SUN>;

}  // namespace mirel2d
