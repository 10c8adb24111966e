#include "engine/qllib/qllib_log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/qllib/trace_log.h"

namespace zubo::qllib {

namespace {

TraceLog* g_log = nullptr;

}  // namespace

bool QLLibLogInit(int minimumLevel, const std::string& path) {
    if (g_log == nullptr) {
        g_log = new TraceLog(minimumLevel, path);
    }
    return g_log != nullptr;
}

bool QLLibLogClose() {
    if (g_log != nullptr) {
        TraceLog* log = g_log;
        g_log = nullptr;
        log->Release();
    }
    return true;
}

bool QLLibLogPrint(int level, const char* format, ...) {
    char message[kLongestMessage + 1];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    if (length < 0 || static_cast<size_t>(length) > kLongestMessage) {
        return false;
    }
    if (g_log != nullptr) {
        g_log->Write(level, message);
    }
    return true;
}

std::string QLLibFormat(const char* format, ...) {
    char text[kLongestFormatted + 1];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    return length < 0 ? std::string() : std::string(text);
}

}  // namespace zubo::qllib
