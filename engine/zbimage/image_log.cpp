/*
 * Sends formatted messages to one process-wide sink; the setter, the getter and both log functions
 * share the channel returned by Channel.
 */
#include "engine/zbimage/image_log.h"

#include <cstdarg>

#include "engine/utils/log_channel.h"

namespace zubo::image {

namespace {

common::LogChannel<ImageLogSink>& Channel() {
    // Built on the first call, so code that logs during static initialisation finds a ready
    // channel.
    static common::LogChannel<ImageLogSink> channel;
    return channel;
}

}  // namespace

void SetImageLogSink(ImageLogSink* sink) { Channel().Install(sink); }

ImageLogSink* GetImageLogSink() { return Channel().Installed().get(); }

void ImageLogError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Channel().Write([](ImageLogSink& sink, const char* text) { sink.Error(text); }, format, arguments);
    va_end(arguments);
}

void ImageLog(int level, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The lambda carries the level to the sink, since Write passes on only the text.
    Channel().Write([level](ImageLogSink& sink, const char* text) { sink.Log(level, text); }, format, arguments);
    va_end(arguments);
}

}  // namespace zubo::image
