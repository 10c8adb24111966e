#pragma once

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

// The channel the level front-ends write on: the last module to start set it.
int32_t GetModuleChannel();
void SetModuleChannel(int32_t channel);

// The game object installs this to hear of every error, warning and deprecation line of the
// front-ends (level kLogLevelError, kLogLevelWarning or kLogLevelDeprecation, with the labelled
// text); null removes it. Called on the logging thread.
using LogNoticeHandler = void (*)(int32_t level, const char* message);
void SetLogNoticeHandler(LogNoticeHandler handler);

// Each does nothing while no log is installed.
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogDeprecated(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogMessage(int32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Prints the pushed context lines; called right before LogError on a failure.
void FlushLog();
bool IsInstalledLogNotCache();
// Whether the log is the start-up cache that keeps lines until the log module takes over.
bool IsStartupLogCache(ILog* log);

}  // namespace zubo::common
