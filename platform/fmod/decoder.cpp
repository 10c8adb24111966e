/*
 * Chooses the decoder for a sound and checks what it reports. With a raw layout the bytes are not
 * examined here; otherwise the first four decide between MPEG and Ogg, and libsndfile gets the
 * rest. A decoder with a channel count or rate outside the limits is dropped, so callers can rely
 * on those limits.
 */
#include "platform/fmod/decoder.h"

#include <cstring>

namespace fmodstandin {
namespace {

bool IsMidi(const uint8_t* head, size_t size) { return size >= 4 && std::memcmp(head, "MThd", 4) == 0; }

// An ID3 tag or an MPEG audio frame sync.
bool LooksMpeg(const uint8_t* head, size_t size) {
    if (size >= 3 && std::memcmp(head, "ID3", 3) == 0)
        return true;
    // The sync is eleven set bits: 0xff 0xfb passes, since 0xfb & 0xe0 is 0xe0.
    return size >= 2 && head[0] == 0xff && (head[1] & 0xe0) == 0xe0;
}

bool IsOgg(const uint8_t* head, size_t size) { return size >= 4 && std::memcmp(head, "OggS", 4) == 0; }

bool SaneLayout(const Decoder& decoder) {
    return decoder.Channels() >= 1 && decoder.Channels() <= kMaxSoundChannels && decoder.Rate() >= kMinSoundRate &&
           decoder.Rate() <= kMaxSoundRate;
}

}  // namespace

int BytesPerSample(FMOD_SOUND_FORMAT format) {
    switch (format) {
        case FMOD_SOUND_FORMAT_PCM8:
            return 1;
        case FMOD_SOUND_FORMAT_PCM16:
            return 2;
        case FMOD_SOUND_FORMAT_PCM24:
            return 3;
        case FMOD_SOUND_FORMAT_PCM32:
        case FMOD_SOUND_FORMAT_PCMFLOAT:
            return 4;
        default:
            return 0;
    }
}

std::unique_ptr<Decoder> OpenDecoder(std::unique_ptr<ByteSource> source, const RawLayout* raw, FMOD_RESULT* result) {
    *result = FMOD_ERR_FORMAT;
    std::unique_ptr<Decoder> decoder;
    if (raw != nullptr) {
        decoder = OpenRawDecoder(std::move(source), *raw);
    } else {
        uint8_t head[4] = {};
        const size_t size = source->Read(head, sizeof(head));
        // The decoder must see the sound from its first byte, hence the seek back. MIDI is refused
        // here because it would otherwise go on to libsndfile.
        if (!source->Seek(0) || IsMidi(head, size))
            return nullptr;
        if (LooksMpeg(head, size)) {
            decoder = OpenMpg123Decoder(source);
        } else if (IsOgg(head, size)) {
            // Ogg is Vorbis, through libvorbisfile: libsndfile's Vorbis reader keeps memory behind for
            // every broken header it meets.
            decoder = OpenVorbisDecoder(std::move(source));
        } else {
            decoder = OpenSndfileDecoder(source);
        }
    }
    // The result was set to FMOD_ERR_FORMAT at the start, so each null return carries it.
    if (decoder == nullptr || !SaneLayout(*decoder))
        return nullptr;
    *result = FMOD_OK;
    return decoder;
}

}  // namespace fmodstandin
