/*
 * Reads, changes and restores the display mode through the Win32 display calls, keeping no record
 * of the earlier mode.
 */
#include "engine/client/display_settings.h"

#include "platform/win32/win32_display.h"

namespace zubo::client {

DesktopDisplaySettings& DesktopDisplaySettings::Instance() {
    static DesktopDisplaySettings settings;
    return settings;
}

bool DesktopDisplaySettings::ReadCurrent(DisplayMode* mode) {
    winapi::DEVMODEA current{};
    // Windows expects the structure's size to be set before the call.
    current.dmSize = sizeof(current);
    // A null mode fails before the system is asked.
    if (mode == nullptr || winapi::EnumDisplaySettingsA(nullptr, winapi::ENUM_CURRENT_SETTINGS, &current) == 0) {
        return false;
    }
    *mode = DisplayMode{current.dmPelsWidth, current.dmPelsHeight, current.dmBitsPerPel};
    return true;
}

bool DesktopDisplaySettings::ChangeForFullScreen(const DisplayMode& mode) {
    winapi::DEVMODEA wanted{};
    wanted.dmSize = sizeof(wanted);
    // Windows applies only the fields flagged here, so no refresh rate is requested.
    wanted.dmFields = winapi::DM_BITSPERPEL | winapi::DM_PELSWIDTH | winapi::DM_PELSHEIGHT;
    wanted.dmBitsPerPel = mode.bitsPerPixel;
    wanted.dmPelsWidth = mode.width;
    wanted.dmPelsHeight = mode.height;
    return winapi::ChangeDisplaySettingsA(&wanted, winapi::CDS_FULLSCREEN) == winapi::DISP_CHANGE_SUCCESSFUL;
}

// A null mode returns to the settings stored in the registry, which the temporary full-screen
// change did not touch.
void DesktopDisplaySettings::Restore() { winapi::ChangeDisplaySettingsA(nullptr, 0); }

}  // namespace zubo::client
