#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/world/effects/env_effect.h"
#include "engine/world/interface/i_world_units.h"

namespace zubo::world {

// The process's environment effects by id, those that draw and those that feed shader data, each
// owned by the registry. Main thread.
class EnvironmentEffectMgr final : public IEnvironmentEffects {
public:
    static EnvironmentEffectMgr& Instance();
    ~EnvironmentEffectMgr();

    // An effect of an id already held is refused (logged and deleted): false.
    bool AddRenderEffect(std::unique_ptr<IEnvironmentRenderEffect> effect);
    bool AddApplyEffect(std::unique_ptr<IEnvironmentApplyParamsEffect> effect);
    IEnvironmentRenderEffect* FindRenderEffect(uint32_t id) const;
    IEnvironmentApplyParamsEffect* FindApplyEffect(uint32_t id) const;
    // The apply effects first, then the render effects.
    IEnvEffect* Find(uint32_t id) const;
    bool RemoveRenderEffect(uint32_t id);
    bool RemoveApplyEffect(uint32_t id);
    // The apply effects first; true when either held the id.
    bool Remove(uint32_t id);
    IWeatherParticleEffect* FindWeatherParticle(const char* name, uint64_t serial) override;
    void RemoveWeatherParticle(const char* name, uint64_t serial) override;
    // The enabled render effects in id order, once a frame.
    void RenderEffects(render::ISceneContext& queue);
    void Clear();
    size_t GetCount() const { return renderEffects.size() + applyEffects.size(); }

private:
    EnvironmentEffectMgr() = default;

    std::map<uint32_t, std::unique_ptr<IEnvironmentRenderEffect>> renderEffects;
    std::map<uint32_t, std::unique_ptr<IEnvironmentApplyParamsEffect>> applyEffects;
};

}  // namespace zubo::world
