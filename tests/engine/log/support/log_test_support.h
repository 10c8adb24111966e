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
