#pragma once

#include <cstdint>

namespace mirel2d {

// What the toolkit asks of the screen.
class Device {
public:
    // Dots per inch across the X display (its pixels over its width in millimetres), read once;
    // kDefaultDpi when there is no display or it gives no physical size.
    static int32_t getScreenDpi();

    static constexpr int32_t kDefaultDpi = 96;
};

}  // namespace mirel2d
