#pragma once

#include <cstdarg>
#include <cstdint>

#include "engine/utils/i_log.h"

namespace zubo::common {

// Levels: a line is written when its level is at least the log's minimum. The four
// named levels lie above 65536, so they pass any minimum the client sets.
inline constexpr int32_t kLogLevelError = 0x10021;
inline constexpr int32_t kLogLevelWarning = 0x10011;
inline constexpr int32_t kLogLevelInfo = 0x10002;
inline constexpr int32_t kLogLevelDeprecation = 0x10001;
inline constexpr int32_t kLogLevelScriptErrorBanner = 50;
inline constexpr int32_t kLogLevelScriptOutput = 40;
inline constexpr int32_t kLogLevelVerbose = -20;
inline constexpr int32_t kLogLevelLowest = -100;

// The engine-wide log; null until the client installs the start-up cache.
ILog* GetEngineLog();
void SetEngineLog(ILog* log);

// The process-wide channel that code outside the modules writes on (the client's until it sets
// another).
int32_t GetModuleChannel();
void SetModuleChannel(int32_t channel);

// The game object installs this to hear of every error, warning and deprecation line of the
// front-ends (level kLogLevelError, kLogLevelWarning or kLogLevelDeprecation, with the labelled
// text); null removes it. Called on the logging thread.
using LogNoticeHandler = void (*)(int32_t level, const char* message);
void SetLogNoticeHandler(LogNoticeHandler handler);

// How a level front-end sets its line apart.
enum class LogLabel { Error, Warning, Info, Deprecated };

// The front-ends' bodies, on a given channel; each does nothing while no log is installed.
void WriteLabelledLine(LogLabel label, int32_t channel, const char* format, va_list arguments);
void WriteMessageLine(int32_t channel, int32_t level, const char* format, va_list arguments);

// The channel this library's lines go on. Each module's libraries are built with their module's
// channel, so that a module's lines keep it whichever module started last; shared code writes on
// the process-wide channel.
static inline int32_t CurrentLogChannel() {
#ifdef ZUBO_MODULE_LOG_CHANNEL
    return ZUBO_MODULE_LOG_CHANNEL;
#else
    return GetModuleChannel();
#endif
}

// The level front-ends, on CurrentLogChannel(). They have internal linkage since the channel differs
// between libraries.
__attribute__((format(printf, 1, 2))) static inline void LogError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    WriteLabelledLine(LogLabel::Error, CurrentLogChannel(), format, arguments);
    va_end(arguments);
}

__attribute__((format(printf, 1, 2))) static inline void LogWarning(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    WriteLabelledLine(LogLabel::Warning, CurrentLogChannel(), format, arguments);
    va_end(arguments);
}

__attribute__((format(printf, 1, 2))) static inline void LogInfo(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    WriteLabelledLine(LogLabel::Info, CurrentLogChannel(), format, arguments);
    va_end(arguments);
}

__attribute__((format(printf, 1, 2))) static inline void LogDeprecated(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    WriteLabelledLine(LogLabel::Deprecated, CurrentLogChannel(), format, arguments);
    va_end(arguments);
}

__attribute__((format(printf, 2, 3))) static inline void LogMessage(int32_t level, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    WriteMessageLine(CurrentLogChannel(), level, format, arguments);
    va_end(arguments);
}

// Prints the pushed context lines; called right before LogError on a failure.
void FlushLog();
bool IsInstalledLogNotCache();
// Whether the log is the start-up cache that keeps lines until the log module takes over.
bool IsStartupLogCache(ILog* log);

}  // namespace zubo::common
