/*
 * Collects log output in memory so that tests can search it afterwards. The formatted entry points
 * run LogF to LogV to Log, and Log stores the line, while PrintF stores into a separate list. One
 * mutex guards all the mutable state, and it is not recursive, so formatting happens before it is
 * taken and the search methods work on copies returned by Lines(). Settings are remembered but
 * filter nothing; tracing, outputs and replay are inert. EngineWideLog adds installing the log
 * globally and putting the earlier one back.
 */
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/utils/i_log.h"
#include "engine/utils/log_front.h"

namespace zubo::testing {

// The tests' log: keeps every line handed to it, formatted, with its channel and level, and the
// settings it is given. Any thread may log. Doubles that must do more (journal their settings,
// own outputs) derive from it and override what differs.
class RecordingLog : public common::ILog {
public:
    // The defaulted comparison lets tests compare whole lines, channel and level included.
    struct Line {
        int32_t channel;
        int32_t level;
        std::string text;
        bool operator==(const Line&) const = default;
    };
    using LevelledText = std::pair<int32_t, std::string>;

    explicit RecordingLog(int32_t kind = 2) : kind(kind) {}
    RecordingLog(const RecordingLog&) = delete;
    RecordingLog& operator=(const RecordingLog&) = delete;

    // Raw lines (banners, blank lines) are kept apart from the lines.
    void PrintF(int32_t channel, int32_t level, const char* format, ...) override
        __attribute__((format(printf, 4, 5))) {
        // The attribute counts `this` as argument 1, which makes the format number 4 and the first
        // variable argument number 5.
        va_list arguments;
        va_start(arguments, format);
        const std::string text = Format(format, arguments);
        va_end(arguments);
        std::lock_guard<std::mutex> guard(mutex);
        rawLines.push_back({channel, level, text});
    }
    void LogF(int32_t channel, int32_t level, const char* format, ...) override __attribute__((format(printf, 4, 5))) {
        va_list arguments;
        va_start(arguments, format);
        // LogV and Log are virtual, so a derived log that overrides Log also receives the lines
        // that came through LogF and LogV.
        LogV(channel, level, format, arguments);
        va_end(arguments);
    }
    void Log(int32_t channel, int32_t level, const char* text) override {
        std::lock_guard<std::mutex> guard(mutex);
        // Null text is stored as an empty line, since a std::string cannot be built from null.
        lines.push_back({channel, level, text != nullptr ? text : ""});
    }
    void LogV(int32_t channel, int32_t level, const char* format, va_list arguments) override
        __attribute__((format(printf, 4, 0))) {
        // The temporary string lives until the end of this statement, which is long enough because
        // Log copies the text.
        Log(channel, level, Format(format, arguments).c_str());
    }
    int32_t PushTrace(int32_t, const char*) override { return -1; }
    void PopTrace(int32_t, uint32_t) override {}
    void DumpTrace() override {}
    // Gives back an empty string, and writes nothing when the buffer has no room for even the
    // terminator.
    void GetTraceText(char* out, size_t outSize) override {
        if (outSize > 0) {
            out[0] = '\0';
        }
    }
    void SetChannelName(int32_t channel, const char* name) override {
        std::lock_guard<std::mutex> guard(mutex);
        channelNames[channel] = name != nullptr ? name : "";
    }
    void EnableChannel(int32_t, bool) override {}
    int32_t GetKind() override { return kind; }
    void ReplayCache(int32_t, ReplayCallback, void*) override {}
    void SetThreadTag(int32_t, uint32_t) override {}
    void AddOutput(common::ILogOutput*) override {}
    void RemoveOutput(common::ILogOutput*) override {}
    common::ILogOutput* GetOutput(int32_t) override { return nullptr; }
    const char* GetLogFilePath() override { return ""; }
    void SetMinLevel(int32_t level) override {
        std::lock_guard<std::mutex> guard(mutex);
        // The level is kept for MinLevel() and drops nothing: lines of any level are still stored.
        minLevel = level;
    }
    void UpdateOutputs() override {
        std::lock_guard<std::mutex> guard(mutex);
        ++outputUpdates;
    }

    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // logging.
    std::vector<Line> Lines() const {
        std::lock_guard<std::mutex> guard(mutex);
        return lines;
    }
    std::vector<Line> RawLines() const {
        std::lock_guard<std::mutex> guard(mutex);
        return rawLines;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        // Lines() has released the mutex before the loop begins; holding it here as well would
        // lock it twice on one thread.
        for (const Line& line : Lines()) {
            texts.push_back(line.text);
        }
        return texts;
    }
    std::vector<LevelledText> LevelledTexts() const {
        std::vector<LevelledText> texts;
        for (const Line& line : Lines()) {
            texts.emplace_back(line.level, line.text);
        }
        return texts;
    }
    // Needs the same level and the entire text, on whatever channel; for part of a text use
    // Contains.
    bool Has(int32_t level, const std::string& text) const {
        const std::vector<LevelledText> texts = LevelledTexts();
        return std::find(texts.begin(), texts.end(), LevelledText{level, text}) != texts.end();
    }
    // Counts lines, not occurrences: "a" in the single line "a b a" gives 1. An empty fragment
    // matches every line. Raw lines are not searched.
    size_t Count(const std::string& fragment) const {
        const std::vector<std::string> texts = Texts();
        return std::count_if(texts.begin(), texts.end(),
                             [&](const std::string& text) { return text.find(fragment) != std::string::npos; });
    }
    bool Contains(const std::string& fragment) const { return Count(fragment) > 0; }
    // Empty both for a channel never named and for one named with empty or null text.
    std::string ChannelName(int32_t channel) const {
        std::lock_guard<std::mutex> guard(mutex);
        auto found = channelNames.find(channel);
        return found == channelNames.end() ? std::string() : found->second;
    }
    int32_t MinLevel() const {
        std::lock_guard<std::mutex> guard(mutex);
        return minLevel;
    }
    int OutputUpdates() const {
        std::lock_guard<std::mutex> guard(mutex);
        return outputUpdates;
    }
    // Drops lines and raw lines; channel names, the minimum level and the update count stay.
    void Clear() {
        std::lock_guard<std::mutex> guard(mutex);
        lines.clear();
        rawLines.clear();
    }

    static std::string Format(const char* format, va_list arguments) __attribute__((format(printf, 1, 0))) {
        char text[4096];
        // Longer output is cut to 4095 characters plus the terminator, so tests should not expect
        // the tail of a very long line. The argument list is used up here and must not be read
        // again by the caller.
        std::vsnprintf(text, sizeof(text), format, arguments);
        return text;
    }

private:
    const int32_t kind;
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex;
    std::vector<Line> lines;
    std::vector<Line> rawLines;
    std::map<int32_t, std::string> channelNames;
    int32_t minLevel = 0;
    int outputUpdates = 0;
};

// A recording log that is the engine-wide log while it lives; the one before comes back after.
class EngineWideLog : public RecordingLog {
public:
    // The earlier log is fetched before this one is installed. Logs of this type that overlap must
    // end in reverse order of creation, or one would put back a log that no longer exists.
    explicit EngineWideLog(int32_t kind = 2) : RecordingLog(kind), previous(common::GetEngineLog()) {
        common::SetEngineLog(this);
    }
    // Runs before the base is destroyed, so the engine has let go of this log by the time its
    // lines and mutex go away. The earlier log must still be alive.
    ~EngineWideLog() override { common::SetEngineLog(previous); }

private:
    common::ILog* previous;
};

}  // namespace zubo::testing
