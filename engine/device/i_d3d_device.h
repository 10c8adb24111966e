#pragma once

#include <cstdint>

namespace zubo::render {
class IDeviceCallback;
}

namespace zubo::device {

class ZuboDevice;

struct DeviceMode {
    int32_t backBufferWidth = 0;
    int32_t backBufferHeight = 0;
    int32_t colorDepth = 0;
    bool windowed = true;
    int32_t multisample = 0;
    bool verticalSync = false;
};

// The device layer under the device service.
class IDeviceLayer {
public:
    // Stores the switch and answers it.
    virtual bool EnableOcclusionStats(bool enable) = 0;
    // The occlusion count of the last frame.
    virtual uint32_t GetOcclusionCount() = 0;
    // With the render thread in use, waits until it has no frame in flight and clears the
    // frames-in-flight count; nothing otherwise.
    virtual void PauseRenderThread() = 0;
    // The id of the rendering context current on the calling thread, 0 when none.
    virtual uint32_t GetCurrentContext() = 0;
    // Makes the context current on the calling thread; 0 releases the current one.
    virtual void MakeCurrent(uint32_t context) = 0;

protected:
    ~IDeviceLayer() = default;
};

// The device service ("ID3DDevice_1.2") as the game object and the frame loop drive it.
class ID3DDevice {
public:
    virtual ~ID3DDevice() = default;
    // False (and an error line) while the device is lost.
    virtual bool SetDeviceMode(const DeviceMode& mode) = 0;
    virtual const DeviceMode& GetDeviceMode() = 0;
    virtual IDeviceLayer* GetDeviceLayer() = 0;
    // The one device, null before it is made.
    virtual ZuboDevice* GetDevice() const = 0;
    virtual void AddDeviceCallback(render::IDeviceCallback* callback) = 0;
    virtual void RemoveDeviceCallback(render::IDeviceCallback* callback) = 0;
};

}  // namespace zubo::device
