#include "engine/d3d9device/d3d9device.h"

#include <atomic>

#include "engine/d3d9device/d3d9adapters.h"
#include "engine/d3d9device/d3d9caps.h"
#include "engine/d3d9device/d3d9errors.h"
#include "engine/d3d9device/d3d9formats.h"
#include "engine/d3d9device/d3d9rendersurface.h"
#include "engine/d3d9device/d3d9swapchain.h"
#include "engine/device/device_texture.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_object.h"
#include "platform/d3d9/d3d9_query.h"
#include "platform/d3d9/d3d9_surface.h"

namespace zubo::device {

namespace {

using namespace d3d9api;

constexpr const char* kDeviceSource = "engine/d3d9device/d3d9device.cpp";
#define DX9(call) ZUBO_DX9_CHECK(call, kDeviceSource)

std::atomic<D3D9Device*> processD3D9Device{nullptr};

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
    for (D3D9RenderSurface* surface : D3D9RenderSurfaceList()) {
        surface->ReleaseSurface();
    }
    for (D3D9RenderTarget* target : D3D9RenderTargetList()) {
        target->ReleaseSurfaces();
    }
    ReleaseAndClear(dummyColorTarget);
}

void D3D9Device::RestoreDeviceBound() {
    for (DeviceTexture* texture : D3D9TextureList()) {
        texture->OnResetDevice();
    }
    for (D3D9RenderSurface* surface : D3D9RenderSurfaceList()) {
        surface->Init();
    }
    for (D3D9RenderTarget* target : D3D9RenderTargetList()) {
        target->Init();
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

DeviceRenderSurface* D3D9Device::CreateRenderSurface(unsigned width, unsigned height, const image::PixelFormat& format,
                                                     unsigned multisample) {
    return new D3D9RenderSurface(device, width, height, format, multisample);
}

DeviceRenderTarget* D3D9Device::CreateRenderTarget(const RefPtr<DeviceRenderSurface>* colors, unsigned count,
                                                   const RefPtr<DeviceRenderSurface>& depth,
                                                   const RefPtr<DeviceRenderSurface>& depthSecond) {
    return new D3D9RenderTarget(colors, count, depth, depthSecond);
}

void D3D9Device::DoSetRenderTarget(const DeviceRenderTarget* target) {
    if (target == currentTarget || device == nullptr) {
        return;
    }
    const bool splitScene = inFrame && sceneHasDraws;
    if (splitScene) {
        DX9(device->EndScene());
    }
    const auto* d3d9Target = static_cast<const D3D9RenderTarget*>(target);
    if (d3d9Target == nullptr) {
        DX9(device->SetRenderTarget(0, backBuffer));
        DX9(device->SetDepthStencilSurface(depthSurface));
        for (unsigned index = 1; index < boundColorCount; ++index) {
            DX9(device->SetRenderTarget(index, nullptr));
        }
        boundColorCount = 1;
    } else {
        const std::vector<IDirect3DSurface9*>& colors = d3d9Target->GetColorSurfaces();
        if (colors.empty() && d3d9Target->GetDepthSurface() != nullptr) {
            DX9(device->SetRenderTarget(0, dummyColorTarget));
        }
        for (unsigned index = 0; index < colors.size(); ++index) {
            DX9(device->SetRenderTarget(index, colors[index]));
        }
        for (unsigned index = std::max<unsigned>(1, colors.size()); index < boundColorCount; ++index) {
            DX9(device->SetRenderTarget(index, nullptr));
        }
        DX9(device->SetDepthStencilSurface(d3d9Target->GetDepthSurface()));
        boundColorCount = std::max<unsigned>(1, colors.size());
    }
    if (splitScene) {
        DX9(device->BeginScene());
        sceneHasDraws = false;
    }
}

void D3D9Device::DoCopyTargetToSurface(DeviceRenderSurface* surface) {
    const auto* target = static_cast<const D3D9RenderTarget*>(currentTarget);
    IDirect3DSurface9* source =
        target != nullptr ? (target->GetColorSurfaces().empty() ? nullptr : target->GetColorSurfaces()[0]) : backBuffer;
    const auto* destination = dynamic_cast<const D3D9RenderSurface*>(surface);
    if (source == nullptr || destination == nullptr || device == nullptr) {
        return;
    }
    const POINT origin{0, 0};
    DX9(device->UpdateSurface(source, nullptr, destination->GetSurface(), &origin));
}

void D3D9Device::ReadBackColor(const DeviceRenderTarget* target, std::shared_ptr<image::Surface> destination,
                               unsigned x, unsigned y, unsigned width, unsigned height) {
    const auto* d3d9Target = static_cast<const D3D9RenderTarget*>(target);
    IDirect3DSurface9* source =
        d3d9Target != nullptr ? (d3d9Target->GetColorSurfaces().empty() ? nullptr : d3d9Target->GetColorSurfaces()[0])
                              : backBuffer;
    if (source == nullptr || !destination || device == nullptr || width == 0 || height == 0) {
        return;
    }
    D3DSURFACE_DESC desc{};
    DX9(source->GetDesc(&desc));
    const std::shared_ptr<image::SurfaceData>& pixels = destination->GetData();
    unsigned denominator = 1;
    const unsigned bytesPerPixel = image::GetBytesPerPixel(pixels->GetPixelFormat(), &denominator);
    // The rectangle lies inside the source, and the destination holds it with pixels of the source's size.
    if (uint64_t{x} + width > desc.Width || uint64_t{y} + height > desc.Height || pixels->GetWidth() < width ||
        pixels->GetHeight() < height || denominator != 1 || bytesPerPixel != BytesPerPixel(desc.Format)) {
        common::LogError("[D3D9Device::ReadBackColor]Rectangle (%u, %u, %u, %u) does not fit.", x, y, width, height);
        return;
    }
    IDirect3DSurface9* plain = nullptr;
    D3DLOCKED_RECT locked{};
    const RECT area{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + width),
                    static_cast<int32_t>(y + height)};
    if (!FAILED(DX9(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &plain,
                                                        nullptr))) &&
        !FAILED(DX9(device->GetRenderTargetData(source, plain))) &&
        !FAILED(DX9(plain->LockRect(&locked, &area, D3DLOCK_READONLY)))) {
        CopyRows(static_cast<const uint8_t*>(locked.pBits), static_cast<uint32_t>(locked.Pitch), pixels->GetData(),
                 pixels->GetPitch(), width, height, bytesPerPixel, desc.Format == D3DFMT_X8R8G8B8);
        plain->UnlockRect();
    }
    ReleaseAndClear(plain);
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

// The batched build puts other units after this one.
#undef DX9
