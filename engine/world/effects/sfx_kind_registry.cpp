/*
 * Maps each effect kind's number to the function that creates such an effect. The table fills
 * itself with the program's own creators on first use, RegisterSfxKind then replaces or removes
 * single entries, and RegisterSfxCreators puts the whole table back. All the functions work on the
 * one map returned by Creators, which has no lock of its own, so changes to it must not overlap
 * with lookups from another thread.
 */
#include "engine/world/effects/sfx_kind_registry.h"

#include <map>
#include <utility>

#include "engine/world/effects/camera_shake_sfx.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/fx_sound_fmod.h"
#include "engine/world/effects/fx_sound_wav.h"
#include "engine/world/effects/gpu_particle_poly.h"
#include "engine/world/effects/gpu_poly_tube_fx.h"
#include "engine/world/effects/leading_ex_fx.h"
#include "engine/world/effects/leading_fx.h"
#include "engine/world/effects/lighting_fx.h"
#include "engine/world/effects/model_fx.h"
#include "engine/world/effects/mtl_ctrl_sfx.h"
#include "engine/world/effects/particle_model.h"
#include "engine/world/effects/particle_poly.h"
#include "engine/world/effects/particle_force.h"
#include "engine/world/effects/particle_poly_tube.h"
#include "engine/world/effects/speed_rate_fx.h"
#include "engine/world/effects/sprite_fx.h"
#include "engine/world/effects/particle_res.h"
#include "engine/world/effects/poly_tube_ex_fx.h"
#include "engine/world/effects/post_process_sfx.h"
#include "engine/world/effects/shader_ctrl_sfx.h"
#include "engine/world/effects/veg_collision_sfx.h"
#include "engine/world/space/world_options.h"
#include "engine/world/sfx/sfx_base_data.h"
#include "engine/world/effects/sfx_base.h"

namespace zubo::world {
namespace {

using CreatorMap = std::map<int32_t, SfxCreator>;

// The creators of the kinds the program has; kinds join it as they are built.
CreatorMap ProgramCreators() {
    // Nothing is created while the table is built; each entry runs when its kind is asked for. The
    // world switches are therefore read per effect: turning gpuParticle on changes the particle
    // effects made afterwards, without registering again. The casts give each creator the same
    // return type, SfxBase*, which the two arms of a conditional also need in order to agree.
    return {
        {SfxBaseData::kParticlePoly,
         [] {
             // With GPU particles on, the particle system that draws through the instanced quad.
             return GetWorldSwitches().gpuParticle ? static_cast<SfxBase*>(GpuParticlePoly::Create())
                                                   : static_cast<SfxBase*>(ParticlePoly::Create());
         }},
        {SfxBaseData::kParticleModel, [] { return static_cast<SfxBase*>(new ParticleModel); }},
        {SfxBaseData::kParticleRes, [] { return static_cast<SfxBase*>(ParticleRes::Create()); }},
        {SfxBaseData::kParticlePolyTube, [] { return static_cast<SfxBase*>(ParticlePolyTube::Create()); }},
        {SfxBaseData::kPolyTube,
         [] {
             // With GPU poly-tubes on, the trail drawn as instances by the shader where it can be.
             return GetWorldSwitches().gpuPolyTube ? static_cast<SfxBase*>(new GpuPolyTubeFx)
                                                   : static_cast<SfxBase*>(new PolyTubeFx);
         }},
        {SfxBaseData::kPolyTubeEx, [] { return static_cast<SfxBase*>(new PolyTubeExFx); }},
        {SfxBaseData::kModel, [] { return static_cast<SfxBase*>(new ModelFx); }},
        {SfxBaseData::kVegCollision, [] { return static_cast<SfxBase*>(new VegCollisionSfx); }},
        {SfxBaseData::kSprite, [] { return static_cast<SfxBase*>(SpriteFx::Create()); }},
        {SfxBaseData::kLeading, [] { return static_cast<SfxBase*>(new LeadingFx); }},
        {SfxBaseData::kLeadingEx, [] { return static_cast<SfxBase*>(new LeadingExFx); }},
        {SfxBaseData::kSoundWav, [] { return static_cast<SfxBase*>(new FxSoundWav); }},
        {SfxBaseData::kSoundFmod, [] { return static_cast<SfxBase*>(new FxSoundFmod); }},
        {SfxBaseData::kLighting, [] { return static_cast<SfxBase*>(new LightingFx); }},
        {SfxBaseData::kSpeedRate, [] { return static_cast<SfxBase*>(new SpeedRateFx); }},
        {SfxBaseData::kMtlCtrl, [] { return static_cast<SfxBase*>(new MtlCtrlSfx); }},
        {SfxBaseData::kShaderCtrl, [] { return static_cast<SfxBase*>(new ShaderCtrlSfx); }},
        {SfxBaseData::kCameraShake, [] { return static_cast<SfxBase*>(new CameraShakeSfx); }},
        {SfxBaseData::kPostProcess, [] { return static_cast<SfxBase*>(new PostProcessSfx); }},
        {SfxBaseData::kForceMagnet, [] { return static_cast<SfxBase*>(new ParticleForceMagnet); }},
        {SfxBaseData::kForceVortex, [] { return static_cast<SfxBase*>(new ParticleForceVortex); }},
        {SfxBaseData::kDummy, [] { return static_cast<SfxBase*>(FxDummy::Create()); }},
        {SfxBaseData::kGroup, [] { return static_cast<SfxBase*>(FxGroup::Create()); }},
    };
}

// The map is built on the first call, so kinds can be created or registered even before
// SfxFactory::Start. The reference leads to the map itself, and callers change it in place.
CreatorMap& Creators() {
    static CreatorMap creators = ProgramCreators();
    return creators;
}

}  // namespace

// Answers null for a kind without a creator, so callers must check the result. The lookup uses
// find because indexing the map would add an empty entry for an unknown kind, which
// GetRegisteredSfxKinds would then list.
SfxBase* CreateSfxByKind(int32_t kind) {
    auto found = Creators().find(kind);
    return found != Creators().end() ? found->second() : nullptr;
}

// The last registration of a kind wins, and a null creator removes the kind. After
// RegisterSfxKind(SfxBaseData::kSprite, nullptr), sprites come back as null from CreateSfxByKind
// until a creator is registered again or the table is reset. Effects already made are not touched.
void RegisterSfxKind(int32_t kind, SfxCreator creator) {
    if (creator != nullptr)
        Creators()[kind] = creator;
    else
        Creators().erase(kind);
}

// Assigns the whole table, so extra kinds vanish and replaced or removed ones return to the
// program's own. SfxFactory::Start calls this, so a custom kind has to be registered after Start
// to last.
void RegisterSfxCreators() { Creators() = ProgramCreators(); }

// The kinds come out in ascending order, as the map is sorted by kind. The result is a copy that
// later registrations do not change.
std::vector<int32_t> GetRegisteredSfxKinds() {
    std::vector<int32_t> kinds;
    for (const auto& [kind, creator] : Creators())
        kinds.push_back(kind);
    return kinds;
}

}  // namespace zubo::world
