#pragma once

#include <X11/Xlib.h>

#include <mutex>

namespace zubo::gl {

// Collects the X errors of the calls made while it lives instead of letting Xlib end the process.
// One trap at a time in the process: Xlib's error handler is process-wide.
class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits for the server's answers; the first error code since the last call, 0 for none.
    int Error();

private:
    std::unique_lock<std::mutex> lock;
    Display* display;
    XErrorHandler previous;
};

}  // namespace zubo::gl
