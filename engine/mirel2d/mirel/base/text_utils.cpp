#include "engine/mirel2d/mirel/base/text_utils.h"

#include <cstdarg>
#include <cstdint>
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

bool formatTextList(const char* format, va_list arguments, std::string* text) {
    std::unique_ptr<char, decltype(&std::free)> buffer(static_cast<char*>(std::malloc(kFormatBufferSize)), &std::free);
    if (!buffer) {
        return false;
    }
    std::vsnprintf(buffer.get(), kFormatBufferSize, format, arguments);
    text->assign(buffer.get());
    return true;
}

std::string formatText(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text;
    formatTextList(format, arguments, &text);
    va_end(arguments);
    return text;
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

size_t encodeUtf8(char32_t code, char (&bytes)[4]) {
    const auto put = [&bytes](size_t index, uint32_t value) { bytes[index] = static_cast<char>(value); };
    if (code < 0x80) {
        put(0, code);
        return 1;
    }
    if (code < 0x800) {
        put(0, 0xC0 | (code >> 6));
        put(1, 0x80 | (code & 0x3F));
        return 2;
    }
    if (code >= 0xD800 && code <= 0xDFFF) {
        return 0;
    }
    if (code < 0x10000) {
        put(0, 0xE0 | (code >> 12));
        put(1, 0x80 | ((code >> 6) & 0x3F));
        put(2, 0x80 | (code & 0x3F));
        return 3;
    }
    if (code <= 0x10FFFF) {
        put(0, 0xF0 | (code >> 18));
        put(1, 0x80 | ((code >> 12) & 0x3F));
        put(2, 0x80 | ((code >> 6) & 0x3F));
        put(3, 0x80 | (code & 0x3F));
        return 4;
    }
    return 0;
}

}  // namespace utils
}  // namespace mirel2d
