/*
 * Captures audio from SDL's default input device straight into a sound's sample memory. Start
 * opens the device in the sound's own format and publishes the target under the lock; SDL then
 * calls Capture on its own thread, which copies frames in and advances the position until Stop
 * detaches the target and closes the device. The lock guards device, target, loop and position,
 * which both threads use. A sound must be passed to Forget before its samples go away, because
 * only a bare pointer to it is kept.
 */
#include "platform/fmod/recorder.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/fmod/sound_state.h"

namespace fmodstandin {
namespace {

// Returns 0 for a format without an SDL counterpart here, such as PCM24; Start then answers
// FMOD_ERR_RECORD.
SDL_AudioFormat SdlFormat(FMOD_SOUND_FORMAT format) {
    switch (format) {
        case FMOD_SOUND_FORMAT_PCM8:
            return AUDIO_S8;
        case FMOD_SOUND_FORMAT_PCM16:
            return AUDIO_S16LSB;
        case FMOD_SOUND_FORMAT_PCM32:
            return AUDIO_S32LSB;
        case FMOD_SOUND_FORMAT_PCMFLOAT:
            return AUDIO_F32LSB;
        default:
            return 0;
    }
}

}  // namespace

Recorder::Recorder() = default;

Recorder::~Recorder() {
    // The device has to be closed before its subsystem is shut down.
    Stop(0);
    if (subsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Recorder::EnsureSubsystem() {
    if (!subsystem && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        subsystem = true;
    return subsystem;
}

int Recorder::DriverCount() {
    if (!EnsureSubsystem())
        return 0;
    const int count = SDL_GetNumAudioDevices(1);
    // Drivers that offer only their default capture device list none by name.
    return count < 0 ? 1 : count;
}

FMOD_RESULT Recorder::Start(int driver, SoundState& sound, bool loopRecording) {
    // The target needs its samples in memory, as Capture writes to them directly; a streamed sound
    // is refused.
    if (driver != 0 || sound.samples == nullptr || sound.stream != nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (IsRecording())
        return FMOD_ERR_RECORD;
    const SDL_AudioFormat format = SdlFormat(sound.samples->format);
    if (format == 0 || !EnsureSubsystem())
        return FMOD_ERR_RECORD;
    SDL_AudioSpec wanted{};
    wanted.freq = sound.samples->rate;
    wanted.format = format;
    wanted.channels = static_cast<Uint8>(sound.samples->channels);
    wanted.samples = 1024;
    wanted.callback = &Recorder::Capture;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // With no changes allowed in the last argument, SDL converts to the wanted spec itself, so
    // obtained need not be checked.
    const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 1, &wanted, &obtained, 0);
    if (opened == 0)
        return FMOD_ERR_RECORD;
    {
        std::lock_guard<std::mutex> guard(lock);
        target = &sound;
        loop = loopRecording;
        position = 0;
        device = opened;
    }
    // SDL opens devices paused, so no capture is delivered until the target is in place.
    SDL_PauseAudioDevice(opened, 0);
    return FMOD_OK;
}

bool Recorder::IsRecording() {
    std::lock_guard<std::mutex> guard(lock);
    return device != 0;
}

unsigned int Recorder::Position() {
    std::lock_guard<std::mutex> guard(lock);
    return static_cast<unsigned int>(position);
}

FMOD_RESULT Recorder::Stop(int driver) {
    if (driver != 0)
        return FMOD_ERR_INVALID_PARAM;
    SDL_AudioDeviceID closing = 0;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Clearing these first makes a callback that takes the lock later return at once; the
        // close then runs unlocked, because it waits for Capture.
        closing = device;
        device = 0;
        target = nullptr;
    }
    if (closing != 0)
        SDL_CloseAudioDevice(closing);
    return FMOD_OK;
}

void Recorder::Forget(const SoundState& sound) {
    bool recordingIt = false;
    {
        std::lock_guard<std::mutex> guard(lock);
        recordingIt = target == &sound;
    }
    // Called after the guard is released, since Stop takes the same non-recursive mutex.
    if (recordingIt)
        Stop(0);
}

void Recorder::Capture(void* user, uint8_t* stream, int length) {
    auto* self = static_cast<Recorder*>(user);
    std::lock_guard<std::mutex> guard(self->lock);
    if (self->device == 0 || self->target == nullptr)
        return;
    SampleData& data = *self->target->samples;
    const size_t frameBytes = data.FrameBytes();
    const size_t frames = data.Frames();
    size_t incoming = static_cast<size_t>(length) / frameBytes;
    const uint8_t* from = stream;
    while (incoming > 0 && frames > 0) {
        // Wrapping happens only when more data arrives. With 1000 frames, position 900 and 300
        // incoming, a loop writes 100 at the end and 200 at the start, leaving position 200; a
        // single pass keeps the first 100, drops the rest and stays at 1000.
        if (self->position >= frames) {
            if (!self->loop)
                return;
            self->position = 0;
        }
        const size_t take = std::min(incoming, frames - self->position);
        std::memcpy(data.bytes.data() + self->position * frameBytes, from, take * frameBytes);
        self->position += take;
        from += take * frameBytes;
        incoming -= take;
    }
}

}  // namespace fmodstandin
