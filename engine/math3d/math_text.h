#pragma once

#include <cstddef>
#include <string>

namespace zubo::math3d {

// "%f" of the value read back and printed again, so that the text reads back to itself; values
// strictly within 0.0001 of zero print as zero.
std::string FloatToString(float value);

// The values through FloatToString, joined by commas.
std::string FloatsToString(const float* values, int count);

// Reads count comma-separated numbers: the first count - 1 pieces run up to each comma and must
// be shorter than pieceLimit characters; the last piece is the rest of the text. Each piece is
// converted as the C library converts text to a number (no number reads as 0). With too few
// commas or an over-long piece nothing is stored and the result is false.
bool ParseCommaFloats(const char* text, float* out, int count, size_t pieceLimit);

// The C library's conversion of the text in [begin, end) (0 when it holds no number).
float TextToFloat(const char* begin, const char* end);

}  // namespace zubo::math3d
