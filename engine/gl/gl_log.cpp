/*
 * Formats log calls into a stack buffer and passes the text to the installed sink as an error,
 * warning or levelled message. The three variadic functions share Format, which returns before
 * formatting when there is no sink.
 */
#include "engine/gl/gl_log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace zubo::gl {

namespace {

std::mutex sinkMutex;
std::shared_ptr<GLogInterface> sink;

std::shared_ptr<GLogInterface> CurrentSink() {
    std::lock_guard<std::mutex> guard(sinkMutex);
    return sink;
}

template <typename Deliver>
void Format(const char* format, va_list arguments, Deliver deliver) {
    // The copy keeps the sink alive during delivery and lets the mutex go first, so a sink may log
    // or be replaced from within its own callback.
    const std::shared_ptr<GLogInterface> target = CurrentSink();
    if (!target) {
        return;
    }
    char text[1024];
    std::vsnprintf(text, sizeof(text), format, arguments);
    deliver(*target, text);
}

}  // namespace

void SetGLogInterface(std::shared_ptr<GLogInterface> newSink) {
    std::lock_guard<std::mutex> guard(sinkMutex);
    sink = std::move(newSink);
}

void GLogError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Format(format, arguments, [](GLogInterface& s, const char* text) { s.Error(text); });
    va_end(arguments);
}

void GLogWarning(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Format(format, arguments, [](GLogInterface& s, const char* text) { s.Warning(text); });
    va_end(arguments);
}

void GLogMessage(int level, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Format(format, arguments, [level](GLogInterface& s, const char* text) { s.Message(level, text); });
    va_end(arguments);
}

}  // namespace zubo::gl
