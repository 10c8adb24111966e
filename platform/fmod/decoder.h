#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/fmod/byte_source.h"
#include "platform/fmod/fmod_common.h"

namespace fmodstandin {

// Most channels and the rate range a sound may have.
inline constexpr int kMaxSoundChannels = 8;
inline constexpr int kMinSoundRate = 1000;
inline constexpr int kMaxSoundRate = 384000;

// Turns the bytes of one sound into interleaved float frames.
class Decoder {
public:
    virtual ~Decoder() = default;
    int Channels() const { return channels; }
    int Rate() const { return rate; }
    // -1 when the format does not say.
    int64_t Frames() const { return frames; }
    FMOD_SOUND_TYPE Type() const { return type; }
    // Up to `count` frames; 0 at the end or on broken data.
    virtual size_t Read(float* out, size_t count) = 0;
    // To that frame from the start; false when the source cannot seek there.
    virtual bool Seek(int64_t frame) = 0;
    bool Rewind() { return Seek(0); }

protected:
    int channels = 0;
    int rate = 0;
    int64_t frames = -1;
    FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
};

// What the bytes hold when the caller says it: raw samples of this layout.
struct RawLayout {
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE;
    int channels = 0;
    int rate = 0;
};

// A decoder for the source, chosen by its first bytes (raw samples with a raw layout). Null with
// FMOD_ERR_FORMAT for anything it cannot play, MIDI included.
std::unique_ptr<Decoder> OpenDecoder(std::unique_ptr<ByteSource> source, const RawLayout* raw, FMOD_RESULT* result);

// Each decoder kind; null when the bytes are not of its kind.
std::unique_ptr<Decoder> OpenSndfileDecoder(std::unique_ptr<ByteSource>& source);
std::unique_ptr<Decoder> OpenMpg123Decoder(std::unique_ptr<ByteSource>& source);
std::unique_ptr<Decoder> OpenVorbisDecoder(std::unique_ptr<ByteSource> source);
std::unique_ptr<Decoder> OpenRawDecoder(std::unique_ptr<ByteSource> source, const RawLayout& layout);

// Bytes of one sample of a raw format; 0 for formats without a fixed size.
int BytesPerSample(FMOD_SOUND_FORMAT format);

// One little-endian sample of a PCM format as a float in [-1, 1).
float RawSampleValue(FMOD_SOUND_FORMAT format, const uint8_t* bytes);

}  // namespace fmodstandin
