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
// module as a sound of its own format.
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
    // Plays from where a pause left it, or from the start.
    void Play();
    void Pause();

private:
    bool MakeSound(const std::string& path, audio::IAudio& audio);

    PAVISTREAM stream = nullptr;
    audio::ISound* sound = nullptr;
    std::vector<uint8_t> data;
};

}  // namespace zubo::video
