#pragma once

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <memory>

namespace zubo::common {

// "prefix" then the formatted text into buffer, cut to fit; either may be empty.
void FormatLogLine(char* buffer, size_t size, const char* prefix, const char* format, va_list arguments)
    __attribute__((format(printf, 4, 0)));

// The plumbing every library's log front-end shares: one process-wide listener (the sink) and
// lines formatted into a bounded buffer only while a sink listens. Any thread may write while
// another installs; a line in flight keeps its sink alive.
template <typename Sink, size_t LineBytes = 1024>
class LogChannel {
public:
    // Null removes the sink.
    void Install(std::shared_ptr<Sink> newSink) { sink.store(std::move(newSink), std::memory_order_release); }
    // A sink its owner keeps alive while it is installed.
    void Install(Sink* newSink) {
        Install(newSink != nullptr ? std::shared_ptr<Sink>(newSink, [](Sink*) {}) : nullptr);
    }
    std::shared_ptr<Sink> Installed() const { return sink.load(std::memory_order_acquire); }

    // Formats the line (longer text is cut) and hands it to deliver(sink, text); nothing is
    // formatted while no sink listens.
    template <typename Deliver>
    void Write(Deliver&& deliver, const char* format, va_list arguments) const {
        const std::shared_ptr<Sink> listening = Installed();
        if (listening == nullptr || format == nullptr) {
            return;
        }
        char line[LineBytes];
        FormatLogLine(line, sizeof(line), nullptr, format, arguments);
        deliver(*listening, static_cast<const char*>(line));
    }

private:
    std::atomic<std::shared_ptr<Sink>> sink;
};

}  // namespace zubo::common
