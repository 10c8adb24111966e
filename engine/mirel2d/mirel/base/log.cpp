#include "engine/mirel2d/mirel/base/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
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
std::atomic<LogLineSink> g_lineSink{nullptr};

// Loader and console threads log while scripts replace the sink: a message holds the sink it
// took, so a replacement never destroys a sink in use and no message copies the sink itself (a
// script sink's copy would touch the callable's count). The last holder destroys it.
struct LevelSinkSlot {
    std::mutex lock;
    std::shared_ptr<const LogLevelSink> sink;
};

LevelSinkSlot& LevelSink() {
    static auto* slot = new LevelSinkSlot();
    return *slot;
}

std::shared_ptr<const LogLevelSink> CurrentLevelSink() {
    LevelSinkSlot& slot = LevelSink();
    std::lock_guard<std::mutex> hold(slot.lock);
    return slot.sink;
}

void Emit(int32_t level, const char* format, va_list arguments) __attribute__((format(printf, 2, 0)));
void Emit(int32_t level, const char* format, va_list arguments) {
    const std::shared_ptr<const LogLevelSink> sink = level >= kSinkLevel ? CurrentLevelSink() : nullptr;
    const bool toSink = sink != nullptr;
    const LogCallback callback = g_callback.load(std::memory_order_relaxed);
    const LogLineSink lineSink = g_lineSink.load(std::memory_order_relaxed);
    if (!toSink && callback == nullptr && lineSink == nullptr) {
        return;
    }
    char text[kBufferSize];
    std::vsnprintf(text, kCountLimit, format, arguments);
    if (toSink) {
        (*sink)(level, text);
    }
    if (callback != nullptr) {
        callback(text);
    }
    if (lineSink != nullptr) {
        lineSink(level, text);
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

void setLogLineSink(LogLineSink sink) { g_lineSink.store(sink, std::memory_order_relaxed); }

void setLogLevelSink(LogLevelSink sink) {
    std::shared_ptr<const LogLevelSink> next = sink ? std::make_shared<const LogLevelSink>(std::move(sink)) : nullptr;
    {
        LevelSinkSlot& slot = LevelSink();
        std::lock_guard<std::mutex> hold(slot.lock);
        slot.sink.swap(next);
    }
    // The old sink goes outside the lock: destroying a script sink takes the interpreter's lock,
    // whose holder may be logging.
}

}  // namespace mirel2d
