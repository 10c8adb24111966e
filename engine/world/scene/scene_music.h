#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/math3d/vector3.h"
#include "engine/world/scene/music_area.h"

namespace zubo::audio {
class IAudioEvent;
}

namespace zubo::world {

// A scene's two tracks that follow the listener: music (track 0) and ambience (track 1), from the
// areas of its "scnmusic.scn". Every tenth scene step refreshes one track, the two taking turns: the
// listener's area is looked up, the scripts hear of a change of area (game.onScnAreaChanged), and the
// track's event is started, kept or replaced. Without the audio service it stays silent. Main thread.
class SceneMusic {
public:
    static constexpr int32_t kTrackCount = MusicArea::kTrackCount;
    // The longest event path the sound service takes.
    static constexpr size_t kMaxEventPath = 255;

    SceneMusic();
    ~SceneMusic();
    SceneMusic(const SceneMusic&) = delete;
    SceneMusic& operator=(const SceneMusic&) = delete;

    // Reads the file afresh; a file that cannot be read leaves the music unloaded and silent.
    void Load(const char* path);
    void Reset();
    // Stops and releases both tracks and forgets the cached lookups.
    void StopAll();
    void SetEnabled(bool on);
    void SetSceneActive(bool on);
    // Stored for every event that starts later, and given at once to the events that play.
    void SetParam(const char* name, float value);
    // The per-step refresh.
    void Update();
    // The event name for the track at the point; empty for silence.
    const std::string& GetTrackEvent(const Vector3& point, int32_t track);
    // The area the listener was last found in; empty before one.
    const std::string& GetCurrentArea() const { return currentArea; }

    bool IsLoaded() const { return loaded; }
    bool IsEnabled() const { return enabled; }
    const std::vector<MusicLevel>& GetLevels() const { return levels; }
    const std::array<std::string, kTrackCount>& GetDefaultNames() const { return defaultNames; }
    // The music played outside every area, until the next file is read.
    void SetDefaultMusic(const std::string& name);
    audio::IAudioEvent* GetPlayingEvent(int32_t track) const { return playing[static_cast<size_t>(track)]; }

private:
    void RefreshTrack(int32_t track);
    void KeepPrevious(audio::IAudioEvent* event, int32_t track);
    // Starts it at full volume with the stored parameters.
    void StartEvent(audio::IAudioEvent* event);

    bool loaded = false;
    bool enabled = true;
    bool sceneActive = false;
    std::array<audio::IAudioEvent*, kTrackCount> playing{};
    std::array<audio::IAudioEvent*, kTrackCount> previous{};
    std::array<std::string, kTrackCount> lastNames;
    std::array<Vector3, kTrackCount> lastPositions;
    Vector3 listener;
    std::map<std::string, float> parameters;
    std::array<std::string, kTrackCount> defaultNames;
    std::string currentArea;
    std::vector<MusicLevel> levels;
};

}  // namespace zubo::world
