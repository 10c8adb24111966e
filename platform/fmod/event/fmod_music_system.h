#pragma once

#include <memory>

#include "platform/fmod/event/fmod_event_common.h"

namespace fmodstandin {
struct MusicCore;
struct PromptState;
}  // namespace fmodstandin

namespace FMOD {

class MusicPrompt;

// The interactive music of the loaded projects: their cues, each a looping piece of music started
// through a prompt, and their music parameters.
class MusicSystem {
public:
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT getMute(bool* mute);
    FMOD_RESULT setPaused(bool paused);
    FMOD_RESULT getPaused(bool* paused);
    // Cues whose names match the filter, ignoring case and the kind of slash.
    FMOD_RESULT getCues(FMOD_MUSIC_ITERATOR* it, const char* filter = nullptr);
    FMOD_RESULT getNextCue(FMOD_MUSIC_ITERATOR* it);
    FMOD_RESULT prepareCue(FMOD_MUSIC_CUE_ID id, MusicPrompt** prompt);
    FMOD_RESULT getParameters(FMOD_MUSIC_ITERATOR* it, const char* filter = nullptr);
    FMOD_RESULT getNextParameter(FMOD_MUSIC_ITERATOR* it);
    FMOD_RESULT setParameterValue(FMOD_MUSIC_PARAM_ID id, float parameter);
    FMOD_RESULT getParameterValue(FMOD_MUSIC_PARAM_ID id, float* parameter);

    // The stand-in's own.
    explicit MusicSystem(std::unique_ptr<fmodstandin::MusicCore> core);
    ~MusicSystem();
    fmodstandin::MusicCore& Core() { return *core; }

private:
    std::unique_ptr<fmodstandin::MusicCore> core;
};

// One cue made ready to play: begin starts its music, end stops it.
class MusicPrompt {
public:
    FMOD_RESULT release();
    FMOD_RESULT begin();
    FMOD_RESULT end();
    FMOD_RESULT isActive(bool* active);

    // The stand-in's own.
    explicit MusicPrompt(std::unique_ptr<fmodstandin::PromptState> state);
    ~MusicPrompt();
    fmodstandin::PromptState& State() { return *state; }

private:
    std::unique_ptr<fmodstandin::PromptState> state;
};

}  // namespace FMOD
