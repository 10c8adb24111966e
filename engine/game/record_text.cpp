#include "engine/game/record_text.h"

#include <cstdarg>
#include <cstdio>

namespace zubo::common {

int32_t FormatRecordText(char* buffer, size_t size, const char* format, ...) {
    if (buffer == nullptr || size == 0)
        return 0;
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    if (length < 0) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<size_t>(length) < size ? length : static_cast<int32_t>(size - 1);
}

}  // namespace zubo::common
