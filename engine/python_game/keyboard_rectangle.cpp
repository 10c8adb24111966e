/*
 * Splits the text at separators and converts each piece to a float, giving up with zeros at the
 * first bad piece.
 */
#include "engine/python_game/keyboard_rectangle.h"

#include <charconv>
#include <cmath>

namespace zubo::pyclient {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

KeyboardRectangle ParseKeyboardRectangle(std::string_view text) {
    float values[4] = {};
    size_t count = 0;
    size_t at = 0;
    while (at < text.size()) {
        if (IsSeparator(text[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && !IsSeparator(text[end]))
            ++end;
        float value = 0.0f;
        auto [stop, error] = std::from_chars(text.data() + at, text.data() + end, value);
        // The count is tested before the store, so a fifth number can't write past the array. The
        // whole piece must be consumed: "12px" stops at "p" and is rejected.
        if (count == 4 || error != std::errc() || stop != text.data() + end || !std::isfinite(value))
            return {};
        values[count++] = value;
        at = end;
    }
    if (count != 4)
        return {};
    return {values[0], values[1], values[2], values[3]};
}

}  // namespace zubo::pyclient
