#include "engine/zbimage/image_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace zubo::image {

namespace {

constexpr size_t kMessageBytes = 1024;

std::atomic<ImageLogSink*> installedSink{nullptr};

}  // namespace

void SetImageLogSink(ImageLogSink* sink) { installedSink.store(sink, std::memory_order_release); }

ImageLogSink* GetImageLogSink() { return installedSink.load(std::memory_order_acquire); }

void ImageLogError(const char* format, ...) {
    ImageLogSink* sink = GetImageLogSink();
    if (sink == nullptr) {
        return;
    }
    char text[kMessageBytes];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    sink->Error(text);
}

void ImageLog(int level, const char* format, ...) {
    ImageLogSink* sink = GetImageLogSink();
    if (sink == nullptr) {
        return;
    }
    char text[kMessageBytes];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    sink->Log(level, text);
}

}  // namespace zubo::image
