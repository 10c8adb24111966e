/*
 * Collects log lines in memory so that a test can search them. LogF passes its arguments to LogV,
 * which formats them and calls Log, where the line is stored under the mutex. The constructor
 * makes the object the engine-wide log and the destructor restores the one before it, so nested
 * instances must end in reverse order of creation. The queries return copies made under the same
 * mutex, so other threads may go on logging.
 */
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/utils/i_log.h"
#include "engine/utils/log_front.h"

namespace zubo::testing {

// A log that keeps every line written through any of its entries, formatted, and installs
// itself as the engine-wide log while it lives.
class LinesLog final : public common::ILog {
public:
    struct Line {
        int32_t channel;
        int32_t level;
        std::string text;
    };

    // The body runs after the members are initialised, so the object is complete before another
    // thread can reach it through the engine log.
    explicit LinesLog(int32_t kind = 2) : kind(kind), previous(common::GetEngineLog()) { common::SetEngineLog(this); }
    ~LinesLog() override { common::SetEngineLog(previous); }
    // A copy would restore the previous log a second time when destroyed.
    LinesLog(const LinesLog&) = delete;
    LinesLog& operator=(const LinesLog&) = delete;

    // Raw lines (the banners above errors and warnings) are counted, not kept.
    void PrintF(int32_t, int32_t, const char*, ...) override {
        std::lock_guard<std::mutex> guard(mutex);
        ++rawLines;
    }
    void LogF(int32_t channel, int32_t level, const char* format, ...) override {
        va_list arguments;
        va_start(arguments, format);
        LogV(channel, level, format, arguments);
        va_end(arguments);
    }
    void Log(int32_t channel, int32_t level, const char* text) override {
        std::lock_guard<std::mutex> guard(mutex);
        lines.push_back({channel, level, text});
    }
    void LogV(int32_t channel, int32_t level, const char* format, va_list arguments) override {
        // Longer text is cut to 4095 characters plus the terminator. The mutex is not taken here,
        // because Log takes it and a std::mutex must not be locked twice by one thread.
        char text[4096];
        std::vsnprintf(text, sizeof(text), format, arguments);
        Log(channel, level, text);
    }
    int32_t PushTrace(int32_t, const char*) override { return -1; }
    void PopTrace(int32_t, uint32_t) override {}
    void DumpTrace() override {}
    void GetTraceText(char* out, size_t outSize) override {
        // With a size of 0 there is no room even for the terminator, so out is left untouched.
        if (outSize > 0)
            out[0] = '\0';
    }
    void SetChannelName(int32_t channel, const char* name) override {
        std::lock_guard<std::mutex> guard(mutex);
        channelNames[channel] = name;
    }
    void EnableChannel(int32_t, bool) override {}
    int32_t GetKind() override { return kind; }
    void ReplayCache(int32_t, ReplayCallback, void*) override {}
    void SetThreadTag(int32_t, uint32_t) override {}
    void AddOutput(common::ILogOutput*) override {}
    void RemoveOutput(common::ILogOutput*) override {}
    common::ILogOutput* GetOutput(int32_t) override { return nullptr; }
    const char* GetLogFilePath() override { return ""; }
    void SetMinLevel(int32_t) override {}
    void UpdateOutputs() override {}

    // The texts of the kept lines, with their labels ("[INFO] ").
    std::vector<std::string> Texts() const {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<std::string> texts;
        for (const Line& line : lines)
            texts.push_back(line.text);
        return texts;
    }
    bool Contains(const std::string& fragment) const {
        for (const std::string& text : Texts()) {
            if (text.find(fragment) != std::string::npos)
                return true;
        }
        return false;
    }
    // Counts lines, not occurrences: a line that holds the fragment twice adds one, and an empty
    // fragment matches every line.
    size_t Count(const std::string& fragment) const {
        size_t count = 0;
        for (const std::string& text : Texts()) {
            if (text.find(fragment) != std::string::npos)
                ++count;
        }
        return count;
    }
    std::vector<Line> Lines() const {
        std::lock_guard<std::mutex> guard(mutex);
        return lines;
    }
    std::string ChannelName(int32_t channel) const {
        std::lock_guard<std::mutex> guard(mutex);
        // find leaves the map unchanged, where operator[] would add an entry. A channel that was
        // not named gives an empty string.
        auto found = channelNames.find(channel);
        return found == channelNames.end() ? std::string() : found->second;
    }

private:
    int32_t kind;
    common::ILog* previous;
    // Mutable so that the const queries can lock it.
    mutable std::mutex mutex;
    std::vector<Line> lines;
    int rawLines = 0;
    std::map<int32_t, std::string> channelNames;
};

}  // namespace zubo::testing
