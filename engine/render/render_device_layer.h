#pragma once

#include <cstdint>

#include "engine/device/i_d3d_device.h"

namespace zubo::render {

class D3DDevice;

// The device layer the game reaches through the device owner: occlusion statistics from the
// device, the render thread's pause, and the rendering context of the calling thread.
class RenderDeviceLayer final : public device::IDeviceLayer {
public:
    explicit RenderDeviceLayer(D3DDevice& owner) : owner(owner) {}

    bool EnableOcclusionStats(bool enable) override;
    uint32_t GetOcclusionCount() override;
    void PauseRenderThread() override;
    uint32_t GetCurrentContext() override;
    void MakeCurrent(uint32_t context) override;

    uint32_t GetFramesInFlight() const { return framesInFlight; }
    // One more frame handed to the render thread.
    void CountFrame() { ++framesInFlight; }

private:
    D3DDevice& owner;
    bool occlusionStats = false;
    uint32_t framesInFlight = 0;
};

}  // namespace zubo::render
