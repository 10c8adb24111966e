/*
 * Holds the environment effects in two maps keyed by id, one drawn each frame and one for shader
 * data. The Add calls take ownership, lookups lend plain pointers, and Remove or Clear destroys
 * the effect. The two maps are independent, so one id can sit in both. Weather particles are
 * reached by name and serial together, so a holder of an old serial cannot touch a later effect of
 * the same name.
 */
#include "engine/world/effects/environment_effect_mgr.h"

#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/weather_particle_effect.h"

namespace zubo::world {
namespace {

template <typename Map, typename Effect>
bool AddTo(Map& effects, Effect effect) {
    if (effect == nullptr)
        return false;
    // Read before the move below, which leaves effect null.
    const uint32_t id = effect->GetEffectId();
    if (effects.count(id) != 0) {
        common::LogWarning("Add a repeat EnvironmentEffect %s", effect->GetEffectName());
        return false;
    }
    effects.emplace(id, std::move(effect));
    return true;
}

// The pointer is borrowed and dies with the map entry.
template <typename Map>
auto* FindIn(const Map& effects, uint32_t id) {
    auto found = effects.find(id);
    return found != effects.end() ? found->second.get() : nullptr;
}

}  // namespace

EnvironmentEffectMgr& EnvironmentEffectMgr::Instance() {
    static EnvironmentEffectMgr registry;
    return registry;
}

EnvironmentEffectMgr::~EnvironmentEffectMgr() { Clear(); }

bool EnvironmentEffectMgr::AddRenderEffect(std::unique_ptr<IEnvironmentRenderEffect> effect) {
    return AddTo(renderEffects, std::move(effect));
}

bool EnvironmentEffectMgr::AddApplyEffect(std::unique_ptr<IEnvironmentApplyParamsEffect> effect) {
    return AddTo(applyEffects, std::move(effect));
}

IEnvironmentRenderEffect* EnvironmentEffectMgr::FindRenderEffect(uint32_t id) const {
    return FindIn(renderEffects, id);
}

IEnvironmentApplyParamsEffect* EnvironmentEffectMgr::FindApplyEffect(uint32_t id) const {
    return FindIn(applyEffects, id);
}

IEnvEffect* EnvironmentEffectMgr::Find(uint32_t id) const {
    if (IEnvEffect* found = FindApplyEffect(id))
        return found;
    return FindRenderEffect(id);
}

bool EnvironmentEffectMgr::RemoveRenderEffect(uint32_t id) { return renderEffects.erase(id) != 0; }

bool EnvironmentEffectMgr::RemoveApplyEffect(uint32_t id) { return applyEffects.erase(id) != 0; }

// Stops at the first hit, so with the id in both maps one call removes the apply effect and a
// second the render effect.
bool EnvironmentEffectMgr::Remove(uint32_t id) { return RemoveApplyEffect(id) || RemoveRenderEffect(id); }

IWeatherParticleEffect* EnvironmentEffectMgr::FindWeatherParticle(const char* name, uint64_t serial) {
    if (name == nullptr)
        return nullptr;
    // The cast gives null both for a missing id and for a render effect of another type.
    auto* effect = dynamic_cast<WeatherParticleEffect*>(FindRenderEffect(common::HashString(name)));
    return effect != nullptr && effect->GetSerial() == serial ? effect : nullptr;
}

void EnvironmentEffectMgr::RemoveWeatherParticle(const char* name, uint64_t serial) {
    if (FindWeatherParticle(name, serial) != nullptr)
        RemoveRenderEffect(common::HashString(name));
}

void EnvironmentEffectMgr::RenderEffects(render::ISceneContext& queue) {
    // Render must not remove an effect from this map: erasing the current entry would invalidate
    // the loop.
    for (auto& [id, effect] : renderEffects) {
        if (effect->IsEnabled())
            effect->Render(queue);
    }
}

void EnvironmentEffectMgr::Clear() {
    renderEffects.clear();
    applyEffects.clear();
}

}  // namespace zubo::world
