/*
 * Collects the text and level of log calls so that a test can compare them afterwards. Log and
 * LogV append under one mutex because lines may arrive from several threads, while the remaining
 * ILog calls do nothing or give a fixed answer.
 */
#pragma once

#include <cstdarg>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/utils/i_log.h"

namespace zubo::game::testing {

struct CapturedLine {
    int32_t level;
    std::string text;
    // Lets a test compare whole vectors of lines in a single expectation.
    bool operator==(const CapturedLine&) const = default;
};

// Installs itself as the engine-wide log for its lifetime and keeps every line with its level.
class CapturedLog final : public common::ILog {
public:
    CapturedLog();
    ~CapturedLog() override;

    // Text sent through PrintF or LogF is dropped; Log and LogV are the calls that reach lines.
    void PrintF(int32_t, int32_t, const char*, ...) override {}
    void LogF(int32_t, int32_t, const char*, ...) override {}
    void Log(int32_t channel, int32_t level, const char* text) override {
        std::lock_guard<std::mutex> guard(lock);
        lines.push_back({level, text});
    }
    void LogV(int32_t channel, int32_t level, const char* format, va_list arguments) override;
    int32_t PushTrace(int32_t, const char*) override { return -1; }
    void PopTrace(int32_t, uint32_t) override {}
    void DumpTrace() override {}
    // With a size of zero there is no room even for the terminator, so out stays untouched.
    void GetTraceText(char* out, size_t size) override {
        if (size > 0)
            out[0] = '\0';
    }
    void SetChannelName(int32_t, const char*) override {}
    void EnableChannel(int32_t, bool) override {}
    int32_t GetKind() override { return 2; }
    void ReplayCache(int32_t, ReplayCallback, void*) override {}
    void SetThreadTag(int32_t, uint32_t) override {}
    void AddOutput(common::ILogOutput*) override {}
    void RemoveOutput(common::ILogOutput*) override {}
    common::ILogOutput* GetOutput(int32_t) override { return nullptr; }
    const char* GetLogFilePath() override { return ""; }
    void SetMinLevel(int32_t) override {}
    void UpdateOutputs() override {}

    // Read it once the threads that log have finished.
    std::vector<CapturedLine> lines;

private:
    // The loader's worker logs as well.
    std::mutex lock;
    // Found at construction and not owned; it has to outlive this object.
    common::ILog* previous;
};

}  // namespace zubo::game::testing
