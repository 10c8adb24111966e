/*
 * Answers the Direct3D object's adapter, format and capability queries from the data in Machine(),
 * and creates devices. The methods record the call first, and those that return an HRESULT let a
 * queued failure win over their checks of adapter and format. The functions that return a count, a
 * pointer or an int drop a queued result, though the call still uses it up. Out parameters of the
 * queries are written on success only.
 */
#include "platform/d3d9/d3d9_object.h"

#include <cstdio>
#include <string>

#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_machine.h"

namespace d3d9api {

namespace {

// Gives null for an index past the end, which callers turn into an error or a zero count. The
// pointer leads into the machine's vector, so it must not be kept while adapters are added or
// replaced.
const D3D9Adapter* Adapter(UINT index) {
    const auto& adapters = Machine().adapters;
    return index < adapters.size() ? &adapters[index] : nullptr;
}

}  // namespace

UINT IDirect3D9::GetAdapterCount() {
    Machine().Call("GetAdapterCount");
    return static_cast<UINT>(Machine().adapters.size());
}

HRESULT IDirect3D9::GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) {
    const HRESULT injected = Machine().Call("GetAdapterIdentifier", FormatNumbers({adapter, flags}));
    const D3D9Adapter* found = Adapter(adapter);
    if (FAILED(injected) || found == nullptr || identifier == nullptr) {
        return FAILED(injected) ? injected : D3DERR_INVALIDCALL;
    }
    *identifier = found->identifier;
    return D3D_OK;
}

// Modes are held for D3DFMT_X8R8G8B8 alone, so another format counts zero. EnumAdapterModes
// refuses the other formats too, and its valid mode numbers run from 0 to one below this count.
UINT IDirect3D9::GetAdapterModeCount(UINT adapter, D3DFORMAT format) {
    Machine().Call("GetAdapterModeCount", FormatNumbers({adapter, format}));
    const D3D9Adapter* found = Adapter(adapter);
    return found == nullptr || format != D3DFMT_X8R8G8B8 ? 0 : static_cast<UINT>(found->modes.size());
}

HRESULT IDirect3D9::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) {
    const HRESULT injected = Machine().Call("EnumAdapterModes", FormatNumbers({adapter, format, mode}));
    const D3D9Adapter* found = Adapter(adapter);
    if (FAILED(injected)) {
        return injected;
    }
    if (found == nullptr || out == nullptr || format != D3DFMT_X8R8G8B8 || mode >= found->modes.size()) {
        return D3DERR_INVALIDCALL;
    }
    *out = found->modes[mode];
    return D3D_OK;
}

HRESULT IDirect3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
    const HRESULT injected = Machine().Call("GetAdapterDisplayMode", FormatNumbers({adapter}));
    const D3D9Adapter* found = Adapter(adapter);
    if (FAILED(injected)) {
        return injected;
    }
    if (found == nullptr || mode == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *mode = found->desktop;
    return D3D_OK;
}

// The cast of windowed is needed because a braced list of uint64_t does not take a signed variable
// as it is. Any non-zero value asks about a window.
HRESULT IDirect3D9::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                                    int32_t windowed) {
    const HRESULT injected = Machine().Call(
        "CheckDeviceType",
        FormatNumbers({adapter, type, displayFormat, backBufferFormat, static_cast<uint64_t>(windowed)}));
    const D3D9Adapter* found = Adapter(adapter);
    if (FAILED(injected) || found == nullptr) {
        return FAILED(injected) ? injected : D3DERR_INVALIDCALL;
    }
    return (windowed != 0 ? found->windowed : found->fullScreen) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT IDirect3D9::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                      D3DRESOURCETYPE resourceType, D3DFORMAT format) {
    const HRESULT injected =
        Machine().Call("CheckDeviceFormat", FormatNumbers({adapter, type, adapterFormat, usage, resourceType, format}));
    if (FAILED(injected) || Adapter(adapter) == nullptr) {
        return FAILED(injected) ? injected : D3DERR_INVALIDCALL;
    }
    // The depth-stencil bit alone picks the set, whatever other usage bits are on. Both sets serve
    // all adapters, and device type, adapter format and resource type do not change the answer.
    const auto& accepted =
        (usage & D3DUSAGE_DEPTHSTENCIL) != 0 ? Machine().depthStencilFormats : Machine().otherFormats;
    return accepted.count(format) != 0 ? D3D_OK : D3DERR_NOTAVAILABLE;
}

