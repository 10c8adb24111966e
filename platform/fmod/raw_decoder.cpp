/*
 * Turns headerless PCM bytes into float frames. The caller's RawLayout supplies everything a
 * header would give, and the length follows from the source's size. OpenRawDecoder checks that
 * layout before it builds a decoder; Read then pulls bytes through a scratch buffer and converts
 * them one sample at a time with the same function RawSampleValue exposes to other code.
 */
#include <cstring>
#include <vector>

#include "platform/fmod/decoder.h"

namespace fmodstandin {
namespace {

float Sample(FMOD_SOUND_FORMAT format, const uint8_t* p) {
    switch (format) {
        case FMOD_SOUND_FORMAT_PCM8:
            return static_cast<int8_t>(p[0]) / 128.0f;
        case FMOD_SOUND_FORMAT_PCM16: {
            // Copied rather than cast, since p need not be aligned for the wider type.
            int16_t value;
            std::memcpy(&value, p, sizeof(value));
            return value / 32768.0f;
        }
        case FMOD_SOUND_FORMAT_PCM24: {
            // The three bytes fill the top of the word, so the shift back down extends the sign:
            // FF FF FF becomes FFFFFF00, then -1.
            const int32_t value =
                static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                     static_cast<uint32_t>(p[2]) << 24) >>
                8;
            return value / 8388608.0f;
        }
        case FMOD_SOUND_FORMAT_PCM32: {
            int32_t value;
            std::memcpy(&value, p, sizeof(value));
            // Divided as a double, since a float cannot hold every 32-bit value; only the quotient
            // is rounded.
            return static_cast<float>(value / 2147483648.0);
        }
        default: {
            float value;
            std::memcpy(&value, p, sizeof(value));
            return value;
        }
    }
}

// Little-endian samples of one of the PCM formats, as the caller described them.
class RawDecoder final : public Decoder {
public:
    RawDecoder(std::unique_ptr<ByteSource> source, const RawLayout& layout)
        : source(std::move(source)),
          format(layout.format),
          frameBytes(BytesPerSample(layout.format) * layout.channels) {
        channels = layout.channels;
        rate = layout.rate;
        // Uses the member, as the parameter of the same name has been moved from. A partial frame
        // at the end is not counted.
        frames = static_cast<int64_t>(this->source->Size() / frameBytes);
        type = FMOD_SOUND_TYPE_RAW;
    }

    size_t Read(float* out, size_t count) override {
        scratch.resize(count * frameBytes);
        const size_t read = source->Read(scratch.data(), scratch.size()) / frameBytes;
        const int bytes = BytesPerSample(format);
        for (size_t i = 0; i < read * channels; ++i)
            out[i] = Sample(format, scratch.data() + i * bytes);
        return read;
    }
    bool Seek(int64_t frame) override {
        // The end itself is a valid position; a Read from there yields 0 frames.
        return frame >= 0 && frame <= frames && source->Seek(static_cast<uint64_t>(frame) * frameBytes);
    }

private:
    std::unique_ptr<ByteSource> source;
    FMOD_SOUND_FORMAT format;
    size_t frameBytes;
    std::vector<uint8_t> scratch;
};

}  // namespace

std::unique_ptr<Decoder> OpenRawDecoder(std::unique_ptr<ByteSource> source, const RawLayout& layout) {
    if (BytesPerSample(layout.format) == 0 || layout.channels < 1 || layout.channels > kMaxSoundChannels)
        return nullptr;
    return std::make_unique<RawDecoder>(std::move(source), layout);
}

float RawSampleValue(FMOD_SOUND_FORMAT format, const uint8_t* bytes) { return Sample(format, bytes); }

}  // namespace fmodstandin
