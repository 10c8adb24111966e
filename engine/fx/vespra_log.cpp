/*
 * Formats printf-style messages into a fixed buffer and hands them to one process-wide callback. A
 * single mutex covers both replacing and calling it, so the logger must not call Log or SetLogger
 * itself.
 */
#include "engine/fx/vespra_log.h"

#include <cstdarg>
#include <algorithm>
#include <cstdio>
#include <mutex>

namespace Vespra {

namespace {

std::mutex& LoggerLock() {
    static std::mutex lock;
    return lock;
}

Logger& InstalledLogger() {
    static Logger logger;
    return logger;
}

}  // namespace

void SetLogger(Logger logger) {
    std::lock_guard<std::mutex> hold(LoggerLock());
    InstalledLogger() = std::move(logger);
}

void Log(int level, const char* format, ...) {
    std::lock_guard<std::mutex> hold(LoggerLock());
    const Logger& logger = InstalledLogger();
    if (!logger) {
        return;
    }
    char text[4096];
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (written < 0) {
        return;
    }
    // vsnprintf returns the untruncated length, so a 5000-character message is passed on as 4095.
    logger(level, text, std::min<size_t>(static_cast<size_t>(written), sizeof text - 1));
}

}  // namespace Vespra
