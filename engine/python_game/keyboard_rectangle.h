#pragma once

#include <string_view>

namespace zubo::pyclient {

// Where the virtual keyboard covers the window, in pixels.
struct KeyboardRectangle {
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Reads "left top width height" (spaces or commas between the numbers); a text that does not
// hold exactly four finite numbers gives zeros.
KeyboardRectangle ParseKeyboardRectangle(std::string_view text);

}  // namespace zubo::pyclient
