/*
 * Keeps two separate maps of effects that it owns, one for render effects and one for effects that
 * apply parameters, both keyed by the id each effect reports. Nothing stops the same id from being
 * in both maps, so lookups and removals that span them try the apply map first. Each map has its
 * own update pass, which the caller runs separately and which skips disabled effects.
 */
#include "engine/world/environment_effect_mgr.h"

#include "engine/utils/hashing.h"

namespace zubo::world {
namespace {

template <typename Map>
void UpdateEnabled(Map& effects, float argument) {
    // The map is walked in place, so an effect's Update must not remove itself from the map: that
    // would invalidate the iterator the loop stands on.
    for (auto& [id, effect] : effects) {
        if (effect->IsEnabled())
            effect->Update(argument);
    }
}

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

void EnvironmentEffectMgr::AddRenderEffect(std::unique_ptr<IEnvironmentRenderEffect> effect) {
    if (effect != nullptr) {
        const uint32_t id = effect->GetEffectId();
        // An effect already stored under this id is replaced, so a pointer looked up earlier for
        // that id must not be used afterwards.
        renderEffects[id] = std::move(effect);
    }
}

void EnvironmentEffectMgr::AddApplyEffect(std::unique_ptr<IEnvironmentApplyParamsEffect> effect) {
    if (effect != nullptr) {
        const uint32_t id = effect->GetEffectId();
        applyEffects[id] = std::move(effect);
    }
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

// The short circuit removes one effect per call: with the id in both maps, the first call drops
// the apply effect and a second call drops the render effect.
bool EnvironmentEffectMgr::Remove(uint32_t id) { return RemoveApplyEffect(id) || RemoveRenderEffect(id); }

// Reaches just the effects whose id equals the hash of their name.
void EnvironmentEffectMgr::Remove(const char* name) {
    if (name != nullptr)
        Remove(common::HashString(name));
}

void EnvironmentEffectMgr::UpdateRenderEffects(float argument) { UpdateEnabled(renderEffects, argument); }

void EnvironmentEffectMgr::UpdateApplyEffects(float argument) { UpdateEnabled(applyEffects, argument); }

void EnvironmentEffectMgr::Clear() {
    renderEffects.clear();
    applyEffects.clear();
}

}  // namespace zubo::world
