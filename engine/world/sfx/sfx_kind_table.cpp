/*
 * Maps the hash of an XML element's name to a function that creates the matching description
 * object. The table fills itself with the built-in kinds when first used; after that, lookups and
 * registrations go through one lock. A lookup returns the creator without calling it, so the
 * object is made outside the lock.
 */
#include "engine/world/sfx/sfx_kind_table.h"

#include <unordered_map>

#include "engine/utils/critical_section.h"
#include "engine/utils/hashing.h"
#include "engine/world/sfx/sfx_base_data.h"
#include "engine/world/sfx/sfx_control_data.h"
#include "engine/world/sfx/sfx_camera_sound_data.h"
#include "engine/world/sfx/leading_fx_data.h"
#include "engine/world/sfx/model_fx_data.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "engine/world/sfx/polytube_fx_data.h"
#include "engine/world/sfx/sprite_fx_data.h"

namespace zubo::world {
namespace {

// The event-sound kind's element is known to the reader by a name's hash as well as by "FxSoundFmod",
// the name our own files use.
constexpr uint32_t kSoundFmodElementHash = 0x8CAED9F5;

// Each instantiation is a plain function, so its address fits the table. The caller owns the new
// object.
template <typename Data>
SfxBaseData* Make() {
    return new Data;
}

struct KindTable {
    KindTable() {
        const struct {
            const char* element;
            SfxDataCreator creator;
        } named[] = {
            {"Dummy", Make<DummyFxData>},
            {"FxGroup", Make<FxGroupData>},
            {"LightingFx", Make<LightingFxData>},
            {"FxSound", Make<SoundWavFxData>},
            {"FxSoundFmod", Make<SoundFmodFxData>},
            {"SpeedRate", Make<SpeedFxData>},
            {"MtlCtrl", Make<MtlCtrlFxData>},
            {"ShaderCtrl", Make<ShaderCtrlFxData>},
            {"FxCamera", Make<CameraShakeSfxData>},
            {"PostProcess", Make<PostProcessFxData>},
            {"PForceMagnet", Make<ParticleForceMagnetData>},
            {"PForceVortex", Make<ParticleForceVortexData>},
            {"ParticleSystem", Make<ParticlePolyFxData>},
            {"ParticleModel", Make<ParticleModelFxData>},
            {"ParticleRes", Make<ParticleResData>},
            {"ParticlePolyTube", Make<ParticlePolyTubeFxData>},
            {"GpuParticle", Make<GpuParticleSfxData>},
            {"Model", Make<ModelFxData>},
            {"VegCollision", Make<VegCollisionSfxData>},
            {"Sprite", Make<SpriteFxData>},
            {"Leading", Make<LeadingFxData>},
            {"LeadingEx", Make<LeadingExFxData>},
            {"PolyTube", Make<PolytubeFxData>},
            {"PolyTubeEx", Make<PolytubeExFxData>},
        };
        // Only hashes are kept, so two names with the same hash would share an entry and the later
        // row would win.
        for (const auto& row : named)
            creators[common::HashString(row.element)] = row.creator;
        // A second key for the creator that "FxSoundFmod" already has; both give the same kind of
        // object.
        creators[kSoundFmodElementHash] = Make<SoundFmodFxData>;
    }

    common::CriticalSection lock;
    std::unordered_map<uint32_t, SfxDataCreator> creators;
};

// A local static is built once, on the first call, even with several threads, so a registration
// during start-up finds the built-in kinds already in place.
KindTable& Table() {
    static KindTable table;
    return table;
}

}  // namespace

SfxDataCreator FindSfxDataKind(uint32_t elementHash) {
    KindTable& table = Table();
    common::ScopedLock guard(&table.lock);
    // Searched with find because indexing would insert an empty entry for an unknown hash. Callers
    // must expect null.
    auto found = table.creators.find(elementHash);
    return found != table.creators.end() ? found->second : nullptr;
}

void RegisterSfxDataKind(uint32_t elementHash, SfxDataCreator creator) {
    KindTable& table = Table();
    common::ScopedLock guard(&table.lock);
    // A creator replaces the one filed under the hash, built-in kinds included, and null removes
    // the entry. Objects already made are not touched.
    if (creator != nullptr)
        table.creators[elementHash] = creator;
    else
        table.creators.erase(elementHash);
}

}  // namespace zubo::world
