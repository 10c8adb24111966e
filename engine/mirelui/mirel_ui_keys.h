#pragma once

#include <cstdint>

namespace zubo::mirelui {

// The window's virtual-key code as the toolkit's key code (0, the toolkit's "no key", for codes it
// has none for).
int32_t TranslateKey(int32_t virtualKey);
// The window's mouse button (1 left, 2 right, 4 middle) as the toolkit's (0, 1, 2); others are 0.
int32_t TranslateButton(int32_t button);

}  // namespace zubo::mirelui
