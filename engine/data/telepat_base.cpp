#include "engine/data/telepat_base.h"

#include <cstdarg>
#include <cstdio>

namespace telepat {
namespace {

constexpr size_t kErrorBufferSize = 2048;

std::string FormatList(const char* format, va_list args) {
    char buffer[kErrorBufferSize];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

}  // namespace

std::string FormatErrorText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatList(format, args);
    va_end(args);
    return text;
}

void TelepatBase::SetError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    error_ = FormatList(format, args);
    va_end(args);
}

}  // namespace telepat
