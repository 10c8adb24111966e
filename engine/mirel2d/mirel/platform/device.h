#pragma once

#include <cstdint>

namespace mirel2d {

// Facts about the screen the UI is shown on.
class Device {
public:
    // Dots per inch across the primary screen, measured once; 0 without a screen.
    static int32_t getScreenDpi();
};

}  // namespace mirel2d
