/*
 * Stores accepted lines in a fixed ring of strings and plays the newest back through a callback.
 * LogF formats through LogV into Log, which adds time and channel before Keep stores the line;
 * PrintF stores its text without a prefix. The ring has its own lock, held just for storing and
 * copying.
 */
#include "engine/log/log_cache.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/utils/elapsed_time.h"

namespace zubo::common {

LogCache& LogCache::Instance() {
    static LogCache cache;
    return cache;
}

ILog* GetStartupLogCache() { return &LogCache::Instance(); }

LogCache::LogCache() = default;

LogCache::~LogCache() = default;

void LogCache::PrintF(int32_t channel, int32_t level, const char* format, ...) {
    if (!channels.Accepts(channel, level)) {
        return;
    }
    char text[kTextSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    Keep(text);
}

void LogCache::LogF(int32_t channel, int32_t level, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    LogV(channel, level, format, arguments);
    va_end(arguments);
}

void LogCache::Log(int32_t channel, int32_t level, const char* text) {
    if (!channels.Accepts(channel, level)) {
        return;
    }
    LocalTime now;
    ReadLocalTime(now);
    // three blanks where the log puts its thread tag
    char prefix[64];
    int length = std::snprintf(prefix, sizeof(prefix), "[%02d:%02d:%02d.%03d]   ", now.hour, now.minute, now.second,
                               now.millisecond);
    // A failed print leaves no usable length, so the line goes on with an empty prefix.
    if (length < 0) {
        prefix[0] = '\0';
        length = 0;
    }
    channels.AppendChannelPart(channel, prefix, static_cast<size_t>(length), sizeof(prefix));
    char line[kTextSize];
    // Prefix and text share the 4096 bytes, so a long text loses as many characters as the prefix
    // takes.
    std::snprintf(line, sizeof(line), "%s%s", prefix, text != nullptr ? text : "");
    Keep(line);
}

void LogCache::LogV(int32_t channel, int32_t level, const char* format, va_list arguments) {
    if (!channels.Accepts(channel, level)) {
        return;
    }
    char text[kTextSize];
    std::vsnprintf(text, sizeof(text), format, arguments);
    this->Log(channel, level, text);
}

void LogCache::ReplayCache(int32_t maxLines, ReplayCallback callback, void* context) {
    if (callback == nullptr || maxLines <= 0) {
        return;
    }
    // Copied out so that the callback may itself log into this cache without meeting the held
    // lock.
    std::vector<std::string> replayed;
    {
        ScopedLock guard(&lock);
        const size_t wanted = static_cast<size_t>(maxLines) < count ? static_cast<size_t>(maxLines) : count;
        replayed.reserve(wanted);
        // Skips the older lines and runs oldest to newest. With 40 kept, head at 5 and 10 wanted,
        // it reads slots 35 to 39, then 0 to 4.
        for (size_t i = count - wanted; i < count; ++i) {
            replayed.push_back(lines[(head + i) % kKeptLines]);
        }
    }
    for (const std::string& line : replayed) {
        callback(line.c_str(), context);
    }
}

void LogCache::Keep(const char* line) {
    ScopedLock guard(&lock);
    // When full, the new line replaces the oldest at head, and head moves to the next oldest.
    // Until then head stays 0 and lines are appended.
    if (count == kKeptLines) {
        lines[head] = line;
        head = (head + 1) % kKeptLines;
    } else {
        lines[(head + count) % kKeptLines] = line;
        ++count;
    }
}

}  // namespace zubo::common
