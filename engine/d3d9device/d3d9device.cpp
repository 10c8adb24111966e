/*
 * Implements the engine's device on Direct3D 9: it starts the driver, creates resources, handles
 * device resets and turns recorded state into API calls. Setters such as ApplyRenderState,
 * SetTexture and SetViewPort store their values without calling the API; Draw then compares them
 * with the applied record and sends the differences before it issues the primitive. Initialize has
 * to succeed first, since it makes the swap chain that supplies the Direct3D device. Around a
 * reset, ReleaseDeviceBound lets go of device resources, ResetDevice marks the state for sending
 * again, and RestoreDeviceBound rebuilds the resources.
 */
#include "engine/d3d9device/d3d9device.h"

#include <atomic>

#include "engine/d3d9device/d3d9adapters.h"
#include "engine/d3d9device/d3d9caps.h"
#include "engine/d3d9device/d3d9errors.h"
#include "engine/d3d9device/d3d9formats.h"
#include "engine/d3d9device/d3d9indexbuffer.h"
#include "engine/d3d9device/d3d9pipeline.h"
#include "engine/d3d9device/d3d9rendersurface.h"
#include "engine/d3d9device/d3d9swapchain.h"
#include "engine/d3d9device/d3d9statetables.h"
#include "engine/d3d9device/d3d9texture.h"
#include "engine/d3d9device/d3d9vertexbuffer.h"
#include "engine/d3d9device/d3d9vertexformat.h"
#include "engine/device/device_buffers.h"
#include "engine/device/i_swap_chain.h"
#include "engine/device/render_states.h"
#include "engine/fx/shader_source.h"
#include "engine/math3d/color.h"
#include "engine/device/device_texture.h"
#include "engine/math3d/rect.h"
#include "engine/utils/log_front.h"
#include "engine/d3d9device/dynamic_texture_dx9.h"
#include "engine/zbdyntex/i_data_provider.h"
#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_object.h"
#include "platform/d3d9/d3d9_shader.h"
#include "platform/d3d9/d3d9_query.h"
#include "platform/d3d9/d3d9_surface.h"
#include "platform/d3d9/d3d9_texture.h"

namespace zubo::device {

namespace {

using namespace d3d9api;

constexpr const char* kDeviceSource = "engine/d3d9device/d3d9device.cpp";
// Yields the call's HRESULT, so it can stand inside FAILED as well as on its own.
#define DX9(call) ZUBO_DX9_CHECK(call, kDeviceSource)

// The device constructed last; GetInstance hands it out without taking ownership.
std::atomic<D3D9Device*> processD3D9Device{nullptr};

}  // namespace

// The textures that must hear of a device reset. The set holds plain pointers, so a texture has to
// leave it before it is destroyed. As a local static it exists from the first call on, whatever
// the order in which other globals are set up.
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

// The order matters: DoDestroy gives up surfaces and the query while the device still lives, then
// the swap chains go and take the device with them, and the Direct3D object that made the device
// goes last. Both swap chain pointers are reset because after Initialize they share one object.
D3D9Device::~D3D9Device() {
    DoDestroy();
    primarySwapChain.reset();
    currentSwapChain.reset();
    ReleaseAndClear(direct3d);
    // The exchange clears the global only while it still names this device, so a device
    // constructed later stays registered. It needs a local copy because a failed exchange
    // overwrites its first argument.
    D3D9Device* self = this;
    processD3D9Device.compare_exchange_strong(self, nullptr);
}

D3D9Device* D3D9Device::GetInstance() { return processD3D9Device.load(); }

// The cast holds because Initialize stores a D3D9SwapChain here.
D3D9SwapChain* D3D9Device::Primary() const { return static_cast<D3D9SwapChain*>(primarySwapChain.get()); }

// May run more than once: the Direct3D object is kept, while the adapter list is emptied and built
// anew.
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

// Brings up the driver, the capabilities, the swap chain with its device and the state tables, in
// that order, since each step uses what the earlier ones made. It returns true when the fresh
// device also reports itself ready.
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
    // The copy lets the adapter be corrected while the caller's parameters stay as given. With two
    // adapters the valid indices are 0 and 1, so a request for 2 falls back to 0.
    DeviceParams params = given;
    if (params.adapter >= direct3d->GetAdapterCount()) {
        params.adapter = 0;
    }
    D3DCAPS9 d3dCaps{};
    DX9(direct3d->GetDeviceCaps(params.adapter, D3DDEVTYPE_HAL, &d3dCaps));
    // INTZ is a driver-defined depth format that shaders can sample, so its support decides the
    // depth-texture capability.
    const bool intz = !FAILED(direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                                          D3DRTYPE_SURFACE, D3DFMT_INTZ));
    FillCaps(d3dCaps, intz, caps);
    renderTargetCount = d3dCaps.NumSimultaneousRTs;
    // The wanted and the applied textures get one slot per sampler; UpdateTextures compares them
    // slot by slot and stops at the shorter list.
    textures.assign(kSamplerCount, nullptr);
    applied.textures.assign(kSamplerCount, nullptr);

    auto swapChain = std::make_shared<D3D9SwapChain>(true);
    // Init writes the new Direct3D device into the member. The swap chain owns it and this class
    // only borrows the pointer, which is why DoDestroy sets it to null without a release.
    if (!swapChain->Init(params, direct3d, &device)) {
        common::LogError("D3D9 primary swapchain init failed!");
        return false;
    }
    // A reset started by the swap chain comes back through ResetAround, so device resources are
    // released before it and rebuilt after it. The lambda captures this device, which therefore
    // has to outlive any reset the swap chain runs.
    swapChain->SetResetRunner([this](const std::function<bool()>& reset) { return ResetAround(reset); });
    primarySwapChain = swapChain;
    currentSwapChain = swapChain;

    // The tables need their full size before ResetDevice runs below: it marks their entries as
    // dirty, and ApplyRenderState and ApplySamplerState drop values for entries that do not exist
    // yet.
    renderStates.assign(kRenderStateCount, StateEntry{});
    samplerStates.assign(static_cast<size_t>(kSamplerCount) * kSamplerStateCount, StateEntry{});
    DX9(device->SetRenderState(D3DRS_LIGHTING, 0));
    DX9(device->SetRenderState(D3DRS_COLORVERTEX, 0));
    DX9(device->SetRenderState(D3DRS_CLIPPING, 0));
    initialized = ResetDevice() == DeviceState::Ok;
    return initialized;
}

