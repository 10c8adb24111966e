#pragma once

#include "engine/audio/i_audio.h"

namespace FMOD {
class EventReverb;
}

namespace zubo::audio {

class Audio;

// A reverb zone of the event system at a place, made from a preset of the loaded projects.
class Reverb final : public IReverb {
public:
    Reverb(Audio& audio, FMOD::EventReverb* reverb) : audio(audio), reverb(reverb) {}

    void Set3DAttributes(const float* position, float minDistance, float maxDistance) override;
    void Release() override;
    void SetActive(bool active) override;
    bool IsActive() override;
    // Releases the library's reverb; the object stays and answers nothing.
    void Purge();

private:
    ~Reverb();

    Audio& audio;
    FMOD::EventReverb* reverb;
};

}  // namespace zubo::audio
