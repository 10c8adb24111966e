/*
 * Turns printf-style lines into log calls. Lines from LogF and LogV end in Log, which maps the
 * kind to a level. The log is borrowed and may be null; lines are then dropped.
 */
#include "engine/log/module/log_service.h"

#include <cstdarg>
#include <cstdio>

#include "engine/utils/i_log.h"
#include "engine/utils/log_front.h"

namespace zubo::log {

LogService::LogService(common::ILog* log) : log(log) {}

LogService::~LogService() = default;

// Kinds outside 0 to 5 count as levels already: kind 30 gives level 30, while kind 2 gives 0.
int32_t LogService::LevelOfKind(int32_t kind) {
    switch (kind) {
        case 0:
        case 1:
            return common::kLogLevelError;
        case 2:
            return 0;
        case 3:
            return common::kLogLevelWarning;
        case 4:
            return common::kLogLevelVerbose;
        case 5:
            return common::kLogLevelLowest;
        default:
            return kind;
    }
}

void LogService::LogF(int32_t kind, int32_t channel, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    LogV(kind, channel, format, arguments);
    va_end(arguments);
}

void LogService::LogV(int32_t kind, int32_t channel, const char* format, va_list arguments) {
    // Longer text is cut to 2047 characters plus the terminator.
    char text[2048] = {};
    std::vsnprintf(text, sizeof(text), format, arguments);
    Log(kind, channel, text);
}

void LogService::Log(int32_t kind, int32_t channel, const char* text) {
    if (log != nullptr) {
        log->Log(channel, LevelOfKind(kind), text);
    }
}

void LogService::SetMinLevel(int32_t level) {
    if (log != nullptr) {
        log->SetMinLevel(level);
    }
}

int LogService::Update() {
    if (log != nullptr) {
        log->UpdateOutputs();
    }
    // Returned even without a log, so the driver never sees this service as finished.
    return kServiceNotYet;
}

// Needs an object made with new.
void LogService::Destroy() { delete this; }

}  // namespace zubo::log
