#pragma once

#include <string>
#include <vector>

#include "engine/world/sfx/i_sfx_settings.h"

namespace zubo::world::testing {

// Settings a test sets field by field; it keeps the paths handed to the played-path record. Installed
// while it lives, in place of what was installed before; settings installed over it meanwhile (the
// world's, when the world is made then) stay when it goes.
class RecordingSfxSettings final : public ISfxSettings {
public:
    RecordingSfxSettings() : previous(SetSfxSettings(this)) {}
    ~RecordingSfxSettings() {
        ISfxSettings* current = SetSfxSettings(previous);
        if (current != this)
            SetSfxSettings(current);
    }
    RecordingSfxSettings(const RecordingSfxSettings&) = delete;
    RecordingSfxSettings& operator=(const RecordingSfxSettings&) = delete;

    std::string GetFallbackSfxPath() override { return fallbackPath; }
    bool IsSfxEnabled() override { return sfxEnabled; }
    bool IsThirdPersonSfxEnabled() override { return thirdPerson; }
    bool IsSfxPostProcessEnabled() override { return postProcess; }
    int32_t GetSfxRenderLevel() override { return renderLevel; }
    float GetParticleRatio() override { return particleRatio; }
    bool GetMarkedNodeSwitch() override { return markedNodeSwitch; }
    uint32_t DrawEffectSeed(bool fromSecond) override {
        seedsDrawn.push_back(fromSecond);
        return fromSecond ? 7 : 3;
    }
    void RecordSfxPath(const char* path) override { recorded.push_back(path); }
    float GetSfxFrameTime() override { return frameTimeMs; }
    uint32_t GetFrameNumber() override { return frame; }
    render::ICameraBase* GetSfx2DCamera() override { return camera2D; }

    std::string fallbackPath;
    bool sfxEnabled = true;
    bool thirdPerson = true;
    bool postProcess = true;
    int32_t renderLevel = 4;
    bool markedNodeSwitch = true;
    float particleRatio = 1.0f;
    std::vector<bool> seedsDrawn;
    std::vector<std::string> recorded;
    float frameTimeMs = 100.0f;
    uint32_t frame = 0;
    render::ICameraBase* camera2D = nullptr;

private:
    ISfxSettings* previous;
};

}  // namespace zubo::world::testing
