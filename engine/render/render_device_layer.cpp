/*
 * Answers device-layer calls by forwarding them to the device and back ends the owner holds,
 * keeping only the occlusion switch and a frame count itself.
 */
#include "engine/render/render_device_layer.h"

#include "engine/render/thread/render_thread.h"
#include "engine/device/zubo_device.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_device_back_ends.h"

namespace zubo::render {

bool RenderDeviceLayer::EnableOcclusionStats(bool enable) {
    occlusionStats = enable;
    if (device::ZuboDevice* device = owner.GetDevice()) {
        device->SetQueryFlag(enable);
    }
    return occlusionStats;
}

// Zero can mean no device, statistics switched off, or a query result of zero.
uint32_t RenderDeviceLayer::GetOcclusionCount() {
    device::ZuboDevice* device = owner.GetDevice();
    return device != nullptr && occlusionStats ? device->GetOcclusionQueryResult() : 0;
}

void RenderDeviceLayer::PauseRenderThread() {
    if (!owner.UsesRenderThread()) {
        return;
    }
    // The flush's fence returns once every queued frame has run on the render thread.
    device::FlushRenderCommands();
    // Cleared only after the flush, since until it returns queued frames may still be running.
    framesInFlight = 0;
}

uint32_t RenderDeviceLayer::GetCurrentContext() { return owner.GetBackEnds().GetCurrentContext(); }

void RenderDeviceLayer::MakeCurrent(uint32_t context) { owner.GetBackEnds().MakeCurrent(context); }

}  // namespace zubo::render
