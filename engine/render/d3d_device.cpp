#include "engine/render/d3d_device.h"

#include <algorithm>

#include "engine/device/adapter_list.h"
#include "engine/device/device_caps.h"
#include "engine/device/device_records.h"
#include "engine/device/i_swap_chain.h"
#include "engine/device/zubo_device.h"
#include "engine/math3d/color.h"
#include "engine/math3d/rect.h"
#include "engine/render/i_device_back_ends.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_sizes.h"

namespace zubo::render {
namespace {

constexpr int32_t kDeviceLogLevel = 30;
constexpr size_t kSamplerSlots = 16;

}  // namespace

D3DDevice::D3DDevice(const DeviceOwnerSettings& settings, std::unique_ptr<IDeviceBackEnds> backEndsIn)
    : backEnds(std::move(backEndsIn)), useD3D9(settings.useD3D9) {
    common::LogMessage(kDeviceLogLevel, "CPU Name %s, core count of this device is: %u", settings.cpuName,
                       settings.coreCount);
    common::LogMessage(kDeviceLogLevel, "device model is %s", settings.deviceModel);
    renderThread = settings.enableRenderThread && settings.coreCount >= 2;
    if (settings.writeRenderThread) {
        settings.writeRenderThread(renderThread);
    }
    MakeDevice();
}

D3DDevice::~D3DDevice() = default;

void D3DDevice::MakeDevice() {
    if (useD3D9) {
        device = backEnds->MakeD3D9();
        deviceType = device::kDeviceTypeD3D9;
        return;
    }
    device = backEnds->MakeOpenGL();
    if (device && renderThread) {
        device = backEnds->WrapForRenderThread(std::move(device));
    }
    deviceType = device::kDeviceTypeOpenGLES;
}

void D3DDevice::BuildSwapChainParams() {
    swapChainParams = device::DeviceParams{};
    swapChainParams.window = window;
    swapChainParams.backBufferWidth = static_cast<uint32_t>(mode.width);
    swapChainParams.backBufferHeight = static_cast<uint32_t>(mode.height);
    swapChainParams.depthBits = 24;
    swapChainParams.stencilBits = 8;
    swapChainParams.verticalSync = mode.verticalSync;
    swapChainParams.multisample = static_cast<uint8_t>(mode.multisample);
}

// The retry of a failed creation gets a fresh device object: the failed one was destroyed.
bool D3DDevice::Create(void* windowIn, bool createFlagIn, const RenderMode& modeIn) {
    window = windowIn;
    createFlag = createFlagIn;
    mode = modeIn;
    BuildSwapChainParams();
    if (!device) {
        MakeDevice();
        if (!device) {
            return false;
        }
    }
    device->InitThreads();
    if (!device->Initialize(swapChainParams)) {
        common::LogError("Failed to create ZuboDevice");
        device->Destroy();
        device.reset();
        return false;
    }
    FillAdapterInfo();
    lost = false;
    device->InitLoaderContext();
    return true;
}

void D3DDevice::FillAdapterInfo() {
    const device::DeviceCaps& caps = device->GetCaps();
    adapterInfo = DeviceAdapterInfo{};
    const size_t samplers = std::min<size_t>(device->GetMaxSamplerCount(), kSamplerSlots);
    std::fill_n(adapterInfo.samplers.begin(), samplers, uint8_t{1});
    adapterInfo.valid = 1;
    adapterInfo.vertexProfile = &caps.bestVertexProfile;
    adapterInfo.pixelProfile = &caps.bestPixelProfile;
    adapterInfo.limits[0] = caps.maxVertexShaderConstants;
    adapterInfo.limits[1] = caps.maxTextureUnits;
    adapterInfo.limits[2] = caps.maxUserClipPlanes;
    adapterInfo.limits[3] = caps.maxTextureBlendStages;
    adapterInfo.smallLimits[0] = caps.Flag(device::kCapSeparateAlphaBlend) ? 1 : 0;
    adapterInfo.smallLimits[1] = caps.Flag(device::kCapTwoSidedStencil) ? 1 : 0;
}

bool D3DDevice::CanSetMode(const RenderMode&) const {
    if (lost) {
        common::LogError("Cannot set d3d-device mode! Device is lost!");
        return false;
    }
    return true;
}

bool D3DDevice::SetDeviceMode(const device::DeviceMode& given) {
    RenderMode asked;
    asked.width = asked.backBufferWidth = given.backBufferWidth;
    asked.height = asked.backBufferHeight = given.backBufferHeight;
    asked.colorDepth = given.colorDepth;
    asked.windowed = given.windowed;
    asked.multisample = given.multisample;
    asked.verticalSync = given.verticalSync;
    return CanSetMode(asked);
}

const device::DeviceMode& D3DDevice::GetDeviceMode() {
    reportedMode.backBufferWidth = mode.backBufferWidth != 0 ? mode.backBufferWidth : mode.width;
    reportedMode.backBufferHeight = mode.backBufferHeight != 0 ? mode.backBufferHeight : mode.height;
    reportedMode.colorDepth = mode.colorDepth;
    reportedMode.windowed = mode.windowed;
    reportedMode.multisample = mode.multisample;
    reportedMode.verticalSync = mode.verticalSync;
    return reportedMode;
}

bool D3DDevice::ChangeMode(const RenderMode& newMode) {
    if (newMode == mode && !lost) {
        return true;
    }
    mode = newMode;
    BuildSwapChainParams();
    if (!Reset()) {
        common::LogError("Failed to change d3d-device mode to (%d %d %d %d %d)!", mode.width, mode.height,
                         mode.colorDepth, mode.windowed ? 1 : 0, mode.multisample);
        return false;
    }
    return true;
}

bool D3DDevice::Reset() {
    lost = true;
    std::lock_guard lock(callbackLock);
    for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) {
        (*it)->OnDeviceLost();
    }
    if (!device || device->SetSwapChainParams(swapChainParams) != device::DeviceState::Ok) {
        common::LogError("Failed to reset d3d-device!");
        return false;
    }
    lost = false;
    for (IDeviceCallback* callback : callbacks) {
        callback->OnDeviceRestored();
    }
    return true;
}