// Maps the cooperative level to the engine's states. Failures other than a lost device or a driver
// error count as NotReset, and so does a device that was not created yet.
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

// Brings this object back in step with a device that was just created or reset: it fetches the
// surfaces again, marks the states for sending and returns to the default state.
DeviceState D3D9Device::ResetDevice() {
    if (device == nullptr) {
        return DeviceState::NotReset;
    }
    // UpdateRenderStates skips the call when the cull mode equals the remembered one, so the
    // device must really hold that value. A reset puts the API's default back, and this line makes
    // the two agree again.
    DX9(device->SetRenderState(D3DRS_CULLMODE, appliedCullMode));
    const D3D9SwapChain* swapChain = Primary();
    // Both surfaces are borrowed from the swap chain and may be new objects after a reset, so they
    // are asked for again and not released here.
    backBuffer = swapChain != nullptr ? swapChain->GetBackBuffer() : nullptr;
    depthSurface = swapChain != nullptr ? swapChain->GetDepthStencil() : nullptr;
    ReleaseAndClear(dummyColorTarget);
    // Direct3D 9 does not accept an empty colour slot 0. This tiny surface fills it when
    // DoSetRenderTarget binds a target that has depth and no colour.
    DX9(device->CreateRenderTarget(1, 1, D3DFMT_NULL, D3DMULTISAMPLE_NONE, 0, 0, &dummyColorTarget, nullptr));
    for (StateEntry& entry : renderStates) {
        entry.dirty = true;
    }
    for (StateEntry& entry : samplerStates) {
        entry.dirty = true;
    }
    applied.ForgetAll();
    ResetStates();
    return GetDeviceState();
}

