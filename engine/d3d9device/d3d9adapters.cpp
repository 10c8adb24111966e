/*
 * Lists the display adapters with their usable modes and picks the mode nearest to the desktop's.
 * EnumerateAdapters asks Direct3D for each adapter's X8R8G8B8 modes, drops the small ones, merges
 * repeats through AddMode and hands the finished list to BestModeIndex. Adapters are appended to
 * the caller's list, so a caller that enumerates again has to empty it first.
 */
#include "engine/d3d9device/d3d9adapters.h"

#include <algorithm>
#include <cstring>

#include "engine/device/pixel_format.h"
#include "platform/d3d9/d3d9_object.h"

namespace zubo::device {

namespace {

using namespace d3d9api;

// Merges a mode into one of equal size and format: the higher refresh rate and both usages.
void AddMode(std::vector<DisplayMode>& modes, const DisplayMode& mode) {
    for (DisplayMode& listed : modes) {
        if (listed.width == mode.width && listed.height == mode.height && listed.format == mode.format) {
            // For example, 1920 x 1080 at 60 Hz and again at 75 Hz become one entry with 75 Hz.
            listed.refreshRate = std::max(listed.refreshRate, mode.refreshRate);
            listed.usage |= mode.usage;
            return;
        }
    }
    modes.push_back(mode);
}

std::shared_ptr<const PixelFormat> DesktopFormat(D3DFORMAT format) {
    if (format == D3DFMT_R5G6B5) {
        return PixelFormat::R5G6B5();
    }
    // Formats other than the two 16-bit ones count as X8R8G8B8, the format the modes are listed
    // in.
    return format == D3DFMT_X1R5G5B5 ? PixelFormat::X1R5G5B5() : PixelFormat::X8R8G8B8();
}

}  // namespace

uint32_t BestModeIndex(const DisplayMode& desktop, const std::vector<DisplayMode>& modes) {
    const bool anyFormat = !desktop.format || desktop.format->name.empty() || desktop.format->name == "UNKNOWN";
    bool found = false;
    double bestRatio = 0.0;
    uint32_t best = 0;
    for (uint32_t index = 0; index < modes.size(); ++index) {
        const DisplayMode& mode = modes[index];
        if (!anyFormat && mode.format != desktop.format) {
            continue;
        }
        if (mode.width == desktop.width && mode.height == desktop.height) {
            return index;
        }
        const double area = static_cast<double>(mode.width) * mode.height;
        const double desktopArea = static_cast<double>(desktop.width) * desktop.height;
        // The larger area goes on top, so a mode that is too large counts like one that is too
        // small. For a 1920 x 1080 desktop, 1600 x 900 gives 1.44 and 2560 x 1440 gives 1.78, so
        // the first wins; on a tie the earlier mode stays.
        const double ratio = std::max(area, desktopArea) / std::min(area, desktopArea);
        if (!found || ratio < bestRatio) {
            found = true;
            bestRatio = ratio;
            best = index;
        }
    }
    return best;
}

void EnumerateAdapters(IDirect3D9& direct3d, AdapterList& list) {
    const UINT count = direct3d.GetAdapterCount();
    for (UINT adapter = 0; adapter < count; ++adapter) {
        D3DADAPTER_IDENTIFIER9 identifier{};
        direct3d.GetAdapterIdentifier(adapter, 0, &identifier);
        if (adapter == 0) {
            list.defaultAdapter = 0;
        }
        AdapterInfo& info = list.adapters.emplace_back();
        // The name sits in a fixed array, and the bounded length keeps the read inside it even
        // without a terminating zero.
        info.description.assign(identifier.Description,
                                strnlen(identifier.Description, sizeof(identifier.Description)));
        info.vendorName = VendorName(identifier.VendorId);
        info.SetDriverVersion(identifier.DriverVersion);
        const UINT modes = direct3d.GetAdapterModeCount(adapter, D3DFMT_X8R8G8B8);
        for (UINT index = 0; index < modes; ++index) {
            D3DDISPLAYMODE mode{};
            if (FAILED(direct3d.EnumAdapterModes(adapter, D3DFMT_X8R8G8B8, index, &mode)) || mode.Width < 640 ||
                mode.Height < 480) {
                continue;
            }
            DisplayMode listed;
            listed.width = mode.Width;
            listed.height = mode.Height;
            listed.refreshRate = mode.RefreshRate;
            listed.format = PixelFormat::X8R8G8B8();
            // Both answers depend on the adapter and not on the mode; a mode with neither use is
            // left out.
            if (!FAILED(direct3d.CheckDeviceType(adapter, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 1))) {
                listed.usage |= kModeWindowed;
            }
            if (!FAILED(direct3d.CheckDeviceType(adapter, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 0))) {
                listed.usage |= kModeFullScreen;
            }
            if (listed.usage != 0) {
                AddMode(info.modes, listed);
            }
        }
        D3DDISPLAYMODE desktop{};
        direct3d.GetAdapterDisplayMode(adapter, &desktop);
        DisplayMode current;
        current.width = desktop.Width;
        current.height = desktop.Height;
        current.refreshRate = desktop.RefreshRate;
        current.format = DesktopFormat(desktop.Format);
        // The modes must be complete here, since the result is an index into them. A 16-bit
        // desktop matches none of the X8R8G8B8 modes and gets index 0.
        info.currentMode = BestModeIndex(current, info.modes);
    }
}

}  // namespace zubo::device
