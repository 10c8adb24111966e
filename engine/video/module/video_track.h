#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/avifile/avifile_types.h"

namespace zubo::audio {
class IAudio;
class ISound;
}  // namespace zubo::audio

namespace zubo::video {

// A video's sound track: read whole from the file when it opens and played through the audio
// module as a sound of its own format. It keeps no clock of its own: the player tells it the
// picture's time at every play, wrap and end, and it follows that time.
class VideoTrack {
public:
    VideoTrack() = default;
    ~VideoTrack() { Release(); }
    VideoTrack(const VideoTrack&) = delete;
    VideoTrack& operator=(const VideoTrack&) = delete;

    // False, with the reason logged, when the file's track cannot be read or made a sound. A file
    // without a track, an empty track or a missing audio service give true and no sound.
    bool Open(PAVIFILE file, const std::string& path, audio::IAudio* audio);
    // The sound first, then the stream; the read data stays until the track goes.
    void Release();
    bool HasSound() const { return stream != nullptr && sound != nullptr; }
    // The picture's length in seconds (0 for a file without pictures, which never ends) and one
    // frame's time, the most the track may stray from the picture.
    void SetPicture(double duration, double frameTime);
    // Whether the picture starts over at its end; the track then does so too.
    void SetLoop(bool loop);
    // Starts or resumes the track at the picture's time; past the track's end it stays silent.
    void Play(double seconds, uint32_t now);
    void Pause();
    // The picture stopped at its end.
    void Stop();
    // The picture wrapped round to the time given.
    void Wrap(double seconds, uint32_t now);
    // Called at every update while playing: once a second the track's position is compared with
    // the picture's time, and set again when it is more than a frame off.
    void Follow(double seconds, uint32_t now);

private:
    bool MakeSound(const std::string& path, audio::IAudio& audio);
    // Where the track falls silent: its own end, or the picture's when that comes first.
    uint32_t EndMs();
    // Puts the track back on the picture's time when it strayed more than a frame from it, or ended
    // ahead of it.
    void PlaceAt(double seconds);

    PAVISTREAM stream = nullptr;
    audio::ISound* sound = nullptr;
    std::vector<uint8_t> data;
    double duration = 0.0;
    uint32_t toleranceMs = 40;
    bool soundLoops = false;
    uint32_t lastCheck = 0;
};

}  // namespace zubo::video
