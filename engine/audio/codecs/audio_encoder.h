#pragma once

#include <cstdint>

#include "engine/audio/i_audio_encoder.h"

namespace zubo::audio {

// What every voice encoder keeps: its frame size, format values, initialised flag and the owner's
// callback with its user data. The codecs derive from it.
class AudioEncoder : public IAudioEncoder {
public:
    explicit AudioEncoder(uint32_t frameSize = 1024, int32_t channels = 2) : frameSize(frameSize), channels(channels) {}

    void SetCallback(OutputCallback value) override { callback = value; }
    void SetUserData(void* value) override { userData = value; }
    void* GetUserData() override { return userData; }
    void SetSampleRate(int32_t value) override { rate = value; }
    int32_t GetSampleRate() override { return rate; }
    void SetBitsPerSample(int32_t value) override { bitsPerSample = value; }
    int32_t GetBitsPerSample() override { return bitsPerSample; }
    void SetBitRate(int32_t value) override { bitRate = value; }
    int32_t GetBitRate() override { return bitRate; }
    void SetChannels(int32_t value) override { channels = value; }
    int32_t GetChannels() override { return channels; }
    // Refuses a second Init.
    bool Init() override;
    void Close() override { initialised = false; }
    uint32_t GetFrameSize() override { return frameSize; }
    // At the codec's own rate where it has one; 0 for a rate or channel count that is not positive.
    uint32_t GetFrameDuration() override;

    // The rate the codec always codes at (the recording is captured at it), 0 for any rate.
    virtual int32_t NativeRate() const { return 0; }

protected:
    void Emit(const void* data, uint32_t bytes) {
        if (callback != nullptr)
            callback(data, bytes, frameSize, userData, this);
    }

private:
    uint32_t frameSize;
    bool initialised = false;
    int32_t rate = 48000;
    int32_t bitsPerSample = 16;
    int32_t bitRate = 128;
    int32_t channels;
    OutputCallback callback = nullptr;
    void* userData = nullptr;
};

}  // namespace zubo::audio
