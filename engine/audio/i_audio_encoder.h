#pragma once

#include <cstdint>
#include <vector>

namespace zubo::audio {

// One frame of a recording: the first channel's 16-bit samples, up to the encoder's frame size.
struct Chunk {
    explicit Chunk(uint32_t frameSize) : samples(frameSize) {}
    virtual ~Chunk() = default;

    bool IsFull() const { return count == samples.size(); }

    uint32_t count = 0;
    std::vector<int16_t> samples;
};

// Turns recorded frames into the bytes of a voice file (WAV PCM, AMR, AMR-WB) and hands each
// frame's bytes to its owner's callback; the file's header comes on request.
class IAudioEncoder {
public:
    // (bytes, byte count, frame size in samples, the owner's user data, the encoder).
    using OutputCallback = void (*)(const void* data, uint32_t bytes, uint32_t frameSize, void* userData,
                                    IAudioEncoder* encoder);

    virtual ~IAudioEncoder() = default;
    // "wav", "amr" or "amr-wb".
    virtual const char* GetName() = 0;
    // Bytes handed to the callback for the frame.
    virtual int32_t Encode(const Chunk& frame) = 0;
    virtual void SetCallback(OutputCallback callback) = 0;
    virtual void SetUserData(void* userData) = 0;
    virtual void* GetUserData() = 0;
    virtual void SetSampleRate(int32_t rate) = 0;
    virtual int32_t GetSampleRate() = 0;
    virtual void SetBitsPerSample(int32_t bits) = 0;
    virtual int32_t GetBitsPerSample() = 0;
    // Kept, never used.
    virtual void SetBitRate(int32_t bitRate) = 0;
    virtual int32_t GetBitRate() = 0;
    virtual void SetChannels(int32_t channels) = 0;
    virtual int32_t GetChannels() = 0;
    // False for a second Init, or when the codec's state cannot be made.
    virtual bool Init() = 0;
    virtual void Close() = 0;
    // Samples of one frame.
    virtual uint32_t GetFrameSize() = 0;
    // Milliseconds of one frame.
    virtual uint32_t GetFrameDuration() = 0;
    virtual uint32_t GetHeaderSize() = 0;
    // Writes GetHeaderSize() bytes: the file's header for that many bytes of encoded data.
    virtual void WriteHeader(uint8_t* buffer, uint32_t dataBytes) = 0;
};

}  // namespace zubo::audio
