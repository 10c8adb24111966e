#pragma once

#include <cstdint>

#include "engine/world/sfx/i_sfx_settings.h"
#include "engine/world/effects/sfx_path_record.h"

namespace zubo::world {

// The effects' view of the world: the world module's effect switches, the marked-node switch and the
// played-path record, the world controller's effect render level and seeds, the effect factory's frame
// time and 2D camera, and the game's frame number.
// Main thread.
class WorldSfxSettings final : public ISfxSettings {
public:
    static WorldSfxSettings& Instance();

    std::string GetFallbackSfxPath() override;
    bool IsSfxEnabled() override { return sfxEnabled; }
    bool IsThirdPersonSfxEnabled() override { return thirdPersonSfx; }
    bool IsSfxPostProcessEnabled() override { return sfxPostProcess; }
    // The world controller's level.
    int32_t GetSfxRenderLevel() override;
    // The world controller's sprites percent.
    float GetParticleRatio() override;
    bool GetMarkedNodeSwitch() override { return markedNodeSwitch; }
    // From the world controller's generators.
    uint32_t DrawEffectSeed(bool fromSecond) override;
    void RecordSfxPath(const char* path) override { pathRecord.Record(path); }
    // The effect factory's frame-time control.
    float GetSfxFrameTime() override;
    uint32_t GetFrameNumber() override;
    // The effect factory's.
    render::ICameraBase* GetSfx2DCamera() override;

    bool sfxEnabled = true;
    bool thirdPersonSfx = true;
    bool sfxPostProcess = true;
    bool markedNodeSwitch = true;
    // Render views draw the effects they see while it is on.
    bool sfxRenderEnabled = true;
    SfxPathRecord pathRecord;
};

}  // namespace zubo::world
