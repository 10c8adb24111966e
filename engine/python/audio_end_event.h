#pragma once

#include "engine/game/event_base.h"

namespace zubo::utils {

// The end action of a sound whose end nobody waits for.
struct DoNothing {
    void operator()() const {}
};

// Holds a sound until it stops playing, then runs its action; destroying the event releases
// the sound. The sound type offers IsPlaying and Release.
template <typename Sound, typename Callback = DoNothing>
class AudioEndEvent : public common::EventBase {
public:
    explicit AudioEndEvent(Sound* sound, Callback callback = Callback()) : sound(sound), callback(callback) {}
    ~AudioEndEvent() override {
        if (sound != nullptr) {
            sound->Release();
        }
    }

    const char* GetName() override { return " AudioEndEvent"; }
    bool IsReady() override { return sound == nullptr || !sound->IsPlaying(); }
    void Execute() override { callback(); }
    bool IsRunOnce() override { return true; }
    bool IsScript() override { return false; }
    bool Matches(const void* key) override { return false; }

private:
    Sound* sound;
    Callback callback;
};

}  // namespace zubo::utils
