/*
 * Codes one narrow-band frame per Encode call through a library state that Init opens and Close
 * frees, and passes the bytes to the base class's Emit. The state carries over between frames, so
 * Encode needs a successful Init first.
 */
#include "engine/audio/codecs/amr_encoder.h"

#include <opencore-amrnb/interf_enc.h>

#include <cstring>

namespace zubo::audio {
namespace {

// The lowest rate value of each mode, fastest first.
constexpr struct {
    int32_t rate;
    int32_t mode;
} kModes[] = {{12200, MR122}, {10200, MR102}, {7950, MR795}, {7400, MR74},
              {6700, MR67},   {5900, MR59},   {5150, MR515}, {4750, MR475}};

}  // namespace

AmrEncoder::~AmrEncoder() { Close(); }

int32_t AmrEncoder::ModeOfRate(int32_t rate) {
    // The table falls from fastest to slowest, so the first entry reached is the fastest one
    // allowed: 8000 misses 12200 and 10200 and gets MR795.
    for (const auto& entry : kModes)
        if (rate >= entry.rate)
            return entry.mode;
    return MR122;
}

bool AmrEncoder::Init() {
    if (!AudioEncoder::Init() || state != nullptr)
        return false;
    state = Encoder_Interface_init(0);
    return state != nullptr;
}

void AmrEncoder::Close() {
    AudioEncoder::Close();
    if (state != nullptr)
        Encoder_Interface_exit(state);
    // Clearing the pointer lets the destructor run Close again without freeing the state twice.
    state = nullptr;
}

int32_t AmrEncoder::Encode(const Chunk& frame) {
    if (state == nullptr || frame.samples.size() < amr::kNarrowFrameSamples)
        return 0;
    const int bytes = Encoder_Interface_Encode(state, static_cast<Mode>(ModeOfRate(GetSampleRate())),
                                               frame.samples.data(), output.data(), 1);
    if (bytes <= 0)
        return 0;
    Emit(output.data(), static_cast<uint32_t>(bytes));
    return bytes;
}

void AmrEncoder::WriteHeader(uint8_t* buffer, uint32_t) {
    std::memcpy(buffer, amr::kNarrowMagic.data(), amr::kNarrowMagic.size());
}

}  // namespace zubo::audio
