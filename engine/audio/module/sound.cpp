/*
 * Plays a shared sound on a library channel and keeps the settings that must outlive that channel.
 * Volume, place and loop mode are stored under the audio lock and passed on at once if a channel
 * exists; Play hands them to each new channel. The channel pointer stays set when a sound ends by
 * itself, so later library calls on it may fail, and the position and playing queries treat that
 * failure as no channel.
 */
#include "engine/audio/module/sound.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "engine/audio/module/audio.h"
#include "engine/audio/module/audio_constants.h"
#include "engine/audio/module/fmod_check.h"
#include "engine/audio/module/fmod_sound_resource.h"
#include "platform/fmod/fmod_channel.h"
#include "platform/fmod/fmod_sound.h"
#include "platform/fmod/fmod_system.h"

namespace zubo::audio {
namespace {

constexpr uint32_t kFlag3D = 8;
constexpr uint32_t kFlagLooped = 1;

using Guard = std::lock_guard<std::recursive_mutex>;

}  // namespace

// The resource must not be null. looping is computed from the member flags, so flags has to stay
// declared before it in the class.
Sound::Sound(Audio& audio, FModSound* resource, int32_t channelGroup)
    : audio(audio),
      hash(resource->GetHash()),
      channelGroup(channelGroup),
      resource(resource),
      flags(resource->GetFlags()),
      looping((flags & kFlagLooped) != 0) {
    std::snprintf(name, sizeof(name), "%s", resource->GetSoundName().c_str());
}

bool Sound::Is3DSound() const { return (flags & kFlag3D) != 0; }

void Sound::Release() {
    // The defaulted destructor gives back neither channel nor resource, so anything to be returned
    // goes through ReleaseSound before the delete.
    audio.ReleaseSound(*this);
    delete this;
}

bool Sound::Play() {
    // The mutex is recursive because Stop and SetVolume, called below, lock it again.
    Guard guard(audio.Lock());
    // A second Play restarts the sound: the old channel is stopped even if no new one can be made
    // afterwards.
    if (channel != nullptr)
        Stop();
    FMOD::System* system = audio.GetFModSystem();
    if (system == nullptr || resource == nullptr || resource->GetSound() == nullptr)
        return false;
    FMOD::Channel* played = nullptr;
    // Started paused (the true argument) so that group, place, volume, loop mode and offset are
    // set before anything is heard.
    if (!FmodOk("Sound::PlaySound", system->playSound(FMOD_CHANNEL_FREE, resource->GetSound(), true, &played)))
        return false;
    channel = played;
    if (FMOD::ChannelGroup* group = audio.ChannelGroupOfType(channelGroup))
        channel->setChannelGroup(group);
    if (Is3DSound()) {
        const FMOD_VECTOR at = ToFmodVector(position);
        const FMOD_VECTOR moving = ToFmodVector(velocity);
        channel->set3DAttributes(&at, &moving);
    }
    SetVolume(volume);
    // The mode is touched only when SetLoop departed from the resource's flag. With flags 9 (3D
    // and looped) and SetLoop(false), looping is false against true, so the channel gets
    // FMOD_LOOP_OFF.
    if (looping != ((flags & kFlagLooped) != 0))
        channel->setMode(looping ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF);
    if (startPosition != 0)
        channel->setPosition(startPosition, FMOD_TIMEUNIT_MS);
    // The offset serves one Play only: after SetPosition(1500) without a channel, the next Play
    // starts at 1500 ms and the one after it at 0.
    startPosition = 0;
    channel->setPaused(false);
    return true;
}

void Sound::Stop() {
    Guard guard(audio.Lock());
    if (channel != nullptr)
        channel->stop();
    channel = nullptr;
}

bool Sound::IsPlaying() {
    Guard guard(audio.Lock());
    bool playing = false;
    return channel != nullptr && channel->isPlaying(&playing) == FMOD_OK && playing;
}

float Sound::GetFrequency() {
    Guard guard(audio.Lock());
    if (channel != nullptr)
        channel->getFrequency(&frequency);
    // Without a channel this is the last value set or read, 0 at first.
    return frequency;
}

void Sound::SetFrequency(float hertz) {
    Guard guard(audio.Lock());
    frequency = hertz;
    if (channel != nullptr)
        channel->setFrequency(hertz);
}

void Sound::SetVolume(float value) {
    Guard guard(audio.Lock());
    volume = value;
    if (channel != nullptr)
        channel->setVolume(value);
}

void Sound::SetPriority(int32_t value) {
    Guard guard(audio.Lock());
    priority = value;
    if (channel != nullptr)
        channel->setPriority(value);
}

void Sound::Set3DAttributes(const float* at, const float* moving) {
    Guard guard(audio.Lock());
    // Either pointer may be null, which keeps the stored vector; otherwise three floats are read.
    if (at != nullptr)
        std::copy(at, at + 3, position);
    if (moving != nullptr)
        std::copy(moving, moving + 3, velocity);
    if (Is3DSound() && channel != nullptr) {
        const FMOD_VECTOR place = ToFmodVector(position);
        channel->set3DAttributes(&place, nullptr);
    }
}

void Sound::SetPaused(bool paused) {
    Guard guard(audio.Lock());
    if (channel != nullptr)
        channel->setPaused(paused);
}

void Sound::SetMute(bool mute) {
    Guard guard(audio.Lock());
    if (channel != nullptr)
        channel->setMute(mute);
}

bool Sound::GetMinMaxDistance(float* minDistance, float* maxDistance) {
    Guard guard(audio.Lock());
    if (!Is3DSound() || resource == nullptr || resource->GetSound() == nullptr)
        return false;
    return resource->GetSound()->get3DMinMaxDistance(minDistance, maxDistance) == FMOD_OK;
}

void Sound::SetPosition(uint32_t milliseconds) {
    Guard guard(audio.Lock());
    // A channel the library ended answers with an error: the next Play starts there instead.
    if (channel == nullptr || channel->setPosition(milliseconds, FMOD_TIMEUNIT_MS) != FMOD_OK)
        startPosition = milliseconds;
}

uint32_t Sound::GetPosition() {
    Guard guard(audio.Lock());
    unsigned int at = 0;
    if (channel != nullptr && channel->getPosition(&at, FMOD_TIMEUNIT_MS) == FMOD_OK)
        return at;
    // With no live channel this is the offset waiting for the next Play, or 0 once a Play has used
    // it.
    return startPosition;
}

void Sound::SetLoop(bool loop) {
    Guard guard(audio.Lock());
    looping = loop;
    if (channel != nullptr)
        channel->setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF);
}

uint32_t Sound::GetLength() {
    Guard guard(audio.Lock());
    unsigned int length = 0;
    if (resource == nullptr || resource->GetSound() == nullptr ||
        resource->GetSound()->getLength(&length, FMOD_TIMEUNIT_MS) != FMOD_OK)
        return 0;
    return length;
}

}  // namespace zubo::audio
