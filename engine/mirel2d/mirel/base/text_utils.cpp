#include "engine/mirel2d/mirel/base/text_utils.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace mirel2d {
namespace {

constexpr size_t kFormatBufferSize = 100 * 1024;
constexpr size_t kNumberBufferSize = 256;
// The terminator goes this far after the point, keeping seven digits.
constexpr size_t kDigitsKept = 8;

}  // namespace

std::string formatText(const char* format, ...) {
    std::unique_ptr<char, decltype(&std::free)> buffer(static_cast<char*>(std::malloc(kFormatBufferSize)), &std::free);
    if (!buffer) {
        return std::string();
    }
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer.get(), kFormatBufferSize, format, arguments);
    va_end(arguments);
    return std::string(buffer.get());
}

namespace utils {

double atof(const char* text) {
    if (text == nullptr) {
        return 0.0;
    }
    char buffer[kNumberBufferSize];
    std::strncpy(buffer, text, kNumberBufferSize - 1);
    buffer[kNumberBufferSize - 1] = '\0';
    if (char* point = std::strchr(buffer, '.'); point != nullptr) {
        const size_t cut = static_cast<size_t>(point - buffer) + kDigitsKept;
        if (cut < kNumberBufferSize) {
            buffer[cut] = '\0';
        }
    }
    return std::atof(buffer);
}

}  // namespace utils
}  // namespace mirel2d