// With maxMultisample at 4, a request for 4 samples passes and one for 5 is unavailable; a request
// for 0 passes that test at any setting. qualityLevels may be null when the caller has no use for
// it.
HRESULT IDirect3D9::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, int32_t windowed,
                                               D3DMULTISAMPLE_TYPE multisample, DWORD* qualityLevels) {
    const HRESULT injected =
        Machine().Call("CheckDeviceMultiSampleType",
                       FormatNumbers({adapter, type, format, static_cast<uint64_t>(windowed), multisample}));
    if (FAILED(injected) || Adapter(adapter) == nullptr) {
        return FAILED(injected) ? injected : D3DERR_INVALIDCALL;
    }
    if (multisample > Machine().maxMultisample) {
        return D3DERR_NOTAVAILABLE;
    }
    if (qualityLevels != nullptr) {
        *qualityLevels = Machine().multisampleQualities;
    }
    return D3D_OK;
}

HRESULT IDirect3D9::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                           D3DFORMAT targetFormat, D3DFORMAT depthFormat) {
    const HRESULT injected = Machine().Call("CheckDepthStencilMatch",
                                            FormatNumbers({adapter, type, adapterFormat, targetFormat, depthFormat}));
    if (FAILED(injected) || Adapter(adapter) == nullptr) {
        return FAILED(injected) ? injected : D3DERR_INVALIDCALL;
    }
    return Machine().depthStencilMatch ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT IDirect3D9::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) {
    const HRESULT injected = Machine().Call("GetDeviceCaps", FormatNumbers({adapter, type}));
    const D3D9Adapter* found = Adapter(adapter);
    if (FAILED(injected) || found == nullptr || caps == nullptr) {
        return FAILED(injected) ? injected : D3DERR_INVALIDCALL;
    }
    *caps = found->caps;
    return D3D_OK;
}

// Clears *device ahead of the later checks, so the caller finds null there unless a device was
// made. An unknown adapter or null params gives D3DERR_NOTAVAILABLE, the same answer as a refusal
// by acceptDevice.
HRESULT IDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, void* focusWindow, DWORD behaviorFlags,
                                 D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) {
    const HRESULT injected = Machine().Call("CreateDevice", FormatNumbers({adapter, type, behaviorFlags}));
    if (device == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *device = nullptr;
    if (FAILED(injected)) {
        return injected;
    }
    const auto& accept = Machine().acceptDevice;
    // An empty std::function throws when called, so accept is tested before it is used.
    if (Adapter(adapter) == nullptr || params == nullptr || (accept && !accept(adapter, type, behaviorFlags))) {
        return D3DERR_NOTAVAILABLE;
    }
    *device = new IDirect3DDevice9(*params);
    return D3D_OK;
}

// The call is recorded even when null comes back. To make it fail, set createFails; a failure
// queued under its name has no effect on the result.
IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    Machine().Call("Direct3DCreate9", std::to_string(sdkVersion));
    return Machine().createFails || sdkVersion != D3D_SDK_VERSION ? nullptr : new IDirect3D9();
}

// Each UTF-16 unit outside ASCII becomes one '?', so a character made of a surrogate pair leaves
// two. A null name gives an empty text after the colour.
int D3DPERF_BeginEvent(DWORD color, const char16_t* name) {
    char colour[16];
    std::snprintf(colour, sizeof(colour), "0x%08X", color);
    std::string text;
    for (const char16_t* c = name; c != nullptr && *c != 0; ++c) {
        text += *c < 0x80 ? static_cast<char>(*c) : '?';
    }
    Machine().Call("D3DPERF_BeginEvent", std::string(colour) + ", " + text);
    return 0;
}

int D3DPERF_EndEvent() {
    Machine().Call("D3DPERF_EndEvent");
    return 0;
}

}  // namespace d3d9api
