/*
 * Carries toolkit messages into the engine log through a sink function, choosing the level from
 * the trace switch and cutting multi-line text into single log lines. The switch is a relaxed
 * atomic because it guards no other data.
 */
#include "engine/mirelui/mirel_log_bridge.h"

#include <atomic>
#include <cstring>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirelui/mirel_ui.h"
#include "engine/utils/i_log.h"
#include "engine/utils/log_front.h"

namespace zubo::mirelui {
namespace {

// The toolkit's longest message and its terminator.
constexpr size_t kLineBuffer = 16384;

std::atomic<bool> g_tracesShown{false};

void ToEngineLog(int32_t level, const char* text) {
    if (common::ILog* log = common::GetEngineLog()) {
        WriteToolkitMessage(*log, level, text);
    }
}

}  // namespace

void InstallToolkitLog() { mirel2d::setLogLineSink(&ToEngineLog); }

void RemoveToolkitLog() { mirel2d::setLogLineSink(nullptr); }

void ShowToolkitTraces(bool show) { g_tracesShown.store(show, std::memory_order_relaxed); }

bool ToolkitTracesShown() { return g_tracesShown.load(std::memory_order_relaxed); }

void WriteToolkitMessage(common::ILog& log, int32_t level, const char* text) {
    // Only level 20 messages with the traces hidden drop to verbose; every other level is written
    // at kUILogLevel, whatever its number.
    const int32_t engineLevel =
        level == kToolkitTraceLevel && !ToolkitTracesShown() ? common::kLogLevelVerbose : kUILogLevel;
    if (std::strchr(text, '\n') == nullptr) {
        log.Log(kUILogChannel, engineLevel, text);
        return;
    }
    // A message of several lines (the configuration dump) becomes lines of the log's own form.
    char line[kLineBuffer];
    // "a\r\n\nb" is written as "a" and "b": the carriage return is trimmed and the empty line
    // skipped.
    for (const char* at = text; *at != '\0';) {
        const char* end = std::strchr(at, '\n');
        size_t length = end != nullptr ? static_cast<size_t>(end - at) : std::strlen(at);
        const char* next = end != nullptr ? end + 1 : at + length;
        if (length > 0 && at[length - 1] == '\r') {
            --length;
        }
        if (length > 0) {
            // A longer line is cut to 16383 characters, leaving room for the terminator; the rest
            // of it is dropped, since next already points past the line.
            length = length < sizeof(line) ? length : sizeof(line) - 1;
            std::memcpy(line, at, length);
            line[length] = '\0';
            log.Log(kUILogChannel, engineLevel, line);
        }
        at = next;
    }
}

}  // namespace zubo::mirelui
