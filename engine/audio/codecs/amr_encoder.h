#pragma once

#include <array>

#include "engine/audio/codecs/amr_storage_format.h"
#include "engine/audio/codecs/audio_encoder.h"

namespace zubo::audio {

// AMR narrow band through opencore-amr: 160-sample frames at 8 kHz, speech always coded (no
// discontinuous transmission), in the mode the encoder's rate value picks.
class AmrEncoder final : public AudioEncoder {
public:
    AmrEncoder() : AudioEncoder(amr::kNarrowFrameSamples) {}
    ~AmrEncoder() override;
    AmrEncoder(const AmrEncoder&) = delete;
    AmrEncoder& operator=(const AmrEncoder&) = delete;

    // The mode of a rate value: the fastest mode the value reaches, 12.2 kbit/s (7) below them all.
    static int32_t ModeOfRate(int32_t rate);

    const char* GetName() override { return "amr"; }
    bool Init() override;
    void Close() override;
    // Bytes of the coded frame; 0 without a state.
    int32_t Encode(const Chunk& frame) override;
    uint32_t GetHeaderSize() override { return static_cast<uint32_t>(amr::kNarrowMagic.size()); }
    void WriteHeader(uint8_t* buffer, uint32_t dataBytes) override;
    int32_t NativeRate() const override { return amr::kNarrowRate; }

private:
    void* state = nullptr;
    std::array<uint8_t, 640> output{};
};

}  // namespace zubo::audio
