#pragma once

// A video player plays one opened AVI file into its texture by the wall clock: each update works out
// the position from the milliseconds since playing last started and decodes a picture only when the
// frame index changes, with the frames that picture needs from the nearest key frame. Its sound
// track follows that clock through plays, pauses, seeks, wraps and the end. The manager keeps it
// from a successful open until Destroy. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/video/i_video.h"
#include "engine/video/module/video_track.h"
#include "engine/video/module/xvid_decoder.h"
#include "platform/avifile/avifile_types.h"

namespace zubo::audio {
class IAudio;
}

namespace zubo::render {
class IRenderer;
}

namespace zubo::video {

class Video;

class VideoPlayer final : public IVideoPlayer {
public:
    // Pictures larger than this a side are refused at open.
    static constexpr int32_t kMaxPictureSide = 4096;

    explicit VideoPlayer(Video& manager);

    // False, with the reason logged, when the file cannot be played; the caller then destroys it.
    bool Open(const std::string& path, bool withAudio, render::IRenderer* renderer, audio::IAudio* audio);
    // One step of the manager's update, at the tick count now.
    void Update(uint32_t now);

    void Destroy() override;
    bool GetVideoInfo(VideoInfo* info) override;
    bool DecodeFrame(int32_t index, void* buffer, int32_t size) override;
    void SetPlay(bool play) override;
    bool IsPlaying() override { return playing; }
    void SetLoop(bool on) override;
    bool IsLoop() override { return loop; }
    void LocateCurTime(float seconds) override;
    float GetCurTime() override { return currentTime; }
    render::ITexture* GetTexture() override { return texture; }
    void SetScriptObject(void* object, DetachFunction routine) override;

private:
    ~VideoPlayer();

    bool OpenVideo(render::IRenderer* renderer);
    // The frame shown at that time, clamped to [first sample, end sample].
    int64_t FrameAt(double seconds) const;
    bool InStream(int64_t sample) const { return sample >= firstSample && sample < endSample; }
    // Whether the sample holds a picture that fits the read buffer.
    bool HasPicture(int64_t sample);
    void ShowFrame(int64_t index);
    // Decodes the frames the index needs, undisplayed, and then the index into rows stride apart.
    bool DecodeThrough(int64_t index, uint8_t* pixels, int32_t stride);
    bool DecodeSample(int64_t sample, uint8_t* pixels, int32_t stride, bool display);

    Video& manager;
    std::string fileName;
    PAVIFILE file = nullptr;
    bool playing = false;
    // The position at the last play or pause, in seconds.
    float baseTime = 0.0f;
    uint32_t startTick = 0;
    bool loop = true;
    // Times the looping clock went round since playing last started.
    int64_t laps = 0;
    float currentTime = 0.0f;
    bool withAudio = false;
    XvidDecoder decoder;
    PAVISTREAM videoStream = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    // Rounded for the information record; the clock runs on the stream's own rate.
    int32_t frameRate = 0;
    double samplesPerSecond = 0.0;
    int64_t firstSample = 0;
    int64_t endSample = 0;
    // The frame in the texture, and the frame the decoder took last.
    int64_t shownFrame = -1;
    int64_t decodedFrame = -1;
    render::ITexture* texture = nullptr;
    VideoTrack track;
    // One compressed frame at most, width × height × 3 bytes.
    std::vector<uint8_t> readBuffer;
    bool oversizeLogged = false;
    bool refusalLogged = false;
    void* scriptObject = nullptr;
    DetachFunction detach = nullptr;
};

}  // namespace zubo::video
