#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace zubo::crashreport {

// printf-style formatting that neither allocates nor locks nor reads the locale, so that a crashing
// thread can use it: flags "0" and "-", a width, the lengths h, hh, l, ll, z and j, and the
// conversions d, i, u, x, X, c, s, p and %. Anything else is copied as written. Returns the length the
// whole text takes, as vsnprintf does; at most capacity - 1 bytes and a terminating zero are written.
size_t SafeFormatV(char* out, size_t capacity, const char* format, va_list arguments);
size_t SafeFormat(char* out, size_t capacity, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The decimal digits of value into out (at least 21 bytes), zero-terminated; returns the digit count.
size_t FormatDecimal(char* out, uint64_t value);

}  // namespace zubo::crashreport
