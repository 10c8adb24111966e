/*
 * Formats the host's messages and passes them to the installed sink through one channel shared by
 * the whole process.
 */
#include "engine/zbwin32/host_log.h"

#include <cstdarg>

#include "engine/utils/log_channel.h"

namespace zubo::win32 {

namespace {

// Built on first use, so it is ready even for calls made during static initialisation.
common::LogChannel<IHostLogSink>& Channel() {
    static common::LogChannel<IHostLogSink> channel;
    return channel;
}

}  // namespace

void SetHostLogSink(IHostLogSink* sink) { Channel().Install(sink); }

void HostLog(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Channel().Write([](IHostLogSink& sink, const char* line) { sink.Write(line); }, format, arguments);
    va_end(arguments);
}

}  // namespace zubo::win32
