#pragma once

#include <cstddef>
#include <cstdint>

namespace zubo::common {

// Formats a record description into the caller's buffer, cut to fit; answers the length written.
int32_t FormatRecordText(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace zubo::common
