#pragma once

#include "engine/world/effects/fx_sound.h"

namespace zubo::audio {
class ISound;
}

namespace zubo::world {

// Plays a sound file (kind 10) in 3D at the effect's place while the effect is active.
class FxSoundWav final : public FxSound {
public:
    // The service's sound flags and the group the effects' sounds play in.
    static constexpr uint32_t kLoopFlag = 1;
    static constexpr uint32_t kStreamFlag = 2;
    static constexpr uint32_t k3DFlag = 8;
    static constexpr uint32_t kHardwareFlag = 0x10;
    static constexpr int32_t kChannelGroup = 2;

    FxSoundWav() : FxSound(kSoundWavKind) {}

    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    void SetActive(bool on) override;
    void Restart() override;
    void Shutdown(bool directly) override;
    void SetVolume(float value) override;
    void UpdateFrame() override;
    void ReleaseResources() override;
    uint32_t GetMemSize() const override { return FxSound::GetMemSize() + 8; }

    audio::ISound* GetSound() const { return sound; }

private:
    static constexpr int32_t kSoundWavKind = 10;

    ~FxSoundWav() override = default;

    void PlaySound();
    void PlaceSound();

    bool hardware = true;
    bool stream = true;
    audio::ISound* sound = nullptr;
};

}  // namespace zubo::world
