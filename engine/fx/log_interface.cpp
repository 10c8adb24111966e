/*
 * Formats printf-style messages and hands them to one process-wide sink. LogError and LogWarning
 * differ only in the member pointer they pass to Write, which picks the slot.
 */
#include "engine/fx/log_interface.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace zubo::fx {

namespace {
// Installed by a device on the main thread, read by effects on any thread.
std::atomic<std::shared_ptr<LogInterface>>& Sink() {
    // Built on first use, so logging from another static's initializer finds it ready.
    static std::atomic<std::shared_ptr<LogInterface>> sink;
    return sink;
}

constexpr size_t kMessageBufferSize = 1024;

template <typename Slot>
void Write(Slot slot, const char* format, va_list arguments) {
    // This reference keeps the sink alive until the message is delivered, even if another thread
    // installs a new one meanwhile.
    const std::shared_ptr<LogInterface> sink = GetLogInterface();
    if (!sink) {
        return;
    }
    char text[kMessageBufferSize];
    std::vsnprintf(text, sizeof text, format, arguments);
    ((*sink).*slot)(text);
}
}  // namespace

std::shared_ptr<LogInterface> GetLogInterface() { return Sink().load(); }

void SetLogInterface(std::shared_ptr<LogInterface> sink) { Sink().store(std::move(sink)); }

void LogError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Write(&LogInterface::Error, format, arguments);
    va_end(arguments);
}

void LogWarning(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Write(&LogInterface::Warning, format, arguments);
    va_end(arguments);
}

}  // namespace zubo::fx
