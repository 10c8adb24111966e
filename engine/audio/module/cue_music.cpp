/*
 * Turns an FMOD music prompt on and off for a shared cue and counts the cue's uses. Release ends
 * the prompt every time, and the last use also deletes the cue. After Purge the prompt is null, so
 * later calls leave the library alone.
 */
#include "engine/audio/module/cue_music.h"

#include <cstdio>

#include "engine/audio/module/audio.h"
#include "engine/audio/module/fmod_check.h"
#include "platform/fmod/event/fmod_music_system.h"

namespace zubo::audio {

CueMusic::CueMusic(Audio& audio, uint32_t hash, const char* cueName, FMOD::MusicPrompt* prompt)
    : audio(audio), prompt(prompt), hash(hash) {
    std::snprintf(name, sizeof(name), "%s", cueName);
}

CueMusic::~CueMusic() { Purge(); }

void CueMusic::Release() {
    if (prompt != nullptr)
        prompt->end();
    if (--uses > 0)
        return;
    // The cue leaves the audio object's map before it is deleted, so the map keeps no dangling
    // pointer.
    audio.ForgetCue(hash);
    delete this;
}

void CueMusic::SetOn(bool on) {
    if (prompt == nullptr)
        return;
    if (on)
        CheckFmod("CueMusic::SetActive(true)", prompt->begin());
    else
        CheckFmod("CueMusic::SetActive(false)", prompt->end());
}

bool CueMusic::IsOn() {
    bool active = false;
    return prompt != nullptr && FmodOk("CueMusic::IsActive()", prompt->isActive(&active)) && active;
}

void CueMusic::Purge() {
    if (prompt != nullptr) {
        prompt->end();
        prompt->release();
    }
    prompt = nullptr;
}

}  // namespace zubo::audio
