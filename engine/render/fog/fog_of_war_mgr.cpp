/*
 * Runs three supplied passes over four stored targets and remembers which one holds the latest
 * fog. The targets are to be set before the first update, as the passes receive them unchanged.
 */
#include "engine/render/fog/fog_of_war_mgr.h"

#include "engine/render/render_target_mgr.h"

namespace zubo::render {

FogOfWarMgr& FogOfWarMgr::Instance() {
    static FogOfWarMgr manager;
    return manager;
}

FogOfWarMgr::~FogOfWarMgr() = default;

void FogOfWarMgr::SetTarget(size_t slot, const FogOfWarTarget& target) {
    if (slot < kTargetCount) {
        targets[slot] = target;
    }
}

void FogOfWarMgr::Update(const FogOfWarPasses& passes) {
    if (!enabled || passes.copy == nullptr || passes.blur == nullptr || passes.blend == nullptr) {
        return;
    }
    const FogOfWarTarget& filterA = targets[kFilterA];
    const FogOfWarTarget& filterB = targets[kFilterB];
    // The filtered fog goes from A to B and back, so it ends in A, where the blend reads it.
    // Without a refresh A keeps its last result.
    if (refresh) {
        passes.copy->SetTexture(0, input);
        passes.copy->Draw(filterA);
        passes.blur->SetTexture(0, filterA.texture);
        passes.blur->Draw(filterB);
        passes.blur->SetTexture(0, filterB.texture);
        passes.blur->Draw(filterA);
        blendFactor = 0.0f;
    }
    const size_t previous = fog;
    // The first run has no previous fog: A feeds both samplers and slot 2 is drawn. The next run
    // reads 2 and draws 3, the one after reads 3 and draws 2.
    const size_t next = first ? fog : (fog == kFogA ? kFogB : kFogA);
    passes.blend->SetTexture(0, first ? filterA.texture : targets[previous].texture);
    passes.blend->SetTexture(1, filterA.texture);
    passes.blend->SetBlendFactor(blendFactor);
    passes.blend->Draw(targets[next]);
    fog = next;
    first = false;
}

ITexture* FogOfWarMgr::GetFogTexture() const { return enabled ? targets[fog].texture : nullptr; }

void FogOfWarMgr::ReleaseTargets(RenderTargetMgr& registry) {
    for (FogOfWarTarget& target : targets) {
        if (target.id != 0) {
            registry.ReleaseTarget(target.id);
        }
        target = {};
    }
}

}  // namespace zubo::render
