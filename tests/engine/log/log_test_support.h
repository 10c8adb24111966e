#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/utils/i_log.h"
#include "engine/utils/i_log_output.h"

namespace zubo::common::testing {

struct WrittenLine {
    int32_t channel;
    std::string prefix;
    std::string text;
};

// An output that keeps what it is given.
class RecordingOutput final : public ILogOutput {
public:
    void Write(int32_t channel, const char* prefix, const char* text) override;
    void SetOption(const char* name, const char* value) override {}
    int32_t Open() override;
    int32_t Close() override;
    void Update() override;
    const char* GetPath() override { return nullptr; }

    std::vector<WrittenLine> Lines() const;
    int opens = 0;
    int closes = 0;
    int updates = 0;

private:
    mutable std::mutex mutex;
    std::vector<WrittenLine> lines;
};

struct LoggedCall {
    int32_t channel;
    int32_t level;
    std::string text;
};

// A log that only remembers the lines handed to Log and the minimum level.
class RecordingLog final : public ILog {
public:
    void PrintF(int32_t, int32_t, const char*, ...) override {}
    void LogF(int32_t, int32_t, const char*, ...) override {}
    void Log(int32_t channel, int32_t level, const char* text) override { calls.push_back({channel, level, text}); }
    void LogV(int32_t, int32_t, const char*, va_list) override {}
    int32_t PushTrace(int32_t, const char*) override { return -1; }
    void PopTrace(int32_t, uint32_t) override {}
    void DumpTrace() override {}
    void GetTraceText(char*, size_t) override {}
    void SetChannelName(int32_t, const char*) override {}
    void EnableChannel(int32_t, bool) override {}
    int32_t GetKind() override { return 3; }
    void ReplayCache(int32_t, ReplayCallback, void*) override {}
    void SetThreadTag(int32_t, uint32_t) override {}
    void AddOutput(ILogOutput*) override {}
    void RemoveOutput(ILogOutput*) override {}
    ILogOutput* GetOutput(int32_t) override { return nullptr; }
    const char* GetLogFilePath() override { return nullptr; }
    void SetMinLevel(int32_t level) override { minLevel = level; }
    void UpdateOutputs() override { ++outputUpdates; }

    std::vector<LoggedCall> calls;
    int32_t minLevel = 0;
    int outputUpdates = 0;
};

// Installs a log as the engine-wide log (and a module channel) for one test and puts
// back what was there.
class ScopedEngineLog {
public:
    ScopedEngineLog(ILog* log, int32_t moduleChannel);
    ~ScopedEngineLog();

private:
    ILog* previousLog;
    int32_t previousChannel;
};

// A fresh folder under the temp folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return path; }
    std::string File(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

// A unique instance-counter name for one test; its lock files in the temp folder go
// with it. Declare it before the objects that count under it.
class ScopedCounterName {
public:
    explicit ScopedCounterName(const std::string& test);
    ~ScopedCounterName();
    const std::string& Name() const { return name; }

private:
    std::string name;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
bool FileExists(const std::string& path);

// Whether the line begins with a time of day "[hh:mm:ss.mmm]".
bool HasTimeOfDay(const std::string& line);
// Matches the time and thread-tag head of a log line: "[hh:mm:ss.mmm] T ".
bool HasTimeHead(const std::string& prefix, char tag);

}  // namespace zubo::common::testing
