/*
 * Error codes pass from the process-wide handler to the live trap through firstError, which
 * trapMutex reserves for one trap at a time.
 */
#include "engine/gl/x_error_trap.h"

namespace zubo::gl {

namespace {

std::mutex trapMutex;
int firstError = 0;

int RecordError(Display*, XErrorEvent* event) {
    if (firstError == 0) {
        firstError = event->error_code;
    }
    return 0;
}

}  // namespace

XErrorTrap::XErrorTrap(Display* trapped) : lock(trapMutex), display(trapped) {
    // Flushes out earlier requests first, so their errors reach the previous handler and not this
    // trap.
    XSync(display, False);
    firstError = 0;
    previous = XSetErrorHandler(RecordError);
}

XErrorTrap::~XErrorTrap() {
    XSync(display, False);
    XSetErrorHandler(previous);
}

int XErrorTrap::Error() {
    XSync(display, False);
    const int error = firstError;
    firstError = 0;
    return error;
}

}  // namespace zubo::gl
