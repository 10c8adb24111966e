#include "engine/plugins/qllive/live_video_providers.h"

#include <cstring>

namespace zubo::qllive {

template <typename Kind>
void LiveVideoProvider<Kind>::SetFrame(const uint8_t* pixels) {
    std::lock_guard<std::mutex> guard(mutex);
    if (buffer != nullptr && pixels != nullptr) {
        std::memcpy(buffer.get(), pixels, size_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) * 4);
    }
}

template <typename Kind>
dyntex::LockedFrame LiveVideoProvider<Kind>::LockFrame() {
    dyntex::LockedFrame locked;
    locked.lock = std::unique_lock<std::mutex>(mutex);
    if (buffer != nullptr && width > 0 && height > 0) {
        locked.frame = {buffer.get(), static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    }
    return locked;
}

template class LiveVideoProvider<dyntex::FrameProviderDX9>;
template class LiveVideoProvider<dyntex::FrameProviderPBO>;

}  // namespace zubo::qllive