// Direct3D 9 refuses a reset while resources in the default pool are alive, so references to them
// are dropped here. The applied record is forgotten as well, since a new object could get an old
// address and then pass for already bound.
void D3D9Device::ReleaseDeviceBound() {
    applied.ForgetStreams();
    applied.ForgetTextures();
    // RestoreDeviceBound does not put these references back, so after a reset the textures have to
    // be set again through SetTexture.
    for (RefPtr<DeviceTexture>& texture : textures) {
        texture.Reset();
    }
    applied.ForgetShaders();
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

// Textures come first because a render surface may wrap a level of one, and render targets come
// last because they are built from render surfaces.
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

// The resources are rebuilt even after a failed reset, so that the release always has its
// counterpart. Success needs both the reset itself and a device that reports Ok afterwards.
bool D3D9Device::ResetAround(const std::function<bool()>& reset) {
    ReleaseDeviceBound();
    const bool succeeded = reset();
    const DeviceState state = ResetDevice();
    RestoreDeviceBound();
    return succeeded && state == DeviceState::Ok;
}

// Puts the same release and restore around a change of parameters as ResetAround does around a
// reset, but returns the state of the device. Without a primary swap chain ResetDevice still runs.
DeviceState D3D9Device::SetSwapChainParams(const DeviceParams& params) {
    ReleaseDeviceBound();
    if (primarySwapChain) {
        primarySwapChain->SetParams(params);
    }
    const DeviceState state = ResetDevice();
    RestoreDeviceBound();
    return state;
}

DeviceTexture* D3D9Device::CreateTexture(unsigned kind, unsigned width, unsigned height, unsigned depth, bool mipmapped,
                                         const image::PixelFormat& format, bool renderable) {
    // Without mipmaps the texture has exactly one level; otherwise the count follows from the
    // three dimensions.
    const unsigned levels = mipmapped ? image::GetMipLevelCount(width, height, depth) : 1;
    return new D3D9Texture(device, static_cast<TextureKind>(kind), width, height, depth, levels, format, renderable);
}

// The provider decides size and pixel format. Null comes back when there is no provider or when
// the texture did not bind to it, so callers have to check the result.
DeviceTexture* D3D9Device::CreateDynamicTexture(std::shared_ptr<dyntex::IDataProvider> provider) {
    auto dynamic = std::make_shared<dyntex::DynamicTextureDx9>(device);
    dynamic->SetDataProvider(provider);
    if (provider == nullptr || !dynamic->IsBound()) {
        common::LogError("CreateDynamicTexture failed");
        return nullptr;
    }
    return new D3D9DynamicTexture(device, std::move(dynamic), provider->GetWidth(), provider->GetHeight(),
                                  provider->GetPixelFormat());
}

DeviceRenderSurface* D3D9Device::CreateRenderSurface(unsigned width, unsigned height, const image::PixelFormat& format,
                                                     unsigned multisample) {
    return new D3D9RenderSurface(device, width, height, format, multisample);
}

DeviceRenderSurface* D3D9Device::CreateRenderSurface(DeviceTexture* texture, unsigned level, unsigned face) {
    // The RefPtr keeps the texture alive for as long as the surface refers to it.
    return new D3D9RenderSurface(device, RefPtr<DeviceTexture>(texture), level, face);
}

DeviceRenderTarget* D3D9Device::CreateRenderTarget(const RefPtr<DeviceRenderSurface>* colors, unsigned count,
                                                   const RefPtr<DeviceRenderSurface>& depth,
                                                   const RefPtr<DeviceRenderSurface>& depthSecond) {
    return new D3D9RenderTarget(colors, count, depth, depthSecond);
}

// A null target stands for the swap chain's own surfaces. The method compares with currentTarget
// but does not write it, so the caller has to record the new target after this call.
void D3D9Device::DoSetRenderTarget(const DeviceRenderTarget* target) {
    if (target == currentTarget || device == nullptr) {
        return;
    }
    // If the scene already has draws, it is closed before the switch and a new one is opened after
    // it. A scene without draws simply goes on with the new target.
    const bool splitScene = inFrame && sceneHasDraws;
    if (splitScene) {
        DX9(device->EndScene());
    }
    const auto* d3d9Target = static_cast<const D3D9RenderTarget*>(target);
    if (d3d9Target == nullptr) {
        DX9(device->SetRenderTarget(0, backBuffer));
        DX9(device->SetDepthStencilSurface(depthSurface));
        // Colour slots above 0 keep their surfaces until they are cleared. If the last target had
        // three colours, slots 1 and 2 are set to null here and the count returns to 1.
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
        // Clears the slots that the last target used and this one does not. Going from four
        // colours to two clears slots 2 and 3; starting at 1 or higher keeps slot 0 from being set
        // to null.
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
    // Direct3D sets the viewport to the full size of a new target by itself, so the remembered one
    // no longer holds and has to be sent again at the next draw or clear.
    applied.hasViewport = false;
}

// Target numbers 0 and 1 name colour surfaces and 2 names the depth surface. With the swap chain
// bound there is a single colour, so 1 is refused along with the unknown numbers.
void D3D9Device::DoCopyTargetToTexture(int target, const math3d::_Rect<int>& rect, const DeviceTexture* texture,
                                       unsigned level, unsigned face, bool generateMipmaps) {
    const auto* bound = static_cast<const D3D9RenderTarget*>(currentTarget);
    IDirect3DSurface9* source = nullptr;
    if (bound != nullptr) {
        const std::vector<IDirect3DSurface9*>& colors = bound->GetColorSurfaces();
        if (target == 0 || target == 1) {
            // A colour the target does not have gives null, which ends the copy below without a
            // log line.
            source = static_cast<size_t>(target) < colors.size() ? colors[target] : nullptr;
        } else if (target == 2) {
            source = bound->GetDepthSurface();
        } else {
            common::LogError("[D3D9Device::DoCopyTargetToTexture]Unsupport target type %d.", target);
            return;
        }
    } else if (target == 0 || target == 2) {
        source = target == 0 ? backBuffer : depthSurface;
    } else {
        common::LogError("[D3D9Device::DoCopyTargetToTexture]Unsupport target type %d for default rt.", target);
        return;
    }
    const auto* own = dynamic_cast<const D3D9Texture*>(texture);
    if (source == nullptr || own == nullptr || device == nullptr) {
        return;
    }
    IDirect3DBaseTexture9* handle = own->GetHandle();
    IDirect3DSurface9* destination = nullptr;
    // The handle's real interface depends on the kind, so the kind has to be known before the
    // cast. GetSurfaceLevel and GetCubeMapSurface add a reference, which the Release at the end
    // gives back.
    if (own->GetKind() == TextureKind::Texture2D) {
        if (handle != nullptr) {
            DX9(static_cast<IDirect3DTexture9*>(handle)->GetSurfaceLevel(level, &destination));
        }
    } else if (own->GetKind() == TextureKind::Cube) {
        if (handle != nullptr) {
            DX9(static_cast<IDirect3DCubeTexture9*>(handle)->GetCubeMapSurface(face, level, &destination));
        }
    } else {
        common::LogError("[D3D9Device::DoCopyTargetToTexture]Unsupport texture type %d",
                         static_cast<int>(own->GetKind()));
        return;
    }
    if (destination == nullptr) {
        return;
    }
    const RECT from{rect.left, rect.top, rect.right, rect.bottom};
    // An empty rectangle copies the whole source. The destination has no rectangle, so the copied
    // part is stretched over the whole level when the sizes differ.
    DX9(device->StretchRect(source, rect.IsEmpty() ? nullptr : &from, destination, nullptr, D3DTEXF_NONE));
    if (generateMipmaps) {
        handle->GenerateMipSubLevels();
    }
    destination->Release();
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

// Copies a rectangle of the first colour surface, or of the back buffer for a null target, into
// system memory. The CPU cannot read a render target directly, so the pixels pass through a plain
// surface that can be locked.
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
    // Stays null if the surface cannot be made, so the release at the end serves the failed paths
    // too.
    IDirect3DSurface9* plain = nullptr;
    D3DLOCKED_RECT locked{};
    const RECT area{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + width),
                    static_cast<int32_t>(y + height)};
    // GetRenderTargetData copies whole surfaces of equal size and format, so the plain surface
    // matches the source and only the lock is limited to the rectangle. The chain stops at the
    // first failure, and the unlock runs only after a successful lock.
    if (!FAILED(DX9(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &plain,
                                                        nullptr))) &&
        !FAILED(DX9(device->GetRenderTargetData(source, plain))) &&
        !FAILED(DX9(plain->LockRect(&locked, &area, D3DLOCK_READONLY)))) {
        // The locked pointer already addresses the rectangle's top left pixel, so x and y are not
        // added again. The last argument is true for X8R8G8B8, whose fourth byte carries no alpha.
        CopyRows(static_cast<const uint8_t*>(locked.pBits), static_cast<uint32_t>(locked.Pitch), pixels->GetData(),
                 pixels->GetPitch(), width, height, bytesPerPixel, desc.Format == D3DFMT_X8R8G8B8);
        plain->UnlockRect();
    }
    ReleaseAndClear(plain);
}

