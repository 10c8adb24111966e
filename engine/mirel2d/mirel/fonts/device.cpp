/*
 * Works out the screen's dots per inch from the X display's width and keeps the first answer for
 * the life of the process, the default included.
 */
#include "engine/mirel2d/mirel/fonts/device.h"

#include <X11/Xlib.h>

namespace mirel2d {
namespace {

int32_t readScreenDpi() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return Device::kDefaultDpi;
    }
    const int screen = DefaultScreen(display);
    const int pixels = DisplayWidth(display, screen);
    const int millimetres = DisplayWidthMM(display, screen);
    XCloseDisplay(display);
    if (pixels <= 0 || millimetres <= 0) {
        return Device::kDefaultDpi;
    }
    // An inch is 25.4 mm, written as 254 / 10; the fraction is cut off. 1920 pixels over 508 mm
    // give 96.
    return static_cast<int32_t>(254.0 * pixels / millimetres / 10.0);
}

}  // namespace

int32_t Device::getScreenDpi() {
    static const int32_t dpi = readScreenDpi();
    return dpi;
}

}  // namespace mirel2d
