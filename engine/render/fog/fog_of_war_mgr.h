#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/render/fog/i_fog_of_war_pass.h"

namespace zubo::render {

class ITexture;
class RenderTargetMgr;

// Filters the input fog texture into a screen-independent fog texture: copy into the first target,
// blur twice between the first two, then blend the previous fog with the new one. The blend draws
// into the two fog targets in turn, so that it never samples the target it draws into; the last one
// drawn holds the fog effects sample.
class FogOfWarMgr {
public:
    // Slots of SetTarget: the two filter targets, then the pair the blend alternates between.
    static constexpr size_t kFilterA = 0;
    static constexpr size_t kFilterB = 1;
    static constexpr size_t kFogA = 2;
    static constexpr size_t kFogB = 3;
    static constexpr size_t kTargetCount = 4;

    static FogOfWarMgr& Instance();

    FogOfWarMgr() = default;
    ~FogOfWarMgr();
    FogOfWarMgr(const FogOfWarMgr&) = delete;
    FogOfWarMgr& operator=(const FogOfWarMgr&) = delete;

    void SetInputTexture(ITexture* texture) { input = texture; }
    // The ids are released by ReleaseTargets; slots past the last are ignored.
    void SetTarget(size_t slot, const FogOfWarTarget& target);
    void SetBlendFactor(float factor) { blendFactor = factor; }
    float GetBlendFactor() const { return blendFactor; }
    void SetEnabled(bool on) { enabled = on; }
    bool IsEnabled() const { return enabled; }
    // While set, every update filters the input again and restarts the blend at factor 0.
    void SetRefresh(bool on) { refresh = on; }

    void Update(const FogOfWarPasses& passes);
    // The fog effects sample; null while disabled or before a fog target is set.
    ITexture* GetFogTexture() const;
    void ReleaseTargets(RenderTargetMgr& targets);

private:
    ITexture* input = nullptr;
    float blendFactor = 0.0f;
    std::array<FogOfWarTarget, kTargetCount> targets{};
    // The fog target drawn last.
    size_t fog = kFogA;
    bool refresh = true;
    bool first = true;
    bool enabled = false;
};

}  // namespace zubo::render
