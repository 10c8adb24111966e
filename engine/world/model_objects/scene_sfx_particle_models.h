#pragma once

#include "engine/world/space/i_sfx_particle_model.h"

namespace zubo::world {

// The particle model effects' models: the model factory's models of the description's mesh data, or
// clones of the model the effect hangs on, each on a child node of the effect's node, drawn with the
// material set of its mesh renderer (channels 0 to 3 are the group's four controllers). Main thread.
class SceneSfxParticleModels final : public ISfxParticleModelSource {
public:
    static SceneSfxParticleModels& Instance();

    // Null without mesh data or when the factory makes no model of it.
    ISfxParticleModel* CreateModel(const ParticleModelFxData& data) override;
    // Null when the host is not a model.
    ISfxParticleModel* GetHookModel(ISfxHostModel& host) override;

private:
    SceneSfxParticleModels() = default;
};

}  // namespace zubo::world
