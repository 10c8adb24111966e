#include "engine/mirel2d/mirel/base/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace mirel2d {
namespace {

constexpr size_t kBufferSize = 16384;
// At most 16,380 characters and the terminator reach the sinks.
constexpr size_t kCountLimit = 16381;
constexpr int32_t kSinkLevel = 40;
constexpr int32_t kPlainLevel = 20;

std::atomic<int32_t> g_threshold{0};
std::atomic<LogCallback> g_callback{nullptr};

LogLevelSink& LevelSink() {
    static LogLevelSink* sink = new LogLevelSink();
    return *sink;
}

void Emit(int32_t level, const char* format, va_list arguments) __attribute__((format(printf, 2, 0)));
void Emit(int32_t level, const char* format, va_list arguments) {
    LogLevelSink& sink = LevelSink();
    const bool toSink = sink && level >= kSinkLevel;
    const LogCallback callback = g_callback.load(std::memory_order_relaxed);
    if (!toSink && callback == nullptr) {
        return;
    }
    char text[kBufferSize];
    std::vsnprintf(text, kCountLimit, format, arguments);
    if (toSink) {
        sink(level, text);
    }
    if (callback != nullptr) {
        callback(text);
    }
}

}  // namespace

void log(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Emit(kPlainLevel, format, arguments);
    va_end(arguments);
}

void logWithLevel(int32_t level, const char* format, ...) {
    if (g_threshold.load(std::memory_order_relaxed) > level) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    Emit(level, format, arguments);
    va_end(arguments);
}

void setLogLevel(int32_t threshold) { g_threshold.store(threshold, std::memory_order_relaxed); }

void setLogCallback(LogCallback callback) { g_callback.store(callback, std::memory_order_relaxed); }

void setLogLevelSink(LogLevelSink sink) { LevelSink() = std::move(sink); }

}  // namespace mirel2d
