/*
 * Works out the screen's dots per inch from its width in pixels and millimetres, inside a static
 * initialiser that runs on the first call.
 */
#include "engine/mirel2d/mirel/platform/device.h"

#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_system.h"

namespace mirel2d {

int32_t Device::getScreenDpi() {
    static const int32_t dpi = [] {
        winapi::HDC screen = winapi::GetDC(nullptr);
        const int32_t pixels = winapi::GetDeviceCaps(screen, winapi::HORZRES);
        const int32_t millimetres = winapi::GetDeviceCaps(screen, winapi::HORZSIZE);
        winapi::ReleaseDC(nullptr, screen);
        // An inch is 25.4 mm, so 1920 pixels over 508 mm give 96; a zero width skips the division.
        return millimetres > 0
                   ? static_cast<int32_t>(static_cast<float>(pixels) * 25.4f / static_cast<float>(millimetres))
                   : 0;
    }();
    return dpi;
}

}  // namespace mirel2d
