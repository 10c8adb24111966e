/*
 * Cuts sample runs of any length into the 320-sample frames the library needs, keeping the
 * remainder in pending between calls. Create opens the library state before the object exists, so
 * the destructor can close it without a null check.
 */
#include "engine/audio/codecs/amr_wb_wrapper.h"

#include <vo-amrwbenc/enc_if.h>

#include <cstdio>

namespace zubo::audio {
namespace {

constexpr int32_t kFastestMode = 8;

}  // namespace

std::unique_ptr<AmrWbWrapper> AmrWbWrapper::Create(int32_t mode, bool discontinuous) {
    void* state = E_IF_init();
    if (state == nullptr) {
        std::printf("APIs init error %d ......\n", -1);
        return nullptr;
    }
    const int32_t used = mode >= 0 && mode <= kFastestMode ? mode : kFastestMode;
    return std::unique_ptr<AmrWbWrapper>(new AmrWbWrapper(state, used, discontinuous));
}

AmrWbWrapper::AmrWbWrapper(void* state, int32_t mode, bool discontinuous)
    : state(state), mode(mode), discontinuous(discontinuous) {
    pending.reserve(amr::kWideFrameSamples);
}

AmrWbWrapper::~AmrWbWrapper() { E_IF_exit(state); }

void AmrWbWrapper::Encode(const int16_t* samples, uint32_t byteCount, Output output, void* user) {
    const uint32_t count = byteCount / 2;
    // With 300 samples pending and 100 new ones, 20 fill the frame, it is coded, and the other 80
    // start the next.
    for (uint32_t taken = 0; taken < count;) {
        const uint32_t room = amr::kWideFrameSamples - static_cast<uint32_t>(pending.size());
        const uint32_t take = count - taken < room ? count - taken : room;
        pending.insert(pending.end(), samples + taken, samples + taken + take);
        taken += take;
        // Still short of a frame means the input has run out.
        if (pending.size() < amr::kWideFrameSamples)
            break;
        const int length = E_IF_encode(state, mode, pending.data(), block.data(), discontinuous ? 1 : 0);
        pending.clear();
        if (length > 0 && output != nullptr)
            output(block.data(), static_cast<uint32_t>(length), user);
    }
}

}  // namespace zubo::audio
