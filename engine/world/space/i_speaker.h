#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"
#include "engine/world/space/i_space_object.h"

namespace zubo::world {

// A speaker as its factory and the scene's speaker manager drive it ("Speaker", kind 0x40): two tracks
// of a sound file, sound events or music cues at its node's position, and an optional area in which it
// is heard. Main thread.
class ISpeaker : public ISpaceObject {
public:
    // A path with a '.' after its last separator is a sound file, any other an event; an empty path
    // silences the track (true).
    virtual bool LoadSound(int32_t track, const char* path, int32_t modeFlags, int32_t shapeType) = 0;
    virtual bool LoadCue(int32_t track, const char* cue) = 0;
    // The track's sound file when it has one (isEvent false), else its event's name; empty for none.
    virtual const char* GetResourceName(int32_t track, bool* isEvent) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // The playing sound events keep their place while paused.
    virtual void SetPaused(bool paused) = 0;
    // A named parameter of the speaker's sound events ("3rd" for a first-person model).
    virtual void SetEventParameter(const char* name, float value) = 0;
    virtual void SetVolume(float volume) = 0;
    // Off stops it; on plays it when it plays by itself.
    virtual void SetActive(bool on) = 0;
    virtual bool IsActive() const = 0;
    // The per-frame step: playing events turn with the node.
    virtual void RefreshOrientation() = 0;
    virtual bool HasArea() const = 0;
    virtual bool AreaContains(const Vector3& point) const = 0;
    // The hand-over between the speaker heard so far and the next: tracks both name alike play on.
    virtual void FadeOutTo(ISpeaker* next) = 0;
    virtual void FadeInFrom(ISpeaker* previous) = 0;

protected:
    ~ISpeaker() override = default;
};

// Makes the speakers and area reverbs the factories hand out, unloaded and unnamed. Installed by the
// sound unit; without one no speaker or reverb is made.
class ISoundObjectMaker {
public:
    virtual ISpeaker* MakeSpeaker(bool autoPlay) = 0;
    // Null when the reverb of the preset cannot be made.
    virtual ISpaceObject* MakeAreaReverb(const char* preset) = 0;

protected:
    ~ISoundObjectMaker() = default;
};

}  // namespace zubo::world
