#include "engine/zbimage/image_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <optional>

namespace zubo::image {

namespace {

constexpr size_t kMessageBytes = 1024;

std::atomic<ImageLogSink*> installedSink{nullptr};

// Without a level the message is an error. Nothing is formatted unless a sink listens.
void Deliver(std::optional<int> level, const char* format, va_list arguments) {
    ImageLogSink* sink = installedSink.load(std::memory_order_acquire);
    if (sink == nullptr) {
        return;
    }
    char text[kMessageBytes];
    std::vsnprintf(text, sizeof(text), format, arguments);
    if (level.has_value()) {
        sink->Log(*level, text);
    } else {
        sink->Error(text);
    }
}

}  // namespace

void SetImageLogSink(ImageLogSink* sink) { installedSink.store(sink, std::memory_order_release); }

ImageLogSink* GetImageLogSink() { return installedSink.load(std::memory_order_acquire); }

void ImageLogError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Deliver(std::nullopt, format, arguments);
    va_end(arguments);
}

void ImageLog(int level, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Deliver(level, format, arguments);
    va_end(arguments);
}

}  // namespace zubo::image
