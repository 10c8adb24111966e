#pragma once

#include <memory>
#include <vector>

#include "engine/audio/codecs/amr_storage_format.h"
#include "engine/audio/codecs/amr_wb_wrapper.h"
#include "engine/audio/codecs/audio_encoder.h"

namespace zubo::audio {

// AMR wide band through vo-amrwbenc: 1024-sample mono frames at 16 kHz coded at 23.85 kbit/s
// without discontinuous transmission; a frame's bytes are the whole coded frames it completed.
class AmrWBEncoder final : public AudioEncoder {
public:
    AmrWBEncoder() : AudioEncoder(1024, 1) { coded.reserve(1024); }

    const char* GetName() override { return "amr-wb"; }
    bool Init() override;
    void Close() override;
    // Bytes handed over; 0 without a state.
    int32_t Encode(const Chunk& frame) override;
    uint32_t GetHeaderSize() override { return static_cast<uint32_t>(amr::kWideMagic.size()); }
    void WriteHeader(uint8_t* buffer, uint32_t dataBytes) override;
    int32_t NativeRate() const override { return amr::kWideRate; }

private:
    static void Append(const uint8_t* block, uint32_t length, void* self);

    std::unique_ptr<AmrWbWrapper> wrapper;
    std::vector<uint8_t> coded;
};

}  // namespace zubo::audio
