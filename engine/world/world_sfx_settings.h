#pragma once

#include <cstdint>

#include "engine/math3d/random.h"
#include "engine/world/sfx/i_sfx_settings.h"
#include "engine/world/sfx_path_record.h"

namespace zubo::world {

// The effects' view of the world: the world module's effect switches, the global effect render level,
// the marked-node switch, the world's random streams and played-path record, and the game's frame.
// Main thread.
class WorldSfxSettings final : public ISfxSettings {
public:
    static constexpr uint32_t kRandomStreams = 8;

    static WorldSfxSettings& Instance();

    const char* GetFallbackSfxPath() override;
    bool IsSfxEnabled() override { return sfxEnabled; }
    bool IsThirdPersonSfxEnabled() override { return thirdPersonSfx; }
    bool IsSfxPostProcessEnabled() override { return sfxPostProcess; }
    int32_t GetSfxRenderLevel() override { return renderLevel; }
    bool GetMarkedNodeSwitch() override { return markedNodeSwitch; }
    // Streams beyond the array wrap around.
    math3d::Random& GetWorldRandom(uint32_t number) override { return streams[number % kRandomStreams]; }
    void RecordSfxPath(const char* path) override { pathRecord.Record(path); }
    float GetSfxFrameTime() override;
    uint32_t GetFrameNumber() override;
    render::ICameraBase* GetSfx2DCamera() override { return camera2D; }

    // Held to 0..4.
    void SetSfxRenderLevel(int32_t level);

    bool sfxEnabled = true;
    bool thirdPersonSfx = true;
    bool sfxPostProcess = true;
    bool markedNodeSwitch = true;
    render::ICameraBase* camera2D = nullptr;
    SfxPathRecord pathRecord;

private:
    int32_t renderLevel = 4;
    math3d::Random streams[kRandomStreams];
};

}  // namespace zubo::world
