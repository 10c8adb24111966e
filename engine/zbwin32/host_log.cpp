#include "engine/zbwin32/host_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace zubo::win32 {

namespace {

constexpr size_t kHostLogBufferSize = 1024;

std::atomic<IHostLogSink*> g_sink{nullptr};

}  // namespace

void SetHostLogSink(IHostLogSink* sink) { g_sink.store(sink); }

void HostLog(const char* format, ...) {
    IHostLogSink* sink = g_sink.load();
    if (sink == nullptr || format == nullptr) {
        return;
    }
    char line[kHostLogBufferSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    sink->Write(line);
}

}  // namespace zubo::win32