bool D3DDevice::CheckDevice() {
    if (!device) {
        lost = true;
        return false;
    }
    const device::DeviceState state = device->GetDeviceState();
    if (state == device::DeviceState::Ok) {
        return !lost;
    }
    lost = true;
    if (state == device::DeviceState::NotReset) {
        Reset();
    }
    return !lost;
}

bool D3DDevice::BeginDeviceFrame() {
    device->BeginFrame();
    beginFramePending = true;
    return true;
}

Viewport D3DDevice::GetViewport() const {
    device::Viewport raw;
    device->GetViewPort(raw);
    return Viewport{static_cast<uint32_t>(raw.left),
                    static_cast<uint32_t>(raw.top),
                    static_cast<uint32_t>(raw.right - raw.left),
                    static_cast<uint32_t>(raw.bottom - raw.top),
                    raw.minDepth,
                    raw.maxDepth};
}

void D3DDevice::SetViewport(const Viewport& viewport) {
    device->SetViewPort(device::Viewport{static_cast<int32_t>(viewport.x), static_cast<int32_t>(viewport.y),
                                         static_cast<int32_t>(viewport.x + viewport.width),
                                         static_cast<int32_t>(viewport.y + viewport.height), viewport.minDepth,
                                         viewport.maxDepth});
}

void D3DDevice::SetScissorRect(const math3d::_Rect<int>& rect) { device->SetScissorRect(rect); }

bool D3DDevice::CheckCaps(const device::CapsRequirement& requirement) const { return device->CheckCaps(requirement); }

const device::DeviceCaps& D3DDevice::GetCaps() const { return device->GetCaps(); }

uint32_t D3DDevice::FormatFromBits(int32_t bits, bool alpha) {
    switch (bits) {
        case 8:
            return alpha ? 5 : 6;
        case 16:
            return 3;
        case 24:
            return 1;
        case 32:
            return alpha ? 2 : 7;
        default:
            return 0;
    }
}

bool D3DDevice::Clear(uint32_t color, uint32_t flags, float depth) {
    if (lost) {
        return false;
    }
    device->Clear(flags, math3d::Color32(color), depth, 0);
    return true;
}

void D3DDevice::AddDeviceCallback(IDeviceCallback* callback) {
    std::lock_guard lock(callbackLock);
    callbacks.push_back(callback);
}

void D3DDevice::RemoveDeviceCallback(IDeviceCallback* callback) {
    std::lock_guard lock(callbackLock);
    const auto found = std::find(callbacks.begin(), callbacks.end(), callback);
    if (found != callbacks.end()) {
        callbacks.erase(found);
    }
}

bool D3DDevice::SetCurrentTargetId(uint8_t id) {
    if (id == currentTargetId) {
        return false;
    }
    currentTargetId = id;
    return true;
}

void D3DDevice::DestroyDevice() {
    if (device) {
        device->Destroy();
        device.reset();
    }
    beginFramePending = false;
}

void D3DDevice::LogDriverInfo() const {
    if (!device) {
        return;
    }
    const device::AdapterList& adapters = device->GetAdapters();
    const device::AdapterInfo& adapter = device->GetAdapter(0);
    common::LogMessage(kDeviceLogLevel, "Driver: %s", adapters.apiName.c_str());
    common::LogMessage(kDeviceLogLevel, "Description: %s", adapter.description.c_str());
    common::LogMessage(kDeviceLogLevel, "Version: %s", adapter.driverVersionText.c_str());
    common::LogMessage(kDeviceLogLevel, "Vendor: %s", adapter.vendorName.c_str());
    if (const std::shared_ptr<device::ISwapChain> primary = device->GetPrimarySwapChain()) {
        const device::DeviceParams& params = primary->GetParams();
        unsigned denominator = 1;
        const unsigned bits = image::GetBitsPerPixel(device->GetDefaultColorFormat(true), &denominator);
        common::LogMessage(kDeviceLogLevel, "Width: %d, Height: %d, BitDepth: %d",
                           static_cast<int>(params.backBufferWidth), static_cast<int>(params.backBufferHeight),
                           static_cast<int>(bits / denominator));
    }
    common::LogMessage(kDeviceLogLevel, "%s", std::string(59, '-').c_str());
}

void D3DDevice::UpdateAdapterDescription() {
    if (device) {
        adapterDescription = device->GetAdapter(0).description;
    }
}

}  // namespace zubo::render