void D3D9Device::DoBeginFrame() {
    // The query opens before the scene and DoEndFrame closes it after the scene, so the frame's
    // draws all lie inside it.
    if (queryFlag) {
        BeginOcclusionQuery();
    }
    if (device != nullptr) {
        DX9(device->BeginScene());
    }
    inFrame = true;
    // Set by Draw and read by DoSetRenderTarget, which splits a scene only once something was
    // drawn in it.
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
    // A query left over from a frame that did not reach its end is released before the member is
    // overwritten.
    ReleaseAndClear(occlusionQuery);
    if (!FAILED(DX9(device->CreateQuery(D3DQUERYTYPE_OCCLUSION, &occlusionQuery)))) {
        DX9(occlusionQuery->Issue(D3DISSUE_BEGIN));
    }
}

// Waits for the graphics card, so the calling thread is blocked until the frame's sample count is
// ready. Without a query the previous result stays.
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
    // Holds 31 characters and a terminator. The array starts as zeros, so the text is terminated
    // wherever the loop stops, and a null name gives an empty string.
    char16_t wide[32] = {};
    size_t length = 0;
    // Names longer than 31 characters are cut; bytes outside ASCII pass through as they are.
    for (; name != nullptr && name[length] != '\0' && length < 31; ++length) {
        // Going through unsigned char prevents sign extension: the byte 0xE9 becomes 0x00E9 and
        // not 0xFFE9.
        wide[length] = static_cast<unsigned char>(name[length]);
    }
    D3DPERF_BeginEvent(0xFFFF0000, wide);
}

