#pragma once

#include <cstddef>

namespace zubo::common {

// Each thread's exception-message buffer holds at most this many characters.
inline constexpr size_t kExceptionMessageCapacity = 4095;

// Formats printf-style into the calling thread's message buffer, cutting text that does not
// fit, and returns the number of characters stored.
int FormatExceptionMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The calling thread's message buffer, made (empty) on first use and freed with the thread.
const char* GetExceptionMessage();

// The calling thread's buffer when it has one, else null. Never allocates, so the signal
// handlers may call it.
const char* PeekExceptionMessage();

}  // namespace zubo::common
