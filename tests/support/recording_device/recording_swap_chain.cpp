/*
 * Plays a window's back buffer by remembering its size and parameters and logging each operation.
 * The size and the parameters are separate state: Resize changes the first, SetParams the second,
 * and after construction neither updates the other.
 */
#include "tests/support/recording_device/recording_swap_chain.h"

#include <algorithm>

#include "engine/zbimage/surface.h"

namespace zubo::testing {

RecordingSwapChain::RecordingSwapChain(std::shared_ptr<CallLog> log, bool primary, const device::DeviceParams& given)
    : ISwapChain(primary), log(std::move(log)) {
    // These fields belong to the base, so they are assigned in the body and not in the initialiser
    // list.
    params = given;
    width = given.backBufferWidth;
    height = given.backBufferHeight;
    initialized = true;
}

void RecordingSwapChain::Present() {
    log->Append("SwapChain::Present", FormatArgs(primary));
    ServeCapture([this] {
        // A side of zero is raised to 1, so a 0 x 600 back buffer still yields a 1 x 600 surface.
        return std::make_shared<image::Surface>(std::max(width, 1u), std::max(height, 1u), image::PixelFormat::A8R8G8B8,
                                                0);
    });
}

bool RecordingSwapChain::Resize(unsigned newWidth, unsigned newHeight) {
    log->Append("SwapChain::Resize", FormatArgs(newWidth, newHeight));
    // Captures made from now on have this size; params keeps its old back-buffer size.
    width = newWidth;
    height = newHeight;
    return true;
}

bool RecordingSwapChain::EnableFullScreen(bool on) {
    log->Append("SwapChain::EnableFullScreen", FormatArgs(on));
    params.fullScreen = on;
    return true;
}

void RecordingSwapChain::SetParams(const device::DeviceParams& given) {
    log->Append("SwapChain::SetParams", FormatArgs(given.backBufferWidth, given.backBufferHeight));
    // Width and height stay as they were, so a capture after SetParams alone still has the earlier
    // size.
    params = given;
}

}  // namespace zubo::testing
