#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

#include "engine/math3d/vector2.h"
#include "engine/math3d/vector3.h"

namespace zubo::game {

// printf-style formatting into at most 1023 characters; a longer text is cut there.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTextV(const char* format, va_list arguments) __attribute__((format(printf, 1, 0)));
// "(%.1f, %.1f)".
std::string PointText(const Vector2& point);
// "(%.1f, %.1f, %.1f)".
std::string Vector3Text(const Vector3& v);
// Decimal digits with "," between groups of three from the right: 1234567 -> "1,234,567".
std::string NumberText(uint64_t value);

}  // namespace zubo::game
