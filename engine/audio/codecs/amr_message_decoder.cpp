/*
 * Turns a stored voice message into samples in one call. The magic at the front picks the band,
 * whose library calls and sizes fill a Band, and one shared loop then walks the frames for either
 * band. The decoder state lives only for that loop.
 */
#include "engine/audio/codecs/amr_message_decoder.h"

#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrwb/dec_if.h>

#include <cstring>

#include "engine/audio/codecs/amr_storage_format.h"

namespace zubo::audio {
namespace {

bool StartsWith(const uint8_t* bytes, size_t size, std::string_view magic) {
    return size >= magic.size() && std::memcmp(bytes, magic.data(), magic.size()) == 0;
}

// One band's decoder: its library calls, frame table and frame length.
struct Band {
    void* (*open)();
    void (*decode)(void* state, const unsigned char* frame, short* samples, int badFrame);
    void (*close)(void* state);
    const int8_t* payloadSizes;
    uint32_t frameSamples;
    int32_t rate;
    size_t magicSize;
};

void DecodeFrames(const Band& band, const uint8_t* bytes, size_t size, DecodedVoice& out) {
    void* state = band.open();
    if (state == nullptr)
        return;
    out.sampleRate = band.rate;
    size_t position = band.magicSize;
    while (position < size) {
        // Narrow-band example: byte 0x3C holds type 7, whose payload is 31 bytes, so the frame
        // adds 160 samples and position moves on by 32.
        const int payload = band.payloadSizes[amr::FrameType(bytes[position])];
        // The sign test comes first because a negative size cast to size_t would become huge. The
        // subtraction cannot wrap, as position is below size here.
        if (payload <= 0 || size - position - 1 < static_cast<size_t>(payload))
            break;
        const size_t first = out.samples.size();
        out.samples.resize(first + band.frameSamples);
        // The decoder gets the frame from its table-of-contents byte on, and the sample pointer is
        // taken after the resize, which may move the buffer.
        band.decode(state, bytes + position, out.samples.data() + first, 0);
        position += 1 + static_cast<size_t>(payload);
    }
    band.close(state);
}

}  // namespace

DecodedVoice DecodeAmrMessage(const uint8_t* bytes, size_t size) {
    DecodedVoice decoded;
    // No narrow-band frame is lost here: the shortest message with one takes 6 + 1 + 5 = 12 bytes.
    if (bytes == nullptr || size <= amr::kWideMagic.size())
        return decoded;
    if (StartsWith(bytes, size, amr::kNarrowMagic)) {
        const Band narrow{Decoder_Interface_init,   Decoder_Interface_Decode, Decoder_Interface_exit,
                          amr::kNarrowPayloadSizes, amr::kNarrowFrameSamples, amr::kNarrowRate,
                          amr::kNarrowMagic.size()};
        DecodeFrames(narrow, bytes, size, decoded);
    } else if (StartsWith(bytes, size, amr::kWideMagic)) {
        const Band wide{
            D_IF_init,      D_IF_decode,           D_IF_exit, amr::kWidePayloadSizes, amr::kWideFrameSamples,
            amr::kWideRate, amr::kWideMagic.size()};
        DecodeFrames(wide, bytes, size, decoded);
    }
    return decoded;
}

}  // namespace zubo::audio
