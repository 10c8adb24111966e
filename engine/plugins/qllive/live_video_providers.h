#pragma once

// The providers through which dynamic textures show the live-stream player's latest picture: one for
// the Direct3D 9 device, one for the GL pixel-buffer path. Each holds the player's frame buffer (never the
// player) and its size under a lock of its own; the player's thread writes pictures and size changes
// through it, the texture copies under the same lock, on whichever thread updates it.

#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/zbdyntex/frame_provider.h"

namespace zubo::qllive {

using FrameBuffer = std::shared_ptr<uint8_t[]>;

// What the player hands the provider it feeds. Any thread.
class ILiveVideoProvider {
public:
    virtual ~ILiveVideoProvider() = default;
    // The player's new size and buffer.
    virtual void Resize(int32_t width, int32_t height, FrameBuffer buffer) = 0;
    // Copies width x height x 4 bytes of the picture into the buffer.
    virtual void SetFrame(const uint8_t* pixels) = 0;
};

template <typename Kind>
class LiveVideoProvider final : public Kind, public ILiveVideoProvider {
public:
    LiveVideoProvider(int32_t width, int32_t height, FrameBuffer buffer)
        : width(width), height(height), buffer(std::move(buffer)) {}

    void Resize(int32_t newWidth, int32_t newHeight, FrameBuffer newBuffer) override {
        std::lock_guard<std::mutex> guard(mutex);
        width = newWidth;
        height = newHeight;
        buffer = std::move(newBuffer);
    }

    void SetFrame(const uint8_t* pixels) override;

protected:
    dyntex::LockedFrame LockFrame() override;

private:
    std::mutex mutex;
    int32_t width;
    int32_t height;
    FrameBuffer buffer;
};

using MyDataProviderDX9 = LiveVideoProvider<dyntex::FrameProviderDX9>;
using MyDataProviderPBO = LiveVideoProvider<dyntex::FrameProviderPBO>;

extern template class LiveVideoProvider<dyntex::FrameProviderDX9>;
extern template class LiveVideoProvider<dyntex::FrameProviderPBO>;

}  // namespace zubo::qllive
