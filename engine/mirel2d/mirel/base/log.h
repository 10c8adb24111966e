#pragma once

#include <cstdint>
#include <functional>

// The toolkit's diagnostics. The toolkit writes nowhere itself: every message goes to the sinks
// that the host installs (a text callback for every message, a level sink for levels 40 and up, a
// line sink for every message with its level); with none installed a message has no effect.
namespace mirel2d {

using LogCallback = void (*)(const char* text);
using LogLevelSink = std::function<void(int32_t level, const char* text)>;
// The text callback is told no level; a host that sorts the toolkit's lines by level installs this.
using LogLineSink = void (*)(int32_t level, const char* text);

// Level 20, never held back by the threshold.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Dropped unformatted when the level is below the threshold.
void logWithLevel(int32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The sinks and the threshold are set at start-up, before the toolkit logs.
void setLogLevel(int32_t threshold);
void setLogCallback(LogCallback callback);
// What the debug console's setLogFunction installs; an empty callable removes the sink.
void setLogLevelSink(LogLevelSink sink);
// Called last, after the level sink and the text callback; null removes it.
void setLogLineSink(LogLineSink sink);

}  // namespace mirel2d
