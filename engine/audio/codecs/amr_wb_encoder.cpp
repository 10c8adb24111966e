/*
 * Feeds frames to the wrapper, which calls Append for each coded block before its Encode returns.
 * The blocks gather in coded, go out in a single Emit and are cleared for the next call.
 */
#include "engine/audio/codecs/amr_wb_encoder.h"

#include <algorithm>
#include <cstring>

namespace zubo::audio {
namespace {

constexpr int32_t kMode = 8;

}  // namespace

bool AmrWBEncoder::Init() {
    if (!AudioEncoder::Init() || wrapper != nullptr)
        return false;
    wrapper = AmrWbWrapper::Create(kMode, false);
    return wrapper != nullptr;
}

void AmrWBEncoder::Close() {
    AudioEncoder::Close();
    wrapper.reset();
    coded.clear();
}

void AmrWBEncoder::Append(const uint8_t* block, uint32_t length, void* self) {
    std::vector<uint8_t>& coded = static_cast<AmrWBEncoder*>(self)->coded;
    coded.insert(coded.end(), block, block + length);
}

int32_t AmrWBEncoder::Encode(const Chunk& frame) {
    if (wrapper == nullptr)
        return 0;
    const uint32_t count = std::min<uint32_t>(frame.count, static_cast<uint32_t>(frame.samples.size()));
    // The wrapper counts bytes, two to a sample. The first 1024 samples complete three 320-sample
    // frames and leave 64 waiting in the wrapper.
    wrapper->Encode(frame.samples.data(), count * 2, &AmrWBEncoder::Append, this);
    const auto used = static_cast<int32_t>(coded.size());
    Emit(coded.data(), static_cast<uint32_t>(coded.size()));
    coded.clear();
    return used;
}

void AmrWBEncoder::WriteHeader(uint8_t* buffer, uint32_t) {
    std::memcpy(buffer, amr::kWideMagic.data(), amr::kWideMagic.size());
}

}  // namespace zubo::audio
