#pragma once

#include <cstdint>

#include "engine/audio/i_audio.h"

namespace FMOD {
class Channel;
}

namespace zubo::audio {

class Audio;

// One playable instance of a shared sound resource, on its own channel of the sound library. It
// holds one use of the resource; with no channel its setters only store. Its operations take the
// audio lock, so a thread of its own may play it while the main thread drives the audio object.
class Sound final : public ISound {
public:
    Sound(Audio& audio, FModSound* resource, int32_t channelGroup);

    void Release() override;
    bool Play() override;
    void Stop() override;
    bool IsPlaying() override;
    float GetFrequency() override;
    void SetFrequency(float hertz) override;
    float GetVolume() override { return volume; }
    void SetVolume(float value) override;
    int32_t GetPriority() override { return priority; }
    void SetPriority(int32_t value) override;
    void Set3DAttributes(const float* position, const float* velocity) override;
    uint32_t GetModeFlags() override { return flags; }
    void SetPaused(bool paused) override;
    bool GetMinMaxDistance(float* minDistance, float* maxDistance) override;
    const char* GetName() override { return name; }
    uint32_t GetHash() override { return hash; }
    uint32_t GetLength() override;
    void SetMute(bool mute) override;
    void SetPosition(uint32_t milliseconds) override;
    uint32_t GetPosition() override;
    void SetLoop(bool loop) override;

    FModSound* GetResource() const { return resource; }
    // The sound system went and took the channel with it.
    void ForgetChannel() { channel = nullptr; }

private:
    ~Sound() = default;
    bool Is3DSound() const;

    Audio& audio;
    uint32_t hash;
    int32_t channelGroup;
    FModSound* resource;
    FMOD::Channel* channel = nullptr;
    uint32_t flags;
    float volume = 1.0f;
    float frequency = 0.0f;
    int32_t priority = 0;
    char name[256] = {};
    float position[3] = {0.0f, 0.0f, 0.0f};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    // Where the next Play starts, in milliseconds.
    uint32_t startPosition = 0;
    bool looping;
};

}  // namespace zubo::audio
