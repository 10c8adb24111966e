#pragma once

#include <cstdint>

namespace zubo::render {
class ITexture;
}

namespace zubo::video {

// What GetVideoInfo tells of an opened file.
struct VideoInfo {
    // The full path that was opened; the player keeps the text.
    const char* fileName = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    // Frames per second, rounded.
    int32_t frameRate = 0;
};

// One opened AVI file, played into a texture by the wall clock. Main thread only.
class IVideoPlayer {
public:
    // Told when the player goes before the script object that owns it.
    using DetachFunction = void (*)(void* scriptObject);

    // Releases everything and deletes the player.
    virtual void Destroy() = 0;
    // False, and the record left as it is, for a file without video.
    virtual bool GetVideoInfo(VideoInfo* info) = 0;
    // Decodes the frame (with the frames it refers to) into rows of width × 3 bytes, blue, green,
    // red; false when the buffer is smaller than width × height × 3 or nothing was decoded.
    virtual bool DecodeFrame(int32_t index, void* buffer, int32_t size) = 0;
    virtual void SetPlay(bool play) = 0;
    virtual bool IsPlaying() = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual bool IsLoop() = 0;
    // Moves to the frame of that time, clamped to the stream, and plays from there.
    virtual void LocateCurTime(float seconds) = 0;
    virtual float GetCurTime() = 0;
    // Null for a file without video.
    virtual render::ITexture* GetTexture() = 0;
    // The script object to tell when the player goes; null forgets it.
    virtual void SetScriptObject(void* scriptObject, DetachFunction detach) = 0;

protected:
    ~IVideoPlayer() = default;
};

// The video module ("IVideo_1.1") as the game object and the script module drive it.
class IVideo {
public:
    virtual ~IVideo() = default;
    // False makes the game fail start-up.
    virtual bool Init() = 0;
    // Advances the playing videos to the wall clock.
    virtual void Update() = 0;
    // The name is a resource path; null, with the reason logged, when the file cannot be played.
    virtual IVideoPlayer* CreateVideoPlayer(const char* name, bool withAudio) = 0;
};

}  // namespace zubo::video
