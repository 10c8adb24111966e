#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math3d/geo_object.h"
#include "engine/world/space/i_speaker.h"
#include "engine/world/space/space_object.h"

namespace zubo::audio {
class IAudioEvent;
class ICueMusic;
class ISound;
}  // namespace zubo::audio

namespace zubo::world {

// A positioned sound ("Speaker", kind 0x40): a sound file, or up to two sound events or music cues of the
// audio module, at its node's position, with an optional area shape in which it is heard. It owns its
// audio objects and releases them when it goes. Main thread.
class Speaker final : public SpaceObject<ISpeaker> {
public:
    static constexpr int32_t kTracks = 2;
    static constexpr uint32_t k2DSound = 4;
    static constexpr uint32_t k3DSound = 8;

    explicit Speaker(bool autoPlay);

    const char* GetTypeName() const override { return "Speaker"; }
    int32_t GetType() const override { return kSpeakerObject; }
    void NotifyMoved() override;

    // A track above 1 fails; a null or empty path silences the track.
    bool LoadSound(int32_t track, const char* path, int32_t modeFlags, int32_t shapeType) override;
    bool LoadCue(int32_t track, const char* cue) override;
    const char* GetResourceName(int32_t track, bool* isEvent) override;
    const char* GetCueName(int32_t track) const;
    void Play() override;
    void Stop() override;
    bool IsPlaying() const;
    void SetActive(bool on) override;
    bool IsActive() const override { return active; }
    void RefreshOrientation() override;
    bool HasArea() const override { return area != nullptr; }
    bool AreaContains(const Vector3& point) const override;
    void FadeOutTo(ISpeaker* next) override;
    void FadeInFrom(ISpeaker* previous) override;

    void SetVelocity(const Vector3& value) { velocity = value; }
    audio::ISound* GetSound() const { return sound; }
    audio::IAudioEvent* GetEvent(int32_t track) const { return ValidTrack(track) ? events[track] : nullptr; }
    uint32_t GetModeFlags() const { return modeFlags; }
    // Warns of a change between 2D and 3D; a 3D sound without an area gets a sphere. The flags stay.
    void CheckModeFlags(uint32_t newFlags);
    bool Is3D() const { return (modeFlags & k3DSound) != 0; }
    // 0 sphere, 1 cylinder, 2 cuboid; any other type removes the shape.
    void SetAreaShape(int32_t type);
    GeoObject* GetAreaShape() const { return area.get(); }
    void SetPaused(bool paused);
    // False while a distance has not been taken from a resource.
    bool GetMinMaxDistance(float* minDistance, float* maxDistance) const;
    void SetAutoPlay(bool on);
    bool IsAutoPlay() const { return autoPlay; }
    void SetVolume(float value);
    void SetEventParameter(const char* name, float value);

private:
    ~Speaker() override;
    static bool ValidTrack(int32_t track) { return track >= 0 && track < kTracks; }
    void ReleaseTrack(int32_t track);
    Vector3 NodePosition() const;
    Vector3 NodeForward() const;
    void StartEvent(int32_t track, const Vector3& position);

    audio::ISound* sound = nullptr;
    std::array<audio::IAudioEvent*, kTracks> events{};
    std::array<audio::ICueMusic*, kTracks> cues{};
    Vector3 velocity;
    uint32_t modeFlags = 0;
    std::unique_ptr<GeoObject> area;
    bool active = true;
    bool autoPlay;
    bool orientationPending = false;
    float minDistance = -1.0f;
    float maxDistance = -1.0f;
    float volume = 1.0f;
};

}  // namespace zubo::world
