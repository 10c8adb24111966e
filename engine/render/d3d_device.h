#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/device/device_params.h"
#include "engine/device/i_d3d_device.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/render_device_layer.h"
#include "engine/render/render_viewport.h"

namespace zubo::device {
class ZuboDevice;
struct CapsRequirement;
struct DeviceCaps;
}  // namespace zubo::device

namespace zubo::math3d {
template <typename T>
struct _Rect;
}

namespace zubo::render {

class IDeviceBackEnds;

// The settings that decide the back end, and the processor facts they are weighed with.
struct DeviceOwnerSettings {
    bool useD3D9 = false;
    bool enableRenderThread = false;
    unsigned coreCount = 1;
    const char* cpuName = "";
    const char* deviceModel = "";
    // Receives the render-thread decision, for the configuration to keep.
    std::function<void(bool)> writeRenderThread;
};

// The device capabilities the owner copies after creation.
struct DeviceAdapterInfo {
    std::array<uint8_t, 17> samplers{};
    uint8_t valid = 0;
    uint32_t reserved = 0;
    const std::string* vertexProfile = nullptr;
    const std::string* pixelProfile = nullptr;
    uint32_t limits[4] = {};
    uint8_t smallLimits[2] = {};
};

// The renderer's single owner of the rendering device: picks the back end, creates it on the
// window, resets it after loss and tells the listeners. The game reaches it as "ID3DDevice_1.2".
class D3DDevice : public device::ID3DDevice {
public:
    D3DDevice(const DeviceOwnerSettings& settings, std::unique_ptr<IDeviceBackEnds> backEnds);
    ~D3DDevice() override;

    // The owner of the process, made on first use from the render options and the engine's back
    // ends; defined beside the back ends so that users of the render interfaces link none of them.
    static D3DDevice& Instance();

    // The game's names: SetDeviceMode is CanSetMode.
    bool SetDeviceMode(const device::DeviceMode& mode) override;
    const device::DeviceMode& GetDeviceMode() override;
    device::IDeviceLayer* GetDeviceLayer() override { return &deviceLayer; }
    RenderDeviceLayer& GetRenderDeviceLayer() { return deviceLayer; }
    D3DDevice(const D3DDevice&) = delete;
    D3DDevice& operator=(const D3DDevice&) = delete;

    bool CanSetMode(const RenderMode& mode) const;
    bool ChangeMode(const RenderMode& mode);
    bool Reset();
    const DeviceAdapterInfo* GetAdapterInfo() const { return &adapterInfo; }
    Viewport GetViewport() const;
    void SetViewport(const Viewport& viewport);
    const RenderMode* GetMode() const { return &mode; }
    int32_t GetDepthBits() const { return mode.colorDepth; }
    const std::string& GetAdapterDescription() const { return adapterDescription; }
    bool CheckCaps(const device::CapsRequirement& requirement) const;
    static uint32_t FormatFromBits(int32_t bits, bool alpha);
    device::ZuboDevice* GetDevice() const override { return device.get(); }
    bool IsLost() const { return lost; }
    bool Clear(uint32_t color, uint32_t flags, float depth);
    void AddDeviceCallback(IDeviceCallback* callback) override;
    void RemoveDeviceCallback(IDeviceCallback* callback) override;
    int32_t GetDeviceType() const { return deviceType; }
    const device::DeviceCaps& GetCaps() const;

    bool Create(void* window, bool createFlag, const RenderMode& mode);
    bool CheckDevice();
    bool BeginDeviceFrame();
    bool IsBeginFramePending() const { return beginFramePending; }
    void ClearBeginFramePending() { beginFramePending = false; }
    void SetScissorRect(const math3d::_Rect<int>& rect);
    // True when the id differs from the stored one.
    bool SetCurrentTargetId(uint8_t id);
    uint8_t GetCurrentTargetId() const { return currentTargetId; }
    void DestroyDevice();
    void LogDriverInfo() const;
    void UpdateAdapterDescription();
    bool UsesRenderThread() const { return renderThread; }
    const device::DeviceParams& GetSwapChainParams() const { return swapChainParams; }
    IDeviceBackEnds& GetBackEnds() { return *backEnds; }

private:
    void MakeDevice();
    void BuildSwapChainParams();
    void FillAdapterInfo();

    std::unique_ptr<IDeviceBackEnds> backEnds;
    bool useD3D9 = false;
    bool renderThread = false;
    std::unique_ptr<device::ZuboDevice> device;
    int32_t deviceType = 0;
    device::DeviceParams swapChainParams;
    RenderMode mode;
    void* window = nullptr;
    bool createFlag = false;
    bool lost = true;
    DeviceAdapterInfo adapterInfo;
    bool beginFramePending = false;
    std::string adapterDescription;
    mutable std::recursive_mutex callbackLock;
    std::vector<IDeviceCallback*> callbacks;
    uint8_t currentTargetId = 0;
    device::DeviceMode reportedMode;
    RenderDeviceLayer deviceLayer{*this};
};

}  // namespace zubo::render
