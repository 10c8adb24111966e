#pragma once

#include <memory>

#include "engine/device/i_swap_chain.h"
#include "tests/support/recording_device/call_log.h"

namespace zubo::testing {

// A swap chain that records its operations as "SwapChain::<operation>"; Present serves a pending
// capture with a new A8R8G8B8 surface of the back-buffer size.
class RecordingSwapChain final : public device::ISwapChain {
public:
    RecordingSwapChain(std::shared_ptr<CallLog> log, bool primary, const device::DeviceParams& params);

    void Present() override;
    bool Resize(unsigned width, unsigned height) override;
    bool EnableFullScreen(bool on) override;
    void SetParams(const device::DeviceParams& params) override;

private:
    std::shared_ptr<CallLog> log;
};

}  // namespace zubo::testing
