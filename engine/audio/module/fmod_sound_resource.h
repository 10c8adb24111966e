#pragma once

#include <cstdint>
#include <string>

#include "engine/game/shared_object.h"

namespace FMOD {
class Sound;
}

namespace zubo::audio {

// A sound of the sound library shared by everything that plays the same file (or named memory
// block): the audio object's cache finds it by name, each holder owns one use of it, the last use
// gone releases the library's sound.
class FModSound final : public SharedObject {
public:
    static constexpr uint32_t kTypeCode = 64;

    FModSound(FMOD::Sound* sound, uint32_t flags, std::string name, uint32_t hash);
    ~FModSound() override;

    // Null once the sound system that made it is gone.
    FMOD::Sound* GetSound() const { return sound; }
    // The sound system went and took the sound with it.
    void ForgetSound() { sound = nullptr; }
    // The sound made again by a new sound system.
    void Adopt(FMOD::Sound* remade) { sound = remade; }
    uint32_t GetFlags() const { return flags; }
    const std::string& GetSoundName() const { return soundName; }
    uint32_t GetHash() const { return hash; }

    // Nothing to load: the library made the sound already.
    int32_t Load() override { return 0; }

private:
    FMOD::Sound* sound;
    uint32_t flags;
    std::string soundName;
    uint32_t hash;
};

}  // namespace zubo::audio
