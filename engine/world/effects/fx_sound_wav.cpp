/*
 * Holds one sound object from set-up until its resources are released, and plays or stops it as
 * the effect's state changes. Without a working audio service set-up still succeeds and the
 * pointer stays null, which the other methods take as silence.
 */
#include "engine/world/effects/fx_sound_wav.h"

#include "engine/audio/i_audio.h"
#include "engine/world/sfx/sfx_camera_sound_data.h"

namespace zubo::world {

bool FxSoundWav::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (!FxSound::InitFromData(data, flags))
        return false;
    audio::IAudio* audio = ReadyAudio();
    if (audio == nullptr)
        return true;
    const auto& wav = static_cast<const SoundWavFxData&>(*data);
    volume = wav.volume;
    stream = wav.isStream;
    hardware = wav.isHDAccelerate;
    // The flags are combined bit by bit: a looped, streamed sound without hardware gives 8 + 1 + 2
    // = 11.
    const uint32_t soundFlags =
        k3DFlag | (loop ? kLoopFlag : 0) | (hardware ? kHardwareFlag : 0) | (stream ? kStreamFlag : 0);
    sound = audio->CreateSound(fileName.c_str(), soundFlags, kChannelGroup);
    if (sound == nullptr)
        return false;
    sound->SetVolume(volume);
    PlaceSound();
    return true;
}

void FxSoundWav::PlaySound() {
    sound->Play();
    sound->SetVolume(volume);
}

void FxSoundWav::PlaceSound() {
    Vector3 position;
    if (GetSoundPosition(position))
        sound->Set3DAttributes(&position.x, &velocity.x);
}

void FxSoundWav::SetActive(bool on) {
    SfxBase::SetActive(on);
    if (sound == nullptr)
        return;
    if (on)
        PlaySound();
    else
        sound->Stop();
}

void FxSoundWav::Restart() {
    SfxBase::Restart();
    if (sound == nullptr)
        return;
    // Stopped first, so that a sound still playing starts over.
    sound->Stop();
    PlaySound();
}

// Stops the sound here just for a playing loop with a graceful stop; otherwise UpdateFrame stops
// it once the state is no longer active. The object is kept for another start.
void FxSoundWav::Shutdown(bool directly) {
    FxSound::Shutdown(directly);
    if (sound != nullptr && gracefulStop && loop && sound->IsPlaying())
        sound->Stop();
}

void FxSoundWav::SetVolume(float value) {
    FxSound::SetVolume(value);
    if (sound != nullptr)
        sound->SetVolume(value);
}

void FxSoundWav::UpdateFrame() {
    SfxBase::UpdateFrame();
    if (sound == nullptr)
        return;
    if (state == kShuttingDown) {
        if (!sound->IsPlaying())
            sound->Stop();
        ChangeState(kShutdown);
    }
    if (sound->IsPlaying()) {
        // Catches a sound that outlived the active state.
        if (state != kActive)
            sound->Stop();
        else
            PlaceSound();
    }
}

void FxSoundWav::ReleaseResources() {
    if (sound == nullptr)
        return;
    if (sound->IsPlaying())
        sound->Stop();
    sound->Release();
    sound = nullptr;
}

}  // namespace zubo::world
