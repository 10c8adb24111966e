#include "engine/utils/log_front.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace zubo::common {
namespace {

constexpr size_t kLineBufferSize = 4096;
constexpr int32_t kStartupCacheKind = 1;

std::atomic<ILog*> g_engineLog{nullptr};
std::atomic<int32_t> g_moduleChannel{0};
std::atomic<LogNoticeHandler> g_logNotice{nullptr};

// "[LABEL] " followed by the formatted text, cut at 4095 characters.
void FormatLabelled(char (&buffer)[kLineBufferSize], const char* label, const char* format,
                    va_list arguments) {
    int used = std::snprintf(buffer, sizeof(buffer), "%s", label);
    if (used < 0) {
        used = 0;
    }
    std::vsnprintf(buffer + used, sizeof(buffer) - static_cast<size_t>(used), format, arguments);
}

void Notify(int32_t level, const char* message) {
    if (LogNoticeHandler notice = g_logNotice.load(std::memory_order_acquire)) {
        notice(level, message);
    }
}

}  // namespace

ILog* GetEngineLog() { return g_engineLog.load(std::memory_order_acquire); }

void SetEngineLog(ILog* log) { g_engineLog.store(log, std::memory_order_release); }

int32_t GetModuleChannel() { return g_moduleChannel.load(std::memory_order_relaxed); }

void SetModuleChannel(int32_t channel) { g_moduleChannel.store(channel, std::memory_order_relaxed); }

void SetLogNoticeHandler(LogNoticeHandler handler) { g_logNotice.store(handler, std::memory_order_release); }

void LogError(const char* format, ...) {
    ILog* log = GetEngineLog();
    if (log == nullptr) {
        return;
    }
    char buffer[kLineBufferSize];
    va_list arguments;
    va_start(arguments, format);
    FormatLabelled(buffer, "[ERROR] ", format, arguments);
    va_end(arguments);
    const int32_t channel = GetModuleChannel();
    log->PrintF(channel, kLogLevelError, "\n");
    log->PrintF(channel, kLogLevelError, "%s",
                "ERROR *****************************************************************************\n");
    log->Log(channel, kLogLevelError, buffer);
    Notify(kLogLevelError, buffer);
}

void LogWarning(const char* format, ...) {
    ILog* log = GetEngineLog();
    if (log == nullptr) {
        return;
    }
    char buffer[kLineBufferSize];
    va_list arguments;
    va_start(arguments, format);
    FormatLabelled(buffer, "[WARNING] ", format, arguments);
    va_end(arguments);
    const int32_t channel = GetModuleChannel();
    log->PrintF(channel, kLogLevelWarning, "%s",
                "WARNING ***************************************************************************\n");
    log->Log(channel, kLogLevelWarning, buffer);
    Notify(kLogLevelWarning, buffer);
}

void LogInfo(const char* format, ...) {
    ILog* log = GetEngineLog();
    if (log == nullptr) {
        return;
    }
    char buffer[kLineBufferSize];
    va_list arguments;
    va_start(arguments, format);
    FormatLabelled(buffer, "[INFO] ", format, arguments);
    va_end(arguments);
    log->Log(GetModuleChannel(), kLogLevelInfo, buffer);
}

void LogDeprecated(const char* format, ...) {
    ILog* log = GetEngineLog();
    if (log == nullptr) {
        return;
    }
    char buffer[kLineBufferSize];
    va_list arguments;
    va_start(arguments, format);
    FormatLabelled(buffer, "[DEPRECATED] ", format, arguments);
    va_end(arguments);
    const int32_t channel = GetModuleChannel();
    log->PrintF(channel, kLogLevelDeprecation, "%s",
                "DEPRECATED ***************************************************************************\n");
    log->Log(channel, kLogLevelDeprecation, buffer);
    Notify(kLogLevelDeprecation, buffer);
}

void LogMessage(int32_t level, const char* format, ...) {
    ILog* log = GetEngineLog();
    if (log == nullptr) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    log->LogV(GetModuleChannel(), level, format, arguments);
    va_end(arguments);
}

void FlushLog() {
    if (ILog* log = GetEngineLog()) {
        log->DumpTrace();
    }
}

bool IsInstalledLogNotCache() {
    ILog* log = GetEngineLog();
    return log != nullptr && log->GetKind() != kStartupCacheKind;
}

}  // namespace zubo::common
