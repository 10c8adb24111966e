#pragma once

// One opened source of the player: libavformat's demuxer over a file, an http(s) address or an HLS
// playlist, the decoder of the chosen variant's picture stream (libavcodec) and the conversion of its
// pictures to 32-bit BGRA (libswscale). Used by the player's thread alone.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace qlplayer {

// A picture in BGRA, rows packed; time in seconds from the source's start.
struct Picture {
    std::vector<uint8_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    double time = 0.0;
};

struct Variant {
    std::string name;
    int streamIndex;
};

class MediaSource {
public:
    enum class Next { kPicture, kEnd, kBroken, kInterrupted, kTooLarge };

    // shouldStop is asked while the source waits on its input (it says the player wants to give up).
    explicit MediaSource(std::function<bool()> shouldStop);
    ~MediaSource();
    MediaSource(const MediaSource&) = delete;
    MediaSource& operator=(const MediaSource&) = delete;

    // False when the address does not open or holds no picture stream.
    bool Open(const std::string& url);
    // Every variant's name, in the source's order: an HLS playlist's variants, else the one picture stream.
    const std::vector<Variant>& Variants() const { return variants; }
    const std::string& Current() const { return current; }
    // The variant of that name, or the best one for an empty or unknown name; false when its decoder
    // cannot be opened. The pictures that follow are the new variant's.
    bool Choose(const std::string& name);
    // Seconds; 0 when the length is not known (a live stream).
    double Duration() const { return duration; }
    // Decodes up to the next picture of the chosen variant.
    Next Decode(Picture& picture);
    // The next pictures come from the key frame at or before that time (the first one, for a time before
    // it); pictures before the time are the caller's to leave out.
    bool Seek(double seconds);

private:
    bool OpenDecoder(int streamIndex);
    void CloseDecoder();
    Next Convert(Picture& picture);
    // Positions the demuxer near the time and reads up to the first key frame of the stream; false when
    // none came within the bound. The key frame's packet waits in `packet`.
    bool SeekToKeyFrame(double seconds, double* keyTime);

    std::function<bool()> shouldStop;
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    std::vector<Variant> variants;
    std::string current;
    int stream = -1;
    double origin = 0.0;
    double duration = 0.0;
    bool draining = false;
    // A packet read by a seek that the decoder has not had yet.
    bool packetWaiting = false;
};

}  // namespace qlplayer
