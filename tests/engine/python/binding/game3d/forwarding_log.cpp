/*
 * Formats printf-style lines into the next log and replays the tail of `recent`, oldest first,
 * through a callback.
 */
#include "tests/engine/python/binding/game3d/forwarding_log.h"

namespace zubo::python::testing {

void ForwardingLog::PrintF(int32_t channel, int32_t level, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    next.LogV(channel, level, format, arguments);
    va_end(arguments);
}

void ForwardingLog::ReplayCache(int32_t maxLines, ReplayCallback callback, void* context) {
    askedLines = maxLines;
    // A negative request counts as 0. With three lines held and 2 asked for, `first` is 1 and the
    // last two are replayed.
    const size_t count = maxLines < 0 ? 0 : static_cast<size_t>(maxLines);
    const size_t first = recent.size() > count ? recent.size() - count : 0;
    for (size_t i = first; i < recent.size(); ++i) {
        callback(recent[i].c_str(), context);
    }
}

}  // namespace zubo::python::testing
