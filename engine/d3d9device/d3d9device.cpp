#include "engine/d3d9device/d3d9device.h"

#include <atomic>

#include "engine/d3d9device/d3d9adapters.h"
#include "engine/d3d9device/d3d9caps.h"
#include "engine/d3d9device/d3d9errors.h"
#include "engine/d3d9device/d3d9swapchain.h"
#include "engine/device/device_texture.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_object.h"
#include "platform/d3d9/d3d9_query.h"
#include "platform/d3d9/d3d9_surface.h"

namespace zubo::device {

namespace {

using namespace d3d9api;

constexpr const char* kSource = "engine/d3d9device/d3d9device.cpp";
#define DX9(call) ZUBO_DX9_CHECK(call, kSource)

std::atomic<D3D9Device*> processD3D9Device{nullptr};

template <typename T>
void ReleaseAndClear(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

}  // namespace

std::set<DeviceTexture*>& D3D9TextureList() {
    static std::set<DeviceTexture*> list;
    return list;
}

D3D9Device::D3D9Device() {
    processD3D9Device.store(this);
    adapters.apiKind = 1;
    adapters.apiName = "D3D9";
    for (const auto& [name, value] : {std::pair<const char*, uint32_t>{"TRUE", 1},
                                      {"FALSE", 0},
                                      {"ZUBO_HLSL", 1},
                                      {"ZUBO_D3D9", 1},
                                      {"SYSTEM_UV_ORIGIN_LEFT_BOTTOM", 0},
                                      {"SYSTEM_DEPTH_RANGE_NEGATIVE", 0}}) {
        shaderDefines.Set(name, value, false);
    }
}

D3D9Device::~D3D9Device() {
    DoDestroy();
    primarySwapChain.reset();
    currentSwapChain.reset();
    ReleaseAndClear(direct3d);
    D3D9Device* self = this;
    processD3D9Device.compare_exchange_strong(self, nullptr);
}

D3D9Device* D3D9Device::GetInstance() { return processD3D9Device.load(); }

D3D9SwapChain* D3D9Device::Primary() const { return static_cast<D3D9SwapChain*>(primarySwapChain.get()); }

bool D3D9Device::InitDriver() {
    if (direct3d == nullptr) {
        direct3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (direct3d == nullptr) {
            common::LogError("Direct3DCreate9 failed.");
            return false;
        }
    }
    adapters.apiKind = 1;
    adapters.apiName = "DirectX 9";
    adapters.adapters.clear();
    EnumerateAdapters(*direct3d, adapters);
    return true;
}

bool D3D9Device::Initialize(const DeviceParams& given) {
    if (initialized) {
        common::LogError("[D3D9Device::Initialize] Device has already been initialized.");
        return false;
    }
    if (given.window == nullptr) {
        common::LogError("[D3D9Device::Initialize] Encounters invalid window handle.");
        return false;
    }
    ZuboDevice::Initialize(given);
    if (!InitDriver()) {
        common::LogError("[D3D9Device::Initialize] InitDriver failed.");
        return false;
    }
    DeviceParams params = given;
    if (params.adapter >= direct3d->GetAdapterCount()) {
        params.adapter = 0;
    }
    D3DCAPS9 d3dCaps{};
    DX9(direct3d->GetDeviceCaps(params.adapter, D3DDEVTYPE_HAL, &d3dCaps));
    const bool intz = !FAILED(direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                                          D3DRTYPE_SURFACE, D3DFMT_INTZ));
    FillCaps(d3dCaps, intz, caps);
    renderTargetCount = d3dCaps.NumSimultaneousRTs;
    textures.assign(kSamplerCount, nullptr);
    appliedTextures.assign(kSamplerCount, nullptr);

    auto swapChain = std::make_shared<D3D9SwapChain>(true);
    if (!swapChain->Init(params, direct3d, &device)) {
        common::LogError("D3D9 primary swapchain init failed!");
        return false;
    }
    swapChain->SetResetRunner([this](const std::function<bool()>& reset) { return ResetAround(reset); });
    primarySwapChain = swapChain;
    currentSwapChain = swapChain;

