/*
 * Builds one bounded log line from an optional prefix and printf-style text.
 */
#include "engine/utils/log_channel.h"

#include <algorithm>

namespace zubo::common {

void FormatLogLine(char* buffer, size_t size, const char* prefix, const char* format, va_list arguments) {
    if (size == 0) {
        return;
    }
    int used = prefix != nullptr ? std::snprintf(buffer, size, "%s", prefix) : 0;
    if (used < 0) {
        used = 0;
    }
    // snprintf reports the uncut prefix length, so the index is clamped: a 10-character prefix
    // with size 8 puts the zero at index 7.
    if (static_cast<size_t>(used) >= size - 1 || format == nullptr) {
        buffer[std::min(static_cast<size_t>(used), size - 1)] = '\0';
        return;
    }
    va_list copy;
    va_copy(copy, arguments);
    std::vsnprintf(buffer + used, size - static_cast<size_t>(used), format, copy);
    va_end(copy);
}

}  // namespace zubo::common
