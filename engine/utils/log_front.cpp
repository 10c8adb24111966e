/*
 * Passes log lines to the one process-wide ILog and drops them while none is installed. Labelled
 * lines are formatted here, set apart by an optional blank line and banner, and for some labels
 * also reported to a notice handler; plain messages go to the log with their format and arguments
 * untouched. Log, channel and handler sit in separate atomics, so each can be replaced while other
 * threads write.
 */
#include "engine/utils/log_front.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "engine/utils/log_channel.h"

namespace zubo::common {
namespace {

constexpr size_t kLineBufferSize = 4096;
constexpr int32_t kStartupCacheKind = 1;

// Borrowed pointer: replacing it deletes nothing here. The release store and acquire load let a
// thread that sees a new log also see what was written to it before it was installed.
std::atomic<ILog*> g_engineLog{nullptr};
std::atomic<int32_t> g_moduleChannel{0};
std::atomic<LogNoticeHandler> g_logNotice{nullptr};

void Notify(int32_t level, const char* message) {
    // Loaded once into a local, so a removal on another thread cannot turn the pointer null
    // between the test and the call.
    if (LogNoticeHandler notice = g_logNotice.load(std::memory_order_acquire)) {
        notice(level, message);
    }
}

// How each level front-end sets its line apart.
struct Labelling {
    int32_t level;
    const char* label;
    const char* banner;  // null: no banner line
    bool blankLineFirst;
    bool noticed;  // the game hears of it
};

constexpr Labelling kError{kLogLevelError, "[ERROR] ",
                           "ERROR *****************************************************************************\n",
                           true, true};
constexpr Labelling kWarning{kLogLevelWarning, "[WARNING] ",
                             "WARNING ***************************************************************************\n",
                             false, true};
constexpr Labelling kInfo{kLogLevelInfo, "[INFO] ", nullptr, false, false};
constexpr Labelling kDeprecated{
    kLogLevelDeprecation, "[DEPRECATED] ",
    "DEPRECATED ***************************************************************************\n", false, true};

}  // namespace

ILog* GetEngineLog() { return g_engineLog.load(std::memory_order_acquire); }

void SetEngineLog(ILog* log) { g_engineLog.store(log, std::memory_order_release); }

int32_t GetModuleChannel() { return g_moduleChannel.load(std::memory_order_relaxed); }

void SetModuleChannel(int32_t channel) { g_moduleChannel.store(channel, std::memory_order_relaxed); }

void SetLogNoticeHandler(LogNoticeHandler handler) { g_logNotice.store(handler, std::memory_order_release); }

void WriteLabelledLine(LogLabel label, int32_t channel, const char* format, va_list arguments) {
    ILog* log = GetEngineLog();
    if (log == nullptr) {
        return;
    }
    // Any label other than the first three ends up as deprecated, so a new label needs its own
    // case here.
    const Labelling& labelling = label == LogLabel::Error     ? kError
                                 : label == LogLabel::Warning ? kWarning
                                 : label == LogLabel::Info    ? kInfo
                                                              : kDeprecated;
    char buffer[kLineBufferSize];
    // "[LABEL] " followed by the formatted text, cut at 4095 characters.
    FormatLogLine(buffer, sizeof(buffer), labelling.label, format, arguments);
    if (labelling.blankLineFirst) {
        log->PrintF(channel, labelling.level, "\n");
    }
    if (labelling.banner != nullptr) {
        log->PrintF(channel, labelling.level, "%s", labelling.banner);
    }
    log->Log(channel, labelling.level, buffer);
    // The handler runs after the log has received the line; without a log the early return keeps
    // it silent too.
    if (labelling.noticed) {
        Notify(labelling.level, buffer);
    }
}

void WriteMessageLine(int32_t channel, int32_t level, const char* format, va_list arguments) {
    if (ILog* log = GetEngineLog()) {
        log->LogV(channel, level, format, arguments);
    }
}

void FlushLog() {
    if (ILog* log = GetEngineLog()) {
        log->DumpTrace();
    }
}

bool IsStartupLogCache(ILog* log) { return log != nullptr && log->GetKind() == kStartupCacheKind; }

// Not the plain opposite of IsStartupLogCache: with no log installed both answer false. The
// pointer is read once, so both tests judge the same log.
bool IsInstalledLogNotCache() {
    ILog* log = GetEngineLog();
    return log != nullptr && !IsStartupLogCache(log);
}

}  // namespace zubo::common