    renderStates.assign(kRenderStateCount, StateEntry{});
    samplerStates.assign(static_cast<size_t>(kSamplerCount) * kSamplerStateCount, StateEntry{});
    DX9(device->SetRenderState(D3DRS_LIGHTING, 0));
    DX9(device->SetRenderState(D3DRS_COLORVERTEX, 0));
    DX9(device->SetRenderState(D3DRS_CLIPPING, 0));
    initialized = ResetDevice() == DeviceState::Ok;
    return initialized;
}

DeviceState D3D9Device::GetDeviceState() {
    if (device == nullptr) {
        return DeviceState::NotReset;
    }
    const HRESULT result = device->TestCooperativeLevel();
    if (result == D3DERR_DEVICELOST) {
        return DeviceState::Lost;
    }
    if (result == D3DERR_DRIVERINTERNALERROR) {
        return DeviceState::DriverError;
    }
    return FAILED(result) ? DeviceState::NotReset : DeviceState::Ok;
}

DeviceState D3D9Device::ResetDevice() {
    if (device == nullptr) {
        return DeviceState::NotReset;
    }
    DX9(device->SetRenderState(D3DRS_CULLMODE, appliedCullMode));
    const D3D9SwapChain* swapChain = Primary();
    backBuffer = swapChain != nullptr ? swapChain->GetBackBuffer() : nullptr;
    depthSurface = swapChain != nullptr ? swapChain->GetDepthStencil() : nullptr;
    ReleaseAndClear(dummyColorTarget);
    DX9(device->CreateRenderTarget(1, 1, D3DFMT_NULL, D3DMULTISAMPLE_NONE, 0, 0, &dummyColorTarget, nullptr));
    for (StateEntry& entry : renderStates) {
        entry.dirty = true;
    }
    for (StateEntry& entry : samplerStates) {
        entry.dirty = true;
    }
    std::fill(appliedTextures.begin(), appliedTextures.end(), nullptr);
    ResetStates();
    return GetDeviceState();
}

void D3D9Device::ReleaseDeviceBound() {
    std::fill(appliedTextures.begin(), appliedTextures.end(), nullptr);
    for (RefPtr<DeviceTexture>& texture : textures) {
        texture.Reset();
    }
    for (DeviceTexture* texture : D3D9TextureList()) {
        texture->OnLostDevice();
    }
    ReleaseAndClear(dummyColorTarget);
}

void D3D9Device::RestoreDeviceBound() {
    for (DeviceTexture* texture : D3D9TextureList()) {
        texture->OnResetDevice();
    }
}

bool D3D9Device::ResetAround(const std::function<bool()>& reset) {
    ReleaseDeviceBound();
    const bool succeeded = reset();
    const DeviceState state = ResetDevice();
    RestoreDeviceBound();
    return succeeded && state == DeviceState::Ok;
}

DeviceState D3D9Device::SetSwapChainParams(const DeviceParams& params) {
    ReleaseDeviceBound();
    if (primarySwapChain) {
        primarySwapChain->SetParams(params);
    }
    const DeviceState state = ResetDevice();
    RestoreDeviceBound();
    return state;
}

void D3D9Device::DoBeginFrame() {
    if (queryFlag) {
        BeginOcclusionQuery();
    }
    if (device != nullptr) {
        DX9(device->BeginScene());
    }
    inFrame = true;
    sceneHasDraws = false;
}

void D3D9Device::DoEndFrame(unsigned frameNumber) {
    if (device != nullptr) {
        DX9(device->EndScene());
    }
    sceneHasDraws = false;
    if (auto* swapChain = static_cast<D3D9SwapChain*>(currentSwapChain.get())) {
        swapChain->SetFrameNumber(frameNumber);
    }
    if (queryFlag) {
        EndOcclusionQuery();
    }
}

void D3D9Device::BeginOcclusionQuery() {
    if (device == nullptr) {
        return;
    }
    ReleaseAndClear(occlusionQuery);
    if (!FAILED(DX9(device->CreateQuery(D3DQUERYTYPE_OCCLUSION, &occlusionQuery)))) {
        DX9(occlusionQuery->Issue(D3DISSUE_BEGIN));
    }
}

void D3D9Device::EndOcclusionQuery() {
    if (occlusionQuery == nullptr) {
        return;
    }
    DX9(occlusionQuery->Issue(D3DISSUE_END));
    DWORD samples = 0;
    // A lost device ends the wait with what the call left.
    while (occlusionQuery->GetData(&samples, sizeof(samples), D3DGETDATA_FLUSH) == S_FALSE) {
    }
    occlusionResult = samples;
    ReleaseAndClear(occlusionQuery);
}

void D3D9Device::PerfBeginEvent(const char* name) {
    char16_t wide[32] = {};
    size_t length = 0;
    // Names longer than 31 characters are cut; bytes outside ASCII pass through as they are.
    for (; name != nullptr && name[length] != '\0' && length < 31; ++length) {
        wide[length] = static_cast<unsigned char>(name[length]);
    }
    D3DPERF_BeginEvent(0xFFFF0000, wide);
}

void D3D9Device::PerfEndEvent() { D3DPERF_EndEvent(); }

bool D3D9Device::IsTextureFormatSupported(const image::PixelFormat& format) {
    const D3DFORMAT d3dFormat = image::D3DFormatFromPixelFormat(format);
    return d3dFormat != 0 && direct3d != nullptr &&
           !FAILED(direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, d3dFormat));
}

image::PixelFormat D3D9Device::GetDefaultColorFormat(bool withAlpha) {
    return image::PixelFormat(withAlpha ? 0x0810203080820500ull : 0x0000204080C20200ull);
}

void D3D9Device::DoDestroy() {
    // The Direct3D device goes with the primary swap chain.
    device = nullptr;
    backBuffer = nullptr;
    depthSurface = nullptr;
    ReleaseAndClear(dummyColorTarget);
    ReleaseAndClear(occlusionQuery);
    for (RefPtr<DeviceTexture>& texture : textures) {
        texture.Reset();
    }
}

}  // namespace zubo::device
