#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/fmod/decoder.h"
#include "platform/fmod/fmod_common.h"

namespace FMOD {
class Sound;
}

namespace fmodstandin {

struct SystemCore;

// Samples held whole: a decoded sound's float frames, or a user sound's bytes in its own format.
struct SampleData {
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_PCMFLOAT;
    int channels = 0;
    int rate = 0;
    std::vector<uint8_t> bytes;

    size_t FrameBytes() const { return static_cast<size_t>(BytesPerSample(format) * channels); }
    size_t Frames() const { return FrameBytes() == 0 ? 0 : bytes.size() / FrameBytes(); }
};

// A stream's decoder and the frames decoded ahead of its channel. The stream thread (or a play
// call) fills the ring under the decode lock; the mixer alone takes frames out of it.
class StreamState {
public:
    StreamState(std::unique_ptr<Decoder> decoder, bool loop);

    int Channels() const { return channels; }
    int Rate() const { return rate; }
    // Decodes while the ring has room for a chunk; false once the decoder is gone.
    bool Fill();
    // Back to the first frame with an empty ring, then a first chunk decoded.
    void Restart();
    // The same from the frame given; false, the stream as it was, when the decoder cannot go there.
    bool Seek(int64_t frame);
    // The decoder's frame that the ring's frame of that running number held (numbers count from the
    // last restart or seek, as Pull hands frames out).
    int64_t FrameOf(uint64_t number);
    // Frames the ring has room for.
    size_t FreeFrames() const;
    // Takes up to `count` frames; the mixer's side.
    size_t Pull(float* out, size_t count);
    size_t AvailableFrames() const;
    // The decoder hit its end (and does not loop) and the ring is empty.
    bool Finished() const { return ended.load(std::memory_order_acquire) && AvailableFrames() == 0; }
    void SetLoop(bool value);
    // Closes the decoder and its file, waiting for a fill under way.
    void Close();

private:
    // Where the decoder started over: from the ring's running number `at` on, frames come from `frame`.
    struct Origin {
        uint64_t at;
        int64_t frame;
    };

    // Decodes up to that many chunks while the ring has room.
    bool FillLocked(size_t chunks);
    void ResetLocked(int64_t frame);
    int64_t FrameOfLocked(uint64_t number) const;

    std::mutex decodeLock;
    std::unique_ptr<Decoder> decoder;
    const int channels;
    const int rate;
    std::atomic<bool> loop;
    std::atomic<bool> ended{false};
    std::vector<float> ring;
    size_t capacity;
    std::atomic<uint64_t> written{0};
    std::atomic<uint64_t> taken{0};
    std::vector<Origin> origins{{0, 0}};
    std::vector<float> chunk;
};

// What a sound is: its mode, its samples or its stream, its defaults.
struct SoundState {
    SystemCore* core = nullptr;
    FMOD::Sound* api = nullptr;
    FMOD_MODE mode = 0;
    FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_PCMFLOAT;
    int channels = 0;
    int rate = 0;
    // -1 when the stream's format does not tell.
    int64_t frames = 0;
    std::shared_ptr<SampleData> samples;
    std::shared_ptr<StreamState> stream;
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    int priority = 128;
    float volume = 1.0f;
    void* userData = nullptr;
    bool locked = false;

    bool Loops() const { return (mode & FMOD_LOOP_NORMAL) != 0 || (mode & FMOD_LOOP_BIDI) != 0; }
    bool Is3D() const { return (mode & FMOD_3D) != 0; }
};

// Decodes the whole sound; a decoder that yields more than the cap (many times the file's size) is
// refused as broken.
FMOD_RESULT DecodeWhole(Decoder& decoder, uint64_t sourceBytes, SampleData& out);

}  // namespace fmodstandin
