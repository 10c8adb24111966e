/*
 * Builds the short texts used in logs and descriptions. The variadic entry and the point
 * formatters all end in FormatTextV, which owns the fixed buffer and its limit, while NumberText
 * works on digits alone.
 */
#include "engine/battle/battle_text.h"

#include <cstdio>

namespace zubo::game {

std::string FormatTextV(const char* format, va_list arguments) {
    char text[1024];
    const int written = std::vsnprintf(text, sizeof(text), format, arguments);
    // A negative count is a formatting error and gives an empty string.
    return written < 0 ? std::string() : std::string(text);
}

std::string FormatText(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatTextV(format, arguments);
    va_end(arguments);
    return text;
}

std::string PointText(const Vector2& point) {
    return FormatText("(%.1f, %.1f)", static_cast<double>(point.x), static_cast<double>(point.y));
}

std::string Vector3Text(const Vector3& v) {
    return FormatText("(%.1f, %.1f, %.1f)", static_cast<double>(v.x), static_cast<double>(v.y),
                      static_cast<double>(v.z));
}

std::string NumberText(uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: 1234567 gets commas at i = 1 (six left) and i = 4
        // (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

}  // namespace zubo::game
