/*
 * Creates the Direct3D 9 device with its primary swap chain, presents frames, resets the device
 * when size or mode changes, and copies the picture out for captures. BuildPresentParameters turns
 * the wanted settings into present parameters the adapter accepts; Init creates the device from
 * them, and later changes edit them and reset. InitParam follows each successful creation or reset
 * and reads back what Direct3D really gave. The references it takes on the back buffer and depth
 * surface must be dropped before the next reset.
 */
#include "engine/d3d9device/d3d9swapchain.h"

#include <cstring>
#include <span>
#include <string>

#include "engine/d3d9device/d3d9errors.h"
#include "engine/d3d9device/d3d9formats.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_object.h"
#include "platform/d3d9/d3d9_surface.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_windows.h"

namespace zubo::device {

namespace {

using namespace d3d9api;

constexpr const char* kSwapChainSource = "engine/d3d9device/d3d9swapchain.cpp";
// The check passes the HRESULT on, so a call wrapped in it can still be tested with FAILED.
#define DX9(call) ZUBO_DX9_CHECK(call, kSwapChainSource)

// A window with a caption, a system menu, a frame and both size boxes.
constexpr int32_t kWindowStyle = 0x12CF0000;
// No move, no activation, frame changed.
constexpr UINT kRestyleFlags = 0x32;

// The first depth format the adapter takes with the back-buffer format; 0 when none.
D3DFORMAT FindDepthFormat(IDirect3D9& direct3d, D3DFORMAT backBuffer, unsigned depthBits, bool stencil) {
    const auto accepted = [&](D3DFORMAT format) {
        return !FAILED(
            direct3d.CheckDeviceFormat(0, D3DDEVTYPE_HAL, backBuffer, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, format));
    };
    // D32 has no stencil bits, so a request for 32 bits with stencil goes on to the 24-bit formats
    // below.
    if (depthBits > 24 && !stencil && accepted(D3DFMT_D32)) {
        return D3DFMT_D32;
    }
    static constexpr D3DFORMAT kWithStencil[] = {D3DFMT_D24S8, D3DFMT_D24X4S4};
    static constexpr D3DFORMAT kWithoutStencil[] = {D3DFMT_D24X8};
    // With stencil, a request for 24 bits tries D24S8, then D24X4S4, then D15S1; without it, D24X8
    // and then D16. A request for 16 bits or fewer goes straight to the last step.
    if (depthBits > 16) {
        for (const D3DFORMAT format :
             stencil ? std::span<const D3DFORMAT>(kWithStencil) : std::span<const D3DFORMAT>(kWithoutStencil)) {
            if (accepted(format)) {
                return format;
            }
        }
    }
    const D3DFORMAT last = stencil ? D3DFMT_D15S1 : D3DFMT_D16;
    return accepted(last) ? last : 0;
}

}  // namespace

D3D9SwapChain::D3D9SwapChain(bool primary) : ISwapChain(primary) {}

D3D9SwapChain::~D3D9SwapChain() {
    // The surfaces belong to the device, so their references go before the device's own.
    ReleaseSurfaces();
    // The primary swap chain made the Direct3D device and owns it.
    ReleaseAndClear(device);
}

void* D3D9SwapChain::QueryType(int32_t typeId) { return typeId == kTypeId ? this : ISwapChain::QueryType(typeId); }

// Adjusts wanted to what the adapter supports, so the caller sees the sample count and stencil
// bits it really gets. presentParameters is written only at the end: after a failure it still
// describes the previous setup, though wanted may already have changed.
bool D3D9SwapChain::BuildPresentParameters(DeviceParams& wanted, IDirect3D9& d3d) {
    D3DDISPLAYMODE desktop{};
    if (FAILED(d3d.GetAdapterDisplayMode(wanted.adapter, &desktop))) {
        common::LogError("Error: Could not get Adapter Display mode!");
        return false;
    }
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = wanted.backBufferWidth;
    p.BackBufferHeight = wanted.backBufferHeight;
    // A windowed back buffer takes the desktop's format, while full screen sets its own display
    // mode and can use a fixed one.
    p.BackBufferFormat = wanted.fullScreen ? D3DFMT_X8R8G8B8 : desktop.Format;
    p.SwapEffect = wanted.fullScreen ? D3DSWAPEFFECT_FLIP : D3DSWAPEFFECT_DISCARD;
    p.Windowed = wanted.fullScreen ? 0 : 1;
    p.BackBufferCount = 1;
    p.MultiSampleType = D3DMULTISAMPLE_NONE;
    unsigned used = 0;
    if (wanted.multisample > 0) {
        // Counts down from the wanted number, at most 16, to the first one the adapter takes: 8
        // wanted on hardware that stops at 4 tries 8, 7, 6 and 5 and settles on 4.
        for (unsigned count = std::min<unsigned>(wanted.multisample, 16); count >= 1 && used == 0; --count) {
            DWORD qualities = 0;
            if (!FAILED(d3d.CheckDeviceMultiSampleType(wanted.adapter, D3DDEVTYPE_HAL, p.BackBufferFormat, p.Windowed,
                                                       count, &qualities))) {
                used = count;
                p.MultiSampleType = count;
                // Direct3D reports how many quality levels exist, and valid levels start at 0, so
                // 3 levels give quality 2.
                p.MultiSampleQuality = qualities > 0 ? qualities - 1 : 0;
                // Direct3D allows multisampling only with the discard swap effect, so this
                // overrides the flip chosen for full screen.
                p.SwapEffect = D3DSWAPEFFECT_DISCARD;
            }
        }
        if (used == 0) {
            common::LogWarning("Warning:Anti aliasing disabled because hardware/driver lacks necessary caps.");
        }
    }
    wanted.multisample = static_cast<uint8_t>(used);
    p.hDeviceWindow = wanted.window;
    p.EnableAutoDepthStencil = 1;
    bool stencil = wanted.stencilBits != 0;
    D3DFORMAT depth = FindDepthFormat(d3d, p.BackBufferFormat, wanted.depthBits, stencil);
    if (depth != 0 && stencil &&
        FAILED(d3d.CheckDepthStencilMatch(wanted.adapter, D3DDEVTYPE_HAL, p.BackBufferFormat, p.BackBufferFormat,
                                          depth))) {
        // Go on without stencil, as the message says.
        common::LogError("Error:Depth-stencil format is not compatible with display format, disabling stencil buffer.");
        stencil = false;
        // The format has to be searched again, because the one found before was chosen for its
        // stencil bits.
        depth = FindDepthFormat(d3d, p.BackBufferFormat, wanted.depthBits, false);
    }
    if (depth == 0) {
        common::LogError("Error:Device does not find proper format!");
        return false;
    }
    // Also covers a match failure above, so the caller does not go on believing it has a stencil
    // buffer.
    if (!stencil) {
        wanted.stencilBits = 0;
    }
    p.AutoDepthStencilFormat = depth;
    p.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    p.FullScreen_RefreshRateInHz = 0;
    p.PresentationInterval = wanted.verticalSync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    presentParameters = p;
    return true;
}

bool D3D9SwapChain::Init(DeviceParams& wanted, IDirect3D9* d3d, IDirect3DDevice9** place) {
    // Only a primary chain creates a device, and only once; later changes go through a reset.
    if (!primary || initialized || d3d == nullptr || place == nullptr) {
        return false;
    }
    if (!BuildPresentParameters(wanted, *d3d)) {
        return false;
    }
    // Zeroed first, so a failed query leaves no capability bits set and selects software vertex
    // processing.
    D3DCAPS9 caps{};
    d3d->GetDeviceCaps(wanted.adapter, D3DDEVTYPE_HAL, &caps);
    // The first flag makes Direct3D guard its calls for use from several threads; the second stops
    // it from switching the calling thread's floating-point unit to single precision, which would
    // alter double arithmetic elsewhere.
    const DWORD common = D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE;
    const DWORD vertexProcessing = (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0
                                       ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                       : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    UINT adapter = wanted.adapter;
    D3DDEVTYPE type = D3DDEVTYPE_HAL;
    const UINT adapters = d3d->GetAdapterCount();
    // An adapter whose description contains this name takes over the first attempt below, with the
    // reference device type. strnlen bounds the read to the fixed-size field.
    for (UINT index = 0; index < adapters; ++index) {
        D3DADAPTER_IDENTIFIER9 identifier{};
        if (!FAILED(d3d->GetAdapterIdentifier(index, 0, &identifier)) &&
            std::string(identifier.Description, strnlen(identifier.Description, sizeof(identifier.Description)))
                    .find("PerfHUD") != std::string::npos) {
            adapter = index;
            type = D3DDEVTYPE_REF;
            break;
        }
    }
    // Ordered from most to least wanted; the first success ends the loop. If no special adapter
    // was found, the first two entries are equal and the call is simply repeated before mixed and
    // then software vertex processing are tried.
    const struct {
        UINT adapter;
        D3DDEVTYPE type;
        DWORD flags;
    } attempts[] = {
        {adapter, type, common | vertexProcessing},
        {wanted.adapter, D3DDEVTYPE_HAL, common | vertexProcessing},
        {wanted.adapter, D3DDEVTYPE_HAL, common | D3DCREATE_MIXED_VERTEXPROCESSING},
        {wanted.adapter, D3DDEVTYPE_HAL, common | D3DCREATE_SOFTWARE_VERTEXPROCESSING},
    };
    IDirect3DDevice9* created = nullptr;
    for (const auto& attempt : attempts) {
        if (!FAILED(d3d->CreateDevice(attempt.adapter, attempt.type, wanted.window, attempt.flags, &presentParameters,
                                      &created))) {
            break;
        }
    }
    if (created == nullptr) {
        common::LogError("D3D9 Device init failed!");
        return false;
    }
    // The order counts: InitParam needs device set and writes the real size and mode into params,
    // so params is filled before it and copied back to wanted after it.
    params = wanted;
    device = created;
    *place = created;
    InitParam();
    wanted = params;
    direct3d = d3d;
    return true;
}

void D3D9SwapChain::InitParam() {
    // Both getters add a reference, which ReleaseSurfaces gives back.
    DX9(device->GetRenderTarget(0, &backBuffer));
    DX9(device->GetDepthStencilSurface(&depthStencil));
    colorFormat = DevicePixelFormatOf(presentParameters.BackBufferFormat);
    depthFormat = DevicePixelFormatOf(presentParameters.AutoDepthStencilFormat);
    // The size is read back because Direct3D fills it in: a windowed request of 0 by 0 gets the
    // client area of the window, for example 800 by 600.
    width = presentParameters.BackBufferWidth;
    height = presentParameters.BackBufferHeight;
    multisample = static_cast<uint8_t>(presentParameters.MultiSampleType);
    params.fullScreen = presentParameters.Windowed == 0;
    params.backBufferWidth = width;
    params.backBufferHeight = height;
    initialized = true;
}

void D3D9SwapChain::ReleaseSurfaces() {
    ReleaseAndClear(backBuffer);
    ReleaseAndClear(depthStencil);
}

bool D3D9SwapChain::ResetDevice() {
    // Reset fails while references to the old back buffer or depth surface are held. If it does
    // fail, initialized stays false and the surfaces stay released until a later reset succeeds.
    ReleaseSurfaces();
    initialized = false;
    if (!primary || device == nullptr) {
        return false;
    }
    if (FAILED(DX9(device->Reset(&presentParameters)))) {
        return false;
    }
    InitParam();
    return true;
}

// A chain that is not primary has no device of its own to reset and reports success. Otherwise a
// resetRunner, if set, receives the reset as a callback, and its result is passed on.
bool D3D9SwapChain::RunReset() {
    if (!primary) {
        return true;
    }
    return resetRunner ? resetRunner([this] { return ResetDevice(); }) : ResetDevice();
}

void D3D9SwapChain::SetParams(const DeviceParams& newParams) {
    lastResetSucceeded = false;
    // A swap chain whose last reset failed has given up its surfaces but keeps its device: it may try again.
    if (device == nullptr || direct3d == nullptr) {
        return;
    }
    // Works on a copy, so if no valid parameters can be built, params and the current surfaces
    // stay as they were.
    DeviceParams wanted = newParams;
    if (!BuildPresentParameters(wanted, *direct3d)) {
        return;
    }
    params = wanted;
    // This calls ResetDevice directly, not through resetRunner, so the caller must already have
    // released other resources that Direct3D does not allow to exist across a reset.
    lastResetSucceeded = ResetDevice();
}

void D3D9SwapChain::Present() {
    // Captures are served before Present, because with the discard swap effect the back buffer's
    // contents are undefined afterwards.
    ServeCapture([this] { return CaptureBackBuffer(); });
    if (device != nullptr) {
        DX9(device->Present(nullptr, nullptr, nullptr, nullptr));
    }
}

bool D3D9SwapChain::Resize(unsigned newWidth, unsigned newHeight) {
    if (params.fullScreen) {
        return false;
    }
    // An unchanged size returns early, which spares a costly reset when the same size is reported
    // again.
    if (newWidth == presentParameters.BackBufferWidth && newHeight == presentParameters.BackBufferHeight) {
        return true;
    }
    // The size goes into both records: the reset reads presentParameters, while params is what the
    // rest of the class reports.
    params.backBufferWidth = presentParameters.BackBufferWidth = newWidth;
    params.backBufferHeight = presentParameters.BackBufferHeight = newHeight;
    return RunReset();
}

bool D3D9SwapChain::EnableFullScreen(bool on) {
    if (params.fullScreen == on) {
        return true;
    }
    if (on && !primary) {
        return false;
    }
    presentParameters.Windowed = on ? 0 : 1;
    // Leaving full screen also has to restore the window. The style is set before the size because
    // the frame belongs to the style.
    if (!on) {
        presentParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        presentParameters.hDeviceWindow = params.window;
        presentParameters.FullScreen_RefreshRateInHz = 0;
        auto* window = static_cast<winapi::HWND>(params.window);
        winapi::SetWindowLongA(window, winapi::GWL_STYLE, kWindowStyle);
        winapi::RECT frame{0, 0, static_cast<winapi::LONG>(presentParameters.BackBufferWidth),
                           static_cast<winapi::LONG>(presentParameters.BackBufferHeight)};
        // Grows the client rectangle by caption and borders. Left and top become negative, so the
        // outer size is the difference of the edges, not right and bottom alone.
        winapi::AdjustWindowRectEx(&frame, static_cast<winapi::DWORD>(kWindowStyle), 0, 0);
        winapi::SetWindowPos(window, winapi::HWND_NOTOPMOST, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                             kRestyleFlags);
    }
    params.fullScreen = on;
    return RunReset();
}

// Copies render target 0 into a new image through a system-memory surface, since a render target
// in video memory cannot generally be locked. Each step runs only if the ones before it succeeded,
// and a failure gives null.
std::shared_ptr<image::Surface> D3D9SwapChain::CaptureBackBuffer() {
    if (device == nullptr) {
        return nullptr;
    }
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* plain = nullptr;
    IDirect3DSurface9* resolved = nullptr;
    std::shared_ptr<image::Surface> picture;
    D3DSURFACE_DESC desc{};
    // A failed query and a format without an engine counterpart both end as the default
    // PixelFormat, so one comparison below covers them.
    const image::PixelFormat format = [&] {
        return FAILED(DX9(device->GetRenderTarget(0, &target))) || FAILED(target->GetDesc(&desc))
                   ? image::PixelFormat()
                   : image::PixelFormatFromD3DFormat(desc.Format);
    }();
    // GetRenderTargetData needs a destination in system memory with the same size and format as
    // its source, hence the values taken from desc.
    bool ok = target != nullptr && format != image::PixelFormat() &&
              !FAILED(DX9(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                              &plain, nullptr)));
    if (ok && desc.MultiSampleType == D3DMULTISAMPLE_NONE) {
        ok = !FAILED(DX9(device->GetRenderTargetData(target, plain)));
    } else if (ok) {
        // GetRenderTargetData refuses a multisampled source, so StretchRect first resolves the
        // samples into a plain target of equal size.
        ok = !FAILED(DX9(device->CreateRenderTarget(desc.Width, desc.Height, desc.Format, D3DMULTISAMPLE_NONE, 0, 0,
                                                    &resolved, nullptr))) &&
             !FAILED(DX9(device->StretchRect(target, nullptr, resolved, nullptr, D3DTEXF_NONE))) &&
             !FAILED(DX9(device->GetRenderTargetData(resolved, plain)));
    }
    D3DLOCKED_RECT locked{};
    if (ok && !FAILED(DX9(plain->LockRect(&locked, nullptr, D3DLOCK_READONLY | D3DLOCK_NOSYSLOCK)))) {
        picture = std::make_shared<image::Surface>(desc.Width, desc.Height, format, 0);
        // Source and destination each have their own pitch, which may be larger than the row's
        // pixels, so both are passed instead of copying one block.
        CopyRows(static_cast<const uint8_t*>(locked.pBits), static_cast<uint32_t>(locked.Pitch),
                 picture->GetData()->GetData(), picture->GetData()->GetPitch(), desc.Width, desc.Height,
                 plain->PixelBytes(), desc.Format == D3DFMT_X8R8G8B8);
        plain->UnlockRect();
    }
    // Reached on success and failure alike, so the reference from GetRenderTarget is not left
    // behind to block a later reset.
    ReleaseAndClear(resolved);
    ReleaseAndClear(plain);
    ReleaseAndClear(target);
    return picture;
}

}  // namespace zubo::device

// The batched build puts other units after this one.
#undef DX9
