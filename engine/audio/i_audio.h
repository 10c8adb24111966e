#pragma once

#include <cstdint>

namespace zubo::audio {

// The audio module ("IAudio_1.16") as the game object and the client drive it.
class IAudio {
public:
    virtual ~IAudio() = default;
    // False only makes the game warn.
    virtual bool Init(int32_t maxSoundCount) = 0;
    // Whether audio is initialised and working.
    virtual bool IsWorking() = 0;
    // False suspends all sound, true resumes it.
    virtual void SetActive(bool active) = 0;
    // Once per logic frame while IsWorking answers true.
    virtual void Update() = 0;
    // The device's volume and silent switch changed; the scripts' callbacks hear of it.
    virtual void OnVolumeChanged(float volume) {}
    virtual void OnVolumeSilent(int32_t state) {}
};

}  // namespace zubo::audio