void D3D9Device::PerfEndEvent() { D3DPERF_EndEvent(); }

// A format with no Direct3D counterpart maps to 0 and is refused without asking the driver. Before
// InitDriver has run the answer is false for every format.
bool D3D9Device::IsTextureFormatSupported(const image::PixelFormat& format) {
    const D3DFORMAT d3dFormat = image::D3DFormatFromPixelFormat(format);
    return d3dFormat != 0 && direct3d != nullptr &&
           !FAILED(direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, d3dFormat));
}

image::PixelFormat D3D9Device::GetDefaultColorFormat(bool withAlpha) {
    return image::PixelFormat(withAlpha ? 0x0810203080820500ull : 0x0000204080C20200ull);
}

// Pointers borrowed from the swap chain are only set to null, while the dummy target and the query
// belong to this object and are released. The swap chains themselves are left to the destructor.
void D3D9Device::DoDestroy() {
    applied.ForgetStreams();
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

// Records the value for UpdateRenderStates, which sends it at the next draw. Several changes
// between two draws therefore cost one API call at most.
void D3D9Device::ApplyRenderState(unsigned state, unsigned value) {
    if (state >= kRenderStateCount) {
        common::LogError("[D3D9Device::ApplyRenderState]Unknown RenderState %d", state);
        return;
    }
    // Before Initialize has sized the table, a valid state is dropped without a message.
    if (state < renderStates.size()) {
        renderStates[state].value = value;
    }
}

void D3D9Device::ApplySamplerState(unsigned sampler, unsigned state, unsigned value) {
    if (sampler >= kSamplerCount) {
        common::LogError("[D3D9Device::ApplySamplerState]Sample index %d exceeds max %d", sampler, kSamplerCount);
        return;
    }
    if (state >= kSamplerStateCount) {
        common::LogError("[D3D9Device::ApplySamplerState]Unknown SampleState %d", state);
        return;
    }
    // The table is flat with one run of states per sampler, so state 3 of sampler 2 lies at 2 *
    // kSamplerStateCount + 3. UpdateSamplerStates splits the index the same way.
    const size_t index = static_cast<size_t>(sampler) * kSamplerStateCount + state;
    if (index < samplerStates.size()) {
        samplerStates[index].value = value;
    }
}

// An empty rectangle is allowed and means the whole swap chain, as UpdateScissorAndViewport
// resolves it.
void D3D9Device::SetScissorRect(const math3d::_Rect<int>& rect) {
    scissor = RECT{rect.left, rect.top, rect.right, rect.bottom};
}

// Converts edges to an origin and a size: left 100 and right 740 give X 100 and Width 640. A width
// or height of zero selects the full swap chain at the next draw.
bool D3D9Device::SetViewPort(const Viewport& given) {
    viewport = D3DVIEWPORT9{static_cast<DWORD>(given.left),
                            static_cast<DWORD>(given.top),
                            static_cast<DWORD>(given.right - given.left),
                            static_cast<DWORD>(given.bottom - given.top),
                            given.minDepth,
                            given.maxDepth};
    return true;
}

// Returns the viewport as it was requested, not as it was sent. After ResetStates the edges read
// as zeros although drawing covers the whole swap chain.
void D3D9Device::GetViewPort(Viewport& out) {
    out.left = static_cast<int32_t>(viewport.X);
    out.top = static_cast<int32_t>(viewport.Y);
    out.right = static_cast<int32_t>(viewport.X + viewport.Width);
    out.bottom = static_cast<int32_t>(viewport.Y + viewport.Height);
    out.minDepth = viewport.MinZ;
    out.maxDepth = viewport.MaxZ;
}

// The reference keeps the texture alive while it is bound, until it is replaced or a reset drops
// it. Samplers out of range are ignored.
void D3D9Device::SetTexture(unsigned sampler, const RefPtr<DeviceTexture>& texture) {
    if (sampler < textures.size()) {
        textures[sampler] = texture;
    }
}

// Takes effect at the next draw, when UpdateShaders looks at the pipeline.
void D3D9Device::ApplyPipeline(std::shared_ptr<fx::IPipeline> next) { pipeline = std::move(next); }

std::shared_ptr<fx::IPipeline> D3D9Device::CreatePipeline(const char* data, unsigned size, const fx::AttributeList&) {
    auto created = std::make_shared<D3D9Pipeline>(device);
    // A failed compile gives null, so a pipeline that is returned has been compiled.
    return device != nullptr && created->Compile(data, size) ? created : nullptr;
}

std::shared_ptr<fx::IPipeline> D3D9Device::CreatePipelineFromSource(std::shared_ptr<fx::ShaderSource> vertex,
                                                                    std::shared_ptr<fx::ShaderSource> pixel,
                                                                    const fx::AttributeList&) {
    auto created = std::make_shared<D3D9Pipeline>(device);
    // Both stages have to compile. If the pixel stage fails, the vertex stage that already
    // succeeded is discarded along with the pipeline.
    if (device == nullptr || vertex == nullptr || pixel == nullptr ||
        !created->Compile(D3D9Pipeline::kVertex, *vertex) || !created->Compile(D3D9Pipeline::kPixel, *pixel)) {
        common::LogError("Failed to compile vs or ps");
        return nullptr;
    }
    return created;
}

void D3D9Device::ResetStates() {
    // The empty scissor and the zero-sized viewport are the values that UpdateScissorAndViewport
    // replaces with the full swap chain, so the defaults follow its size.
    scissor = RECT{};
    viewport = D3DVIEWPORT9{0, 0, 0, 0, 0.0f, 1.0f};
    ZuboDevice::ResetStates();
}

DeviceVertexBuffer* D3D9Device::CreateVertexBuffer(unsigned size, unsigned usage) {
    return new D3D9VertexBuffer(device, size, usage);
}

DeviceIndexBuffer* D3D9Device::CreateIndexBuffer(unsigned size, unsigned usage) {
    return new D3D9IndexBuffer(device, size, usage);
}

DeviceVertexFormat* D3D9Device::CreateVertexFormat(const VertexLayout& layout) {
    return new D3D9VertexFormat(device, layout);
}

// A failed call leaves what was applied before, so the value is sent again next time.
void D3D9Device::UpdateShaders() {
    // The cast gives null when no pipeline is set or when it is of another class; the device then
    // keeps the shaders it had.
    const auto* current = dynamic_cast<const D3D9Pipeline*>(pipeline.get());
    if (current == nullptr) {
        return;
    }
    if (current->GetVertexShader() != applied.vertexShader &&
        !FAILED(DX9(device->SetVertexShader(current->GetVertexShader())))) {
        applied.vertexShader = current->GetVertexShader();
    }
    if (current->GetPixelShader() != applied.pixelShader &&
        !FAILED(DX9(device->SetPixelShader(current->GetPixelShader())))) {
        applied.pixelShader = current->GetPixelShader();
    }
}

// Fills in defaults for an unset scissor and viewport and sends whichever differs from what was
// applied. The fallback size is that of the current swap chain, whichever render target is bound.
void D3D9Device::UpdateScissorAndViewport() {
    const ISwapChain* swapChain = currentSwapChain.get();
    const auto width = static_cast<int32_t>(swapChain != nullptr ? swapChain->GetWidth() : 0);
    const auto height = static_cast<int32_t>(swapChain != nullptr ? swapChain->GetHeight() : 0);
    RECT wanted = scissor;
    if (wanted.right <= wanted.left || wanted.bottom <= wanted.top) {
        wanted = RECT{0, 0, width, height};
    }
    // The flag covers the time after a reset or at the start, when the remembered rectangle says
    // nothing about the device and an equal value must still be sent.
    const bool scissorDiffers = !applied.hasScissor || wanted.left != applied.scissor.left ||
                                wanted.top != applied.scissor.top || wanted.right != applied.scissor.right ||
                                wanted.bottom != applied.scissor.bottom;
    if (scissorDiffers && !FAILED(DX9(device->SetScissorRect(&wanted)))) {
        applied.hasScissor = true;
        applied.scissor = wanted;
    }
    D3DVIEWPORT9 port = viewport;
    // The fallback also resets the depth range to 0 to 1, so a requested range takes effect only
    // together with a size.
    if (port.Width == 0 || port.Height == 0) {
        port = D3DVIEWPORT9{0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0.0f, 1.0f};
    }
    const bool viewportDiffers = !applied.hasViewport || port.X != applied.viewport.X || port.Y != applied.viewport.Y ||
                                 port.Width != applied.viewport.Width || port.Height != applied.viewport.Height ||
                                 port.MinZ != applied.viewport.MinZ || port.MaxZ != applied.viewport.MaxZ;
    // Recorded only after success, so a refused viewport is tried again at the next draw.
    if (viewportDiffers && !FAILED(DX9(device->SetViewport(&port)))) {
        applied.hasViewport = true;
        applied.viewport = port;
    }
}

void D3D9Device::UpdateRenderStates() {
    bool cullChanged = false;
    for (unsigned state = 0; state < renderStates.size(); ++state) {
        StateEntry& entry = renderStates[state];
        if (!entry.Pending()) {
            continue;
        }
        const D3D9StateRow row = D3D9RenderStateRow(state);
        // Direct3D has one cull state where the engine has two, cull mode and front face. Their
        // entries are marked as sent here, and the combined value goes out once after the loop.
        if (state == kRsCullMode || state == kRsFrontFace) {
            cullChanged = true;
        } else if (row.d3dState != 0 &&
                   FAILED(DX9(device->SetRenderState(row.d3dState, TranslateD3D9Value(row.kind, entry.value))))) {
            // Skips the mark below, so the entry stays pending and the next draw tries it again. A
            // state with no Direct3D counterpart, whose row holds 0, is marked without a call.
            continue;
        }
        entry.Sent();
    }
    if (!cullChanged) {
        return;
    }
    const DWORD cull = D3D9CullMode(renderStates[kRsCullMode].value, renderStates[kRsFrontFace].value);
    // Different pairs of cull mode and front face can give the same Direct3D value, in which case
    // nothing needs to be sent.
    if (cull == appliedCullMode) {
        return;
    }
    if (FAILED(DX9(device->SetRenderState(D3DRS_CULLMODE, cull)))) {
        // The loop has already marked both entries as sent. Making one of them dirty again is
        // enough to bring the next draw back to this point.
        renderStates[kRsCullMode].dirty = true;
        return;
    }
    appliedCullMode = cull;
}

void D3D9Device::UpdateSamplerStates() {
    // Entries run sampler by sampler, each sampler's states in order.
    for (size_t index = 0; index < samplerStates.size(); ++index) {
        StateEntry& entry = samplerStates[index];
        if (!entry.Pending()) {
            continue;
        }
        const auto sampler = static_cast<unsigned>(index / kSamplerStateCount);
        const D3D9StateRow row = D3D9SamplerStateRow(static_cast<unsigned>(index % kSamplerStateCount));
        if (!FAILED(DX9(device->SetSamplerState(sampler, row.d3dState, TranslateD3D9Value(row.kind, entry.value))))) {
            entry.Sent();
        }
    }
}

void D3D9Device::UpdateTextures() {
    for (unsigned sampler = 0; sampler < textures.size() && sampler < applied.textures.size(); ++sampler) {
        // The cast relies on the bound textures having been created by this device.
        const auto* texture = static_cast<const D3D9Texture*>(textures[sampler].Get());
        // The handle is asked for at every draw, so a texture that got a new one after a reset is
        // bound again. An empty sampler gives null, which unbinds the old texture.
        IDirect3DBaseTexture9* handle = texture != nullptr ? texture->GetHandle() : nullptr;
        if (handle != applied.textures[sampler] && !FAILED(DX9(device->SetTexture(sampler, handle)))) {
            applied.textures[sampler] = handle;
        }
    }
}

bool D3D9Device::SetUpDeclaration(const StreamBoundState& streams) {
    const auto* format = static_cast<const D3D9VertexFormat*>(streams.vertexFormat);
    IDirect3DVertexDeclaration9* declaration = format != nullptr ? format->GetDeclaration() : nullptr;
    if (declaration != nullptr) {
        // Recorded only after a successful call; on failure the old value stays and the draw is
        // given up.
        if (declaration != applied.declaration) {
            if (FAILED(DX9(device->SetVertexDeclaration(declaration)))) {
                return false;
            }
            applied.declaration = declaration;
        }
        return true;
    }
    if (applied.declaration == nullptr) {
        return false;
    }
    DX9(device->SetVertexDeclaration(nullptr));
    applied.declaration = nullptr;
    return true;
}

// Binds the vertex streams, their instancing and the index buffer. False means that the draw must
// not go ahead; slots bound before the failure stay recorded and are not sent again.
bool D3D9Device::SetUpStreams(const StreamBoundState& streams) {
    const DeviceVertexFormat* format = streams.vertexFormat;
    for (unsigned stream = 0; stream < applied.streams.size(); ++stream) {
        D3D9AppliedState::Stream& slot = applied.streams[stream];
        // Bit n of the mask stands for stream n: a mask of 5 uses streams 0 and 2, and the others
        // are unbound if they still hold a buffer.
        const bool used = format != nullptr && (format->GetStreamMask() >> stream & 1) != 0;
        if (!used) {
            if (slot.buffer != nullptr) {
                DX9(device->SetStreamSource(stream, nullptr, 0, 0));
                slot = {};
            }
            continue;
        }
        const auto* buffer = static_cast<const D3D9VertexBuffer*>(streams.streams[stream].buffer);
        IDirect3DVertexBuffer9* api = buffer != nullptr ? buffer->GetBuffer() : nullptr;
        const uint32_t offset = streams.streams[stream].offset;
        const uint32_t stride = format->GetStride(stream);
        // The three values travel in one call, so a change of any one sends them all. Drawing from
        // another place in the same buffer changes just the offset.
        if (api != slot.buffer || offset != slot.offset || stride != slot.stride) {
            if (FAILED(DX9(device->SetStreamSource(stream, api, offset, stride)))) {
                return false;
            }
            slot = {api, offset, stride};
        }
        // The frequency is not part of the applied record and is sent for each used stream at each
        // draw. A plain draw sets it back to 1, since a stream would otherwise keep the setting of
        // an earlier instanced draw.
        if (streams.instanceCount == 0) {
            device->SetStreamSourceFreq(stream, 1);
        } else if ((format->GetInstanceMask() >> stream & 1) != 0) {
            if (FAILED(DX9(device->SetStreamSourceFreq(stream, D3DSTREAMSOURCE_INSTANCEDATA | 1)))) {
                common::LogError("[D3D9Device::DrawIndiceInstance]Failed to set instanced data.");
                return false;
            }
        } else if (FAILED(
                       DX9(device->SetStreamSourceFreq(stream, D3DSTREAMSOURCE_INDEXEDDATA | streams.instanceCount)))) {
            common::LogError("[D3D9Device::DrawIndiceInstance]Failed to set indexed data.");
            return false;
        }
    }
    const auto* indices = static_cast<const D3D9IndexBuffer*>(streams.indexBuffer);
    // No index buffer means a draw without indices, so a buffer left from an earlier draw is
    // unbound.
    if (indices == nullptr) {
        if (applied.indexBuffer != nullptr) {
            DX9(device->SetIndices(nullptr));
            applied.indexBuffer = nullptr;
        }
        return true;
    }
    if (indices->GetBuffer() != applied.indexBuffer) {
        if (FAILED(DX9(device->SetIndices(indices->GetBuffer())))) {
            return false;
        }
        applied.indexBuffer = indices->GetBuffer();
    }
    return true;
}

void D3D9Device::Clear(unsigned flags, const math3d::Color32& color, float depth, unsigned stencil) {
    if (device == nullptr) {
        return;
    }
    // Direct3D limits a clear to the viewport, so a viewport that was recorded but not yet sent
    // has to reach the device first.
    UpdateScissorAndViewport();
    DX9(device->Clear(0, nullptr, flags, color.argb, depth, stencil));
}

// Sends the pending state, then the vertex declaration and the streams, and finally issues the
// primitive. Failures in the state updates do not stop the draw, whereas a missing declaration or
// stream does.
void D3D9Device::Draw(const StreamBoundState* streams) {
    if (streams == nullptr || device == nullptr) {
        return;
    }
    UpdateShaders();
    UpdateScissorAndViewport();
    UpdateRenderStates();
    UpdateSamplerStates();
    UpdateTextures();
    // Set before the steps that can still fail, so a draw that is given up also counts as one for
    // splitting the scene.
    sceneHasDraws = true;
    if (!SetUpDeclaration(*streams)) {
        common::LogError("[D3D9Device::DrawVertice] Failed to set up d3d declaration.");
        return;
    }
    if (!SetUpStreams(*streams)) {
        common::LogError("[D3D9Device::DrawVertice] Failed to set up d3d streams.");
        return;
    }
    const D3DPRIMITIVETYPE type = TranslateD3D9Primitive(static_cast<uint32_t>(streams->primitiveType));
    // The index offset is in bytes and indices take two bytes each, so an offset of 12 starts at
    // index 6. The base vertex and the start vertex are 0 because the stream offsets already
    // choose the place in the vertex buffers.
    const HRESULT result =
        streams->indexBuffer != nullptr
            ? DX9(device->DrawIndexedPrimitive(type, 0, streams->minVertexIndex, streams->vertexCount,
                                               streams->indexOffset / 2, streams->primitiveCount))
            : DX9(device->DrawPrimitive(type, 0, streams->primitiveCount));
    if (FAILED(result)) {
        common::LogError("[D3D9Device::DrawIndice] Failed to Draw.");
    }
}

}  // namespace zubo::device

// The batched build puts other units after this one.
#undef DX9
