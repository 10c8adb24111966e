#pragma once

#include <cstdint>

#include "engine/audio/i_audio.h"

namespace FMOD {
class MusicPrompt;
}

namespace zubo::audio {

class Audio;

// One music cue of the loaded projects, shared by everybody who asked for it: a use per asking, the
// last use gone takes it out of the audio object's cue map.
class CueMusic final : public ICueMusic {
public:
    static constexpr size_t kNameSize = 260;

    CueMusic(Audio& audio, uint32_t hash, const char* name, FMOD::MusicPrompt* prompt);
    ~CueMusic();

    void Release() override;
    void SetOn(bool on) override;
    bool IsOn() override;
    const char* GetName() override { return name; }

    void AddUse() { ++uses; }
    // Ends and releases the prompt; the cue stays and answers nothing.
    void Purge();

private:
    Audio& audio;
    FMOD::MusicPrompt* prompt;
    int32_t uses = 1;
    uint32_t hash;
    char name[kNameSize] = {};
};

}  // namespace zubo::audio
