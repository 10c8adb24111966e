#pragma once

#include <string>

#include "engine/world/effects/fx_sound.h"
#include "engine/world/sfx/key_curve.h"

namespace zubo::audio {
class IAudioEvent;
}

namespace zubo::world {

// Plays a named event of the sound service (kind 11) at the effect's place. Each activation makes the
// event afresh; its length becomes the effect's life span, and a looped effect leaves the event to the
// service's distance management.
class FxSoundFmod final : public FxSound {
public:
    FxSoundFmod() : FxSound(kSoundFmodKind) {}

    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    void SetActive(bool on) override;
    void Shutdown(bool directly) override;
    void SetVolume(float value) override;
    void UpdateFrame() override;
    void ReleaseResources() override;
    uint32_t GetMemSize() const override;

    audio::IAudioEvent* GetEvent() const { return event; }
    const std::string& GetEventName() const { return eventName; }

private:
    static constexpr int32_t kSoundFmodKind = 11;

    ~FxSoundFmod() override = default;

    void PrepareEvent();
    // "3rd": 1.0 while the owner model (or, without one, the effect) is seen in first person.
    void ApplyPerson();
    void PlaceEvent();
    void StopEvent();

    std::string eventName;
    math3d::Curve volumeCurve;
    audio::IAudioEvent* event = nullptr;
    // The overlapping mode's event: never made, only released.
    audio::IAudioEvent* overlappingEvent = nullptr;
    bool useFmodSetting = true;
    bool overlapping = false;
    float minDistance = 0.0f;
    float maxDistance = 1000.0f;
};

}  // namespace zubo::world
