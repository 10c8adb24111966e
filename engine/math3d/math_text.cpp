#include "engine/math3d/math_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zubo::math3d {

std::string FloatToString(float value) {
    if (value > -0.0001f && value < 0.0001f) {
        value = 0.0f;
    }
    char text[64];
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    const float reread = std::strtof(text, nullptr);
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(reread));
    return text;
}

std::string FloatsToString(const float* values, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            text += ',';
        }
        text += FloatToString(values[i]);
    }
    return text;
}

float TextToFloat(const char* begin, const char* end) {
    const std::string piece(begin, end);
    // strtof rather than a double narrowed to float: out-of-range text gives infinity.
    return std::strtof(piece.c_str(), nullptr);
}

bool ParseCommaFloats(const char* text, float* out, int count, size_t pieceLimit) {
    if (text == nullptr || count <= 0) {
        return false;
    }
    std::vector<float> values(static_cast<size_t>(count));
    const char* piece = text;
    for (int i = 0; i + 1 < count; ++i) {
        const char* comma = std::strchr(piece, ',');
        if (comma == nullptr || static_cast<size_t>(comma - piece) >= pieceLimit) {
            return false;
        }
        values[static_cast<size_t>(i)] = TextToFloat(piece, comma);
        piece = comma + 1;
    }
    values[static_cast<size_t>(count - 1)] = std::strtof(piece, nullptr);
    std::memcpy(out, values.data(), values.size() * sizeof(float));
    return true;
}

}  // namespace zubo::math3d
