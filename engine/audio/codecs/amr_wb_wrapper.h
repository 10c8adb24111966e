#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/codecs/amr_storage_format.h"

namespace zubo::audio {

// The program's glue over vo-amrwbenc, which codes whole 320-sample frames into the storage
// format: samples handed over in any count are coded frame by frame, and what does not fill a
// frame waits for the next call.
class AmrWbWrapper {
public:
    // Gets each coded frame with the user data.
    using Output = void (*)(const uint8_t* block, uint32_t length, void* user);

    // Modes 0 to 8 as given, any other 8 (23.85 kbit/s). Null, with a line on the standard output,
    // when the library cannot start.
    static std::unique_ptr<AmrWbWrapper> Create(int32_t mode, bool discontinuous);
    ~AmrWbWrapper();
    AmrWbWrapper(const AmrWbWrapper&) = delete;
    AmrWbWrapper& operator=(const AmrWbWrapper&) = delete;

    void Encode(const int16_t* samples, uint32_t byteCount, Output output, void* user);

private:
    AmrWbWrapper(void* state, int32_t mode, bool discontinuous);

    void* state;
    int32_t mode;
    bool discontinuous;
    std::vector<int16_t> pending;
    std::array<uint8_t, amr::kLargestWideFrame + 3> block{};
};

}  // namespace zubo::audio
